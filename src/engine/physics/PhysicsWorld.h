#pragma once
// The physics world: the engine system that steps the rigid bodies, reports contacts and
// trigger overlaps, and answers ray casts and overlap tests.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/EngineSystem.h"
#include "engine/scene/SceneObject.h"

namespace ct {

class Collider;
class ComponentRegistry;
class Engine;
class RigidBody;

/// A set of layers 0..31, one bit each.
using LayerMask = uint32_t;
/// The mask that names one layer.
constexpr LayerMask LayerBit(int layer) { return LayerMask(1) << layer; }
/// Every layer, layer 2 included.
inline constexpr LayerMask kAllLayers = ~LayerMask(0);
/// Every layer but the one queries skip (kIgnoreQueriesLayer, 2).
inline constexpr LayerMask kDefaultQueryLayers = ~LayerBit(kIgnoreQueriesLayer);
/// A ray length without limit.
inline constexpr float kUnlimitedDistance = std::numeric_limits<float>::infinity();

/// One collider a ray met. The pointers are valid for the current call only.
struct RaycastHit {
  /// The collider hit.
  Collider* collider = nullptr;
  /// The collider's rigid body, or null.
  RigidBody* rigidBody = nullptr;
  /// The object of the hit body: the rigid body's object, or the collider's own without one.
  SceneObject* object = nullptr;
  /// World point where the ray enters the collider.
  Vec3 point{0, 0, 0};
  /// World unit normal of the surface there.
  Vec3 normal{0, 1, 0};
  /// From the ray's origin to `point`.
  float distance = 0;
};

/// Settings a world is made with.
struct PhysicsSettings {
  /// Metres per second², world axes.
  Vec3 gravity{0, -9.81f, 0};
  /// A body slower than both thresholds for two seconds, with all it touches, is put to rest.
  float sleepSpeed = 0.05f;
  /// Radians per second.
  float sleepAngularSpeed = 0.05f;
  /// Solver passes per step.
  int solverIterations = 10;
};

/// Running totals of the world's steps, for measuring.
struct PhysicsCounters {
  /// Steps simulated.
  int64_t steps = 0;
  /// Sum over the steps of the dynamic bodies awake in each (kinematic bodies not counted).
  int64_t awakeBodySteps = 0;
  /// Wall-clock seconds spent inside the simulation library's own stepping (the step and the
  /// look for touches at its end).
  double simulationSeconds = 0;
};

/// The engine's physics. Owned by the Engine (add it with AddSystem, or let Of() do it); it owns
/// every simulation object, and the rigid bodies, colliders and joints reach theirs by id.
/// Each OnSimulate runs exactly one step; OnAfterSimulate then delivers that step's reports.
class PhysicsWorld final : public EngineSystem {
 public:
  /// An empty world.
  explicit PhysicsWorld(PhysicsSettings settings = {});
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// The engine's physics world, added to it on first use.
  static PhysicsWorld& Of(Engine& engine);

  /// Metres per second², world axes; read at every step.
  Vec3 Gravity() const;
  void SetGravity(Vec3 gravity);

  /// The nearest collider on a ray from `origin` along `direction` (any length but zero) within
  /// `maxDistance`, on the layers of `layers`. Triggers are hit; a collider that contains the
  /// origin is not. Sees the scene as it is now: transforms moved by game code, colliders
  /// switched on or off or flagged as triggers, and colliders made since the last step in
  /// full; a new size, material or body of an older collider counts from the next step.
  std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction,
                                    float maxDistance = kUnlimitedDistance,
                                    LayerMask layers = kDefaultQueryLayers);
  /// Every collider on the ray, nearest first (one hit each), by the rules of Raycast.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction,
                                     float maxDistance = kUnlimitedDistance,
                                     LayerMask layers = kDefaultQueryLayers);
  /// Every collider (triggers included) that overlaps or touches the sphere, on the layers of
  /// `layers`, in the order they were created. The pointers are valid for the current call.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                       LayerMask layers = kDefaultQueryLayers);

  /// Totals since the world was made.
  const PhysicsCounters& Counters() const;

  /// One step: carries over what game code changed, applies the pushes, simulates exactly
  /// `stepSeconds`, writes the poses back to the transforms and finds the step's reports.
  void OnSimulate(float stepSeconds) override;
  /// Delivers the reports of the step just simulated.
  void OnAfterSimulate() override;
  /// Reports the exits of pairs whose collider is about to be freed.
  void OnBeforeRemoval() override;
  /// Drops every simulation object of the scene that goes, without reports.
  void OnSceneUnloading(Scene& scene) override;

  /// The simulation behind the world; for the physics components only.
  class Impl;
  Impl& Internal() { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

/// Registers RigidBody, the colliders and FixedJoint for scene files and the inspector.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace ct
