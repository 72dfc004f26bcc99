#pragma once
// A waypoint mover: carries its object (a moving platform, a lift) from waypoint to waypoint at
// a constant speed as a kinematic body, waiting at each, once through, in a loop or back and
// forth.

#include <vector>

#include "engine/scene/ComponentType.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class RigidBody;

/// Moves its object's rigid body along the children tagged "Waypoint". At creation it makes
/// the body kinematic, collects the waypoints in child order and detaches every child, so the
/// route stays fixed in the world. A platform that carries the player is also tagged
/// "MovingPlatform" in scene data.
class MoveToPoints final : public Component {
 public:
  /// The field table: "speed", "delay", "movementType"; requires a RigidBody.
  static void Describe(ComponentTypeBuilder<MoveToPoints>& t);

  /// How the next waypoint is chosen after the wait at one.
  enum class type {
    /// Each waypoint once in list order; then the mover switches itself off at the last.
    PlayOnce = 0,
    /// In list order; after the last, the first again.
    Loop = 1,
    /// In list order, then in reverse order, and so on. With a single waypoint it waits there
    /// again and again, as Loop does.
    PingPong = 2,
  };

  /// Travel speed in metres per second.
  float speed = 0;
  /// Seconds of game time to wait at each waypoint after arriving.
  float delay = 0;
  /// How the next waypoint is chosen (scene data writes the number).
  type movementType = type::PlayOnce;

  /// Makes the body kinematic, collects the waypoints and lets go of every child.
  void OnCreate() override;
  /// Sees the arrival at the current waypoint and the end of the wait there.
  void OnFrame() override;
  /// Moves the body one step towards the current waypoint, unless waiting.
  void OnPhysicsStep() override;
  /// Debug overlay: a cyan sphere of radius 0.7 at every waypoint, joined in route order.
  void OnDebugDraw(DebugDraw& draw) override;

 private:
  void GetNextWP();
  /// The waypoint at `currentWp`, or null when there is none or it is gone.
  const SceneObject* CurrentWaypoint() const;

  int currentWp = 0;
  double arrivalTime = 0;
  bool forward = true;
  bool arrived = false;
  std::vector<Handle<SceneObject>> waypoints;
  Handle<RigidBody> body_;
};

}  // namespace ct
