#pragma once
// Timed destruction: removes its object a set time after it starts, with an optional sound,
// first letting go of its direct children and scattering those with rigid bodies.

#include "engine/audio/SoundClip.h"
#include "engine/scene/ComponentType.h"

namespace ct {

/// Acts once, before its object's first frame: releases the children into the world (unless
/// `destroyChildren`), pushes each child body away from the object's position and spins it
/// at random, plays `destroySound`, and asks for the object's removal after `delay`.
class DestroyObject final : public Component {
 public:
  /// The field table: "destroySound", "delay", "destroyChildren", "pushChildAmount".
  static void Describe(ComponentTypeBuilder<DestroyObject>& t);

  /// Played once at the object's position when it starts; none: silent.
  SoundClip destroySound;
  /// Seconds of game time from the start to the removal.
  float delay = 0;
  /// Whether the direct children go with the object (true) or stay in the world (false).
  bool destroyChildren = false;
  /// Newtons per metre of a child's offset from the object; 0: no push and no spin.
  float pushChildAmount = 0;

  /// Releases and scatters the children, plays the sound and asks for the removal.
  void OnStart() override;
};

}  // namespace ct
