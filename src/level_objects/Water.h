#pragma once
// A water volume: a box trigger that splashes when something enters, slows the bodies inside
// with its own drag (given back on leaving) and lifts them with a force that fades out at the
// surface.

#include <map>

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

/// Makes the box collider of its object a trigger tagged "Water" (the follow camera shows its
/// under-water overlay inside such volumes). The player keeps its own drag unless
/// `effectPlayerDrag` is set, but splashes and is lifted like any body.
class Water final : public Component {
 public:
  /// The field table: "splashSound", "force", "effectPlayerDrag", "resistance", "angularResistance"; requires a BoxCollider.
  static void Describe(ComponentTypeBuilder<Water>& t);

  /// Played at the entering collider's position; none: silent.
  SoundClip splashSound;
  /// Newtons, world axes, added to each body inside every physics step before the surface fade.
  Vec3 force{0, 16.5f, 0};
  /// Whether the player's drag is changed and given back like any other body's.
  bool effectPlayerDrag = false;
  /// Linear drag of a body while it is inside.
  float resistance = 0.4f;
  /// Angular drag of a body while it is inside.
  float angularResistance = 0.2f;

  /// Tags the object "Water" (with a warning if it was not) and makes its collider a trigger.
  void OnCreate() override;
  /// Splashes, and gives the body the water's drag after noting its own.
  void OnTriggerEnter(Collider& other) override;
  /// Lifts the body, less near the surface.
  void OnTriggerStay(Collider& other) override;
  /// Gives the body its own drag back.
  void OnTriggerExit(Collider& other) override;

 private:
  /// Height of the water surface in world metres.
  float SurfaceLine() const;

  // The drag each body had when it came in, by the object that carries its rigid body; a body
  // is in both maps or in neither.
  std::map<Handle<SceneObject>, float> dragStore;
  std::map<Handle<SceneObject>, float> angularStore;
};

}  // namespace ct
