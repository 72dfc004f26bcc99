/*
 * Alternates between travelling and waiting along a list of waypoints fixed at creation.
 * OnPhysicsStep moves the body while `arrived` is false. OnFrame sets that flag when the body is
 * close enough, and once the delay has passed calls GetNextWP and clears it. With no waypoints, or
 * when the current one is gone, the object stays where it is.
 */
#include "level_objects/MoveToPoints.h"

#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tags.h"

namespace ct {

namespace {
// In metres. OnPhysicsStep does not shorten its last step, so the body may not land exactly on a
// waypoint; at 5 m/s a 0.02 s step covers 0.1 m, well within this.
constexpr float kArrivalDistance = 0.3f;
constexpr float kWaypointGizmoRadius = 0.7f;
// The route between the spheres, fainter than they are.
constexpr Color kRouteColor{0, 0.7f, 0.7f, 0.6f};
}  // namespace

void MoveToPoints::Describe(ComponentTypeBuilder<MoveToPoints>& t) {
  t.Name("MoveToPoints");
  t.Requires<RigidBody>();
  t.Field("speed", &MoveToPoints::speed);
  t.Field("delay", &MoveToPoints::delay);
  t.Field("movementType", &MoveToPoints::movementType);
}

void MoveToPoints::OnCreate() {
  RigidBody* body = Object().GetComponent<RigidBody>();
  if (!body) body = &Object().AddComponent<RigidBody>();
  body->isKinematic = true;
  body->useGravity = false;
  body->interpolation = RigidBodyInterpolation::Interpolate;
  body_ = Handle<RigidBody>(body);

  // The waypoints are collected before the detach below empties the child list. Left attached,
  // they would move along with the body, and it would never get closer to them.
  for (const auto& child : Object().Children()) {
    if (child->tag == kWaypointTag) waypoints.emplace_back(child.get());
  }
  if (waypoints.empty()) {
    Log::Error(
        "No waypoints found for 'MoveToPoints' script. To add waypoints: add child sceneObjects "
        "with the tag 'Waypoint'",
        ContextPath());
  }
  // Every child is let go, waypoints and decorations alike; each keeps its place in the world.
  GetTransform().DetachChildren();
}

const SceneObject* MoveToPoints::CurrentWaypoint() const {
  if (waypoints.empty()) return nullptr;
  // No range check is needed: GetNextWP keeps `currentWp` between 0 and the last index.
  return waypoints[std::size_t(currentWp)].Get();
}

void MoveToPoints::OnFrame() {
  if (waypoints.empty()) return;
  const double now = GetEngine().GetTime().GameTime();
  if (arrived) {
    // Arriving at 12 s with a delay of 2 s, the mover leaves on the first frame later than 14 s.
    if (now > arrivalTime + delay) {
      GetNextWP();
      arrived = false;
    }
    return;
  }
  const SceneObject* target = CurrentWaypoint();
  if (!target) return;
  if (glm::distance(GetTransform().Position(), target->transform.Position()) < kArrivalDistance) {
    arrivalTime = now;
    arrived = true;
  }
}

void MoveToPoints::OnPhysicsStep() {
  if (arrived || waypoints.empty()) return;
  const SceneObject* target = CurrentWaypoint();
  RigidBody* body = body_.Get();
  if (!target || !body) return;
  const Vec3 from = GetTransform().Position();
  const Vec3 toward = target->transform.Position() - from;
  const float length = glm::length(toward);
  // Exactly on the waypoint the length is 0, and dividing by it would give an invalid position.
  const Vec3 direction = length > 0 ? toward / length : Vec3(0);
  body->MovePosition(from + direction * speed * GetEngine().GetTime().PhysicsStep());
}

void MoveToPoints::GetNextWP() {
  const int count = int(waypoints.size());
  switch (movementType) {
    case type::PlayOnce:
      ++currentWp;
      if (currentWp == count) {
        // Finished: stays at the last waypoint for good. The index is kept inside the list.
        currentWp = count - 1;
        // OnFrame clears `arrived` right after this call, so switching the component off is what
        // ends the journey.
        enabled = false;
      }
      break;
    case type::Loop:
      currentWp = currentWp == count - 1 ? 0 : currentWp + 1;
      break;
    // Three waypoints give the indices 0, 1, 2, 1, 0, 1: the ends set `forward`, and the waypoints
    // between them follow it.
    case type::PingPong:
      // Tested first, because a single waypoint is also the last one and the next branch would
      // take the index to -1.
      if (count == 1) {
        // Nowhere to turn back to: wait at the only waypoint again, as a loop does.
        currentWp = 0;
      } else if (currentWp == count - 1) {
        forward = false;
        --currentWp;
      } else if (currentWp == 0) {
        forward = true;
        currentWp = 1;
      } else {
        currentWp += forward ? 1 : -1;
      }
      break;
    default:
      break;
  }
}

void MoveToPoints::OnDebugDraw(DebugDraw& draw) {
  const SceneObject* previous = nullptr;
  for (const Handle<SceneObject>& handle : waypoints) {
    const SceneObject* waypoint = handle.Get();
    if (!waypoint) continue;
    draw.Sphere(waypoint->transform.Position(), kWaypointGizmoRadius, kDebugCyan);
    // A waypoint that is gone is skipped, so the line joins its neighbours.
    if (previous) draw.Line(previous->transform.Position(), waypoint->transform.Position(), kRouteColor);
    previous = waypoint;
  }
}

}  // namespace ct
