#pragma once
// A chest that opens and closes for ever, two seconds each way, through its animator.

#include "engine/animation/Animator.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"

namespace ct {

/// Sets the animator triggers "open" and "close" in turn, two seconds of game time apart,
/// starting at creation. The lid's motion is the animator's reactions (scene data).
class ChestDemo final : public Component {
 public:
  /// The field table: "chestAnim".
  static void Describe(ComponentTypeBuilder<ChestDemo>& t);

  /// The chest's animator; replaced at creation by the object's own.
  Handle<Animator> chestAnim;

  /// Takes the object's own animator and starts the first cycle.
  void OnCreate() override;
  /// One open-and-close cycle; at its end it starts the next one on this component.
  Routine OpenCloseChest();
};

}  // namespace ct
