#pragma once
// A plate in the floor that a heavy block pressed onto it holds down: while it is held down, its
// target (a gate, a wall) is switched off, and the plate shows its pressed colour.

#include <string>

#include "engine/audio/SoundClip.h"
#include "engine/core/Math.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Tags.h"

namespace ct {

/// Sits on a trigger volume (the space just above the plate). In every physics step in which a
/// body of an object tagged `pressedByTag` stays inside it, the plate is down; in the first
/// step without one it comes up again. Needs an AudioSource, which adding it adds.
class PressurePlate final : public Component {
 public:
  /// Its field table (every public field) and its companion.
  static void Describe(ComponentTypeBuilder<PressurePlate>& t);

  /// Tag of the objects heavy enough to hold the plate down.
  std::string pressedByTag{kPushableTag};
  /// Switched off while the plate is down, on while it is up; none: nothing switches.
  Handle<SceneObject> target;
  /// The object whose renderer shows the plate's state; none: the own object.
  Handle<SceneObject> plate;
  /// The plate's colour while up.
  Color upColor{0.48f, 0.55f, 0.66f, 1};
  /// The plate's colour while down.
  Color downColor{0.24f, 0.86f, 0.42f, 1};
  /// Played on the own audio source when the plate goes down; none: silent.
  SoundClip pressSound;

  /// Whether the plate is down now.
  bool IsDown() const { return down_; }

  /// Shows the plate up, with its target on.
  void OnCreate() override;
  /// Takes the last step's reports into the plate's state.
  void OnPhysicsStep() override;
  /// Notes a heavy object on the plate.
  void OnTriggerStay(Collider& other) override;

 private:
  void Show();

  bool down_ = false;
  bool pressedInLastStep_ = false;
};

}  // namespace ct
