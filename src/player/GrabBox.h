#pragma once
// The player's grab box as a body of its own: it passes what stays inside it to the player's
// Throwing, and nothing else. Trigger volumes that the box alone touches (a kill volume, a speed
// boost) then reach only the box, not the player's other rules.

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"

namespace ct {

class Throwing;

/// Sits on the grab box, a trigger volume below the player's object. Needs a RigidBody, which
/// adding it adds and which it makes kinematic at creation, so the box follows the player and
/// its reports stay its own. Finds the Throwing on the nearest ancestor at creation; without
/// one it does nothing.
class GrabBox final : public Component {
 public:
  /// Its field table (none) and its companion.
  static void Describe(ComponentTypeBuilder<GrabBox>& t);

  /// Makes the body kinematic and finds the player's Throwing.
  void OnCreate() override;
  /// Passes a collider inside the box to the player's Throwing.
  void OnTriggerStay(Collider& other) override;

 private:
  Handle<Throwing> throwing_;
};

}  // namespace ct
