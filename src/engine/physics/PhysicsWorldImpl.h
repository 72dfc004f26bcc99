#pragma once
// Inside the physics world. Only the physics folder's .cpp files include this header: it brings
// in Bullet.
//
// Sections: conversions, the record pool, the records (body, collider, joint), the pair table,
// report events, the Impl class.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SceneryBounds.h"

static_assert(sizeof(btScalar) == 4,
              "Bullet must be the single-precision build (pkg-config bullet): do not define "
              "BT_USE_DOUBLE_PRECISION");

namespace ct {

// ---- Conversions ------------------------------------------------------------------------------

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Pose& p) { return btTransform(ToBt(p.rotation), ToBt(p.position)); }
inline Pose FromBt(const btTransform& t) { return {FromBt(t.getOrigin()), FromBt(t.getRotation())}; }

// ---- Record pool ------------------------------------------------------------------------------

/// Records by generational id; a record's address is stable while it lives.
template <class T>
class RecordPool {
 public:
  /// Makes a record and returns it with its id.
  T& Add(SlotId& id) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = uint32_t(slots_.size());
      slots_.push_back({});
    }
    slots_[index].item = std::make_unique<T>();
    id = {index, slots_[index].generation};
    return *slots_[index].item;
  }
  /// The record of `id`, or null once it is gone.
  T* Get(SlotId id) const {
    if (id.IsNull() || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.item.get() : nullptr;
  }
  void Remove(SlotId id) {
    if (!Get(id)) return;
    Slot& s = slots_[id.index];
    s.item.reset();
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(id.index);
  }
  /// Frees every record; old ids read as gone.
  void Clear() {
    free_.clear();
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      if (slots_[i].item) {
        slots_[i].item.reset();
        if (++slots_[i].generation == 0) slots_[i].generation = 1;
      }
      free_.push_back(uint32_t(slots_.size()) - 1 - i);
    }
  }
  /// Visits every live record in slot order.
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const Slot& s : slots_) {
      if (s.item) fn(*s.item);
    }
  }

 private:
  struct Slot {
    std::unique_ptr<T> item;
    uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

// ---- Records ----------------------------------------------------------------------------------

struct ColliderRecord;

/// A transform version no transform has.
inline constexpr uint64_t kUnknownVersion = ~uint64_t(0);

/// What a Bullet collision object's user index says its user pointer is.
enum ObjectTag : int { kBodyTag = 1, kColliderTag = 2 };

/// Broadphase groups: who may pair with whom (see PhysicsSync.cpp).
enum FilterGroup : int {
  kGroupDynamic = 1,
  kGroupKinematic = 2,
  kGroupStatic = 4,
  kGroupStaticTrigger = 8,
  kGroupBodyTrigger = 16,
};

/// A rigid body in the simulation.
struct BodyRecord {
  SlotId id;
  uint32_t serial = 0;
  RigidBody* component = nullptr;  // owned by its object; unregisters before it is freed
  std::unique_ptr<btRigidBody> body;
  /// The body's shape when it is not a collider's own: a compound, or empty.
  std::unique_ptr<btCollisionShape> ownShape;
  bool usesCompound = false;
  /// Solid colliders in compound child order, and trigger colliders, that belong to the body.
  std::vector<ColliderRecord*> solids;
  std::vector<ColliderRecord*> triggers;
  /// The body's pose its triggers were last placed from; none once a place on it has changed.
  std::optional<btTransform> triggersPlacedFrom;

  bool participating = false;  // its object is active in the scene and it is not destroyed
  bool inWorld = false;
  bool shapeDirty = true;
  // Field values last applied to Bullet.
  float appliedMass = -1;
  bool appliedKinematic = false;
  RigidBodyConstraints appliedConstraints = RigidBodyConstraints::None;

  // Poses: what was last written to the transform (to notice teleports), and the last two steps.
  Vec3 writtenPosition{0, 0, 0};
  Quat writtenRotation{1, 0, 0, 0};
  Pose previous, current;
  /// Bullet's pose when it was last written to the transform.
  btTransform simulatedPose = btTransform::getIdentity();
  /// Bullet's pose as the current step began (after the step's moves).
  btTransform stepStart = btTransform::getIdentity();

  // Pushes waiting for the next step, by kind.
  Vec3 force{0}, impulse{0}, acceleration{0}, velocityChange{0};
  Vec3 torque{0}, angularImpulse{0}, angularAcceleration{0}, angularVelocityChange{0};
  /// Whether a push has been added since the last step (they may still add up to none); all
  /// of them are zero while it is not.
  bool pushAdded = false;
  std::optional<Vec3> movePosition;
  std::optional<Quat> moveRotation;
  /// Velocity the solver started this step from (for the relative velocity of new contacts).
  Vec3 preSolveVelocity{0, 0, 0};
};

/// Where a collider is in the simulation.
enum class Placement { None, BodySolid, BodyTrigger, Standalone };

/// A collider in the simulation.
struct ColliderRecord {
  SlotId id;
  uint32_t serial = 0;
  Collider* component = nullptr;  // owned by its object; unregisters before it is freed
  const Scene* scene = nullptr;    // its object's, for good

  // The body it belongs to, as last resolved, and what that was resolved from.
  BodyRecord* owner = nullptr;
  bool ownerPending = false;  // a rigid body is there but not created yet
  uint64_t ownerVersion = ~uint64_t(0);
  /// The scene's hierarchy version when the chain of ancestors was last looked at.
  uint64_t hierarchyVersion = ~uint64_t(0);
  std::vector<const SceneObject*> ancestors;

  // What is applied.
  Placement placement = Placement::None;
  BodyRecord* placedOn = nullptr;
  bool placedTrigger = false;
  ColliderShape appliedShape;
  Vec3 appliedScale{0, 0, 0};
  bool shapeValid = false;
  ScaledShape scaled;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshIndices;
  std::unique_ptr<btTriangleIndexVertexArray> meshData;
  /// Its own collision object (Standalone and BodyTrigger).
  std::unique_ptr<btCollisionObject> object;
  /// The collider's frame in its body's frame (BodySolid and BodyTrigger), and as Bullet's.
  Pose localPose;
  btTransform localToBody = btTransform::getIdentity();
  int childIndex = -1;
  /// Standalone: the frame last given to Bullet.
  Pose placedFrame;
  /// The world version of its transform when its frame, or its place on its body, was last
  /// worked out (kUnknownVersion: not since it was placed).
  uint64_t poseVersion = kUnknownVersion;

  // Surface, combined per contact.
  std::optional<PhysicsMaterial> appliedMaterial;
  float friction = 0.6f;
  float bounciness = 0;
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

  /// What the scene told of when it was last synced (kUnknownVersion: not yet).
  struct SyncedVersions {
    uint64_t activity = kUnknownVersion, switches = kUnknownVersion, bodies = kUnknownVersion,
             hierarchy = kUnknownVersion, world = kUnknownVersion;
    bool operator==(const SyncedVersions&) const = default;
  } synced;
  /// Whether a step has synced it since it was made: until then queries sync it fully.
  bool settled = false;
  /// Its transform may have told of a change since the last step's pass.
  bool moved = false;
  /// ListenersOf's answers for contact [0] and trigger [1] reports, found when the scene's
  /// components version was `listenersVersion` and the collider belonged to `listenersOwner`.
  std::array<uint8_t, 2> listeners{};
  uint64_t listenersVersion = kUnknownVersion;
  const BodyRecord* listenersOwner = nullptr;
  bool warnedMeshOnBody = false;
  bool warnedBadMesh = false;
};

/// A fixed joint in the simulation.
struct JointRecord {
  SlotId id;
  FixedJoint* component = nullptr;  // owned by its object; unregisters before it is freed
  std::unique_ptr<btFixedConstraint> constraint;
  btJointFeedback feedback;
  BodyRecord* own = nullptr;
  BodyRecord* other = nullptr;
  SlotId connectedHandle;
};

// ---- Pair table -------------------------------------------------------------------------------

/// Two colliders that touched in the last step; `a` has the lower serial.
struct PairState {
  uint64_t key = 0;
  SlotId a, b;
  bool trigger = false;
  uint64_t lastStep = 0;
  /// The last look at the touching pairs that saw it (two looks a step).
  uint64_t lastPass = 0;
  /// b's velocity minus a's at first contact.
  Vec3 relativeVelocity{0, 0, 0};
  uint32_t eventIndex = 0;
};

/// Pairs by key in a dense list, found through an open-addressing index.
class PairTable {
 public:
  PairState* Find(uint64_t key);
  /// Adds a pair that is not in the table yet.
  PairState& Insert(uint64_t key);
  /// Removes the pair at `denseIndex`; the last pair takes its place.
  void RemoveAt(std::size_t denseIndex);
  std::vector<PairState>& Pairs() { return dense_; }
  void Clear();

 private:
  std::size_t SlotOf(uint64_t key) const;
  void Grow();
  std::vector<PairState> dense_;
  std::vector<uint32_t> index_;  // dense position + 1; 0 is empty
};

// ---- Report events ----------------------------------------------------------------------------

enum class ReportPhase { Enter, Stay, Exit };

/// One report of a step, for both colliders of a pair.
struct ReportEvent {
  SlotId a, b;
  bool trigger = false;
  ReportPhase phase = ReportPhase::Stay;
  Vec3 relativeVelocity{0, 0, 0};  // b's minus a's
  // Contact points as seen by a, in contacts_.
  uint32_t contactBegin = 0;
  uint32_t contactCount = 0;
  // Which objects of each side listen (see ListenersOf), found when the event is made.
  uint8_t listenersA = 0;
  uint8_t listenersB = 0;
};

// ---- The world --------------------------------------------------------------------------------

class PhysicsWorld::Impl final : public TransformWatcher {
 public:
  explicit Impl(const PhysicsSettings& settings);
  ~Impl();

  // Registration (PhysicsSync.cpp).
  SlotId AddBody(RigidBody& component);
  void RemoveBody(SlotId id);
  SlotId AddCollider(Collider& component);
  void RemoveCollider(SlotId id);
  SlotId AddJoint(FixedJoint& component);
  void RemoveJoint(SlotId id);
  /// Drops everything at once (the scene is going).
  void Clear();
  BodyRecord* Body(SlotId id) const { return bodies_.Get(id); }
  /// A collider was switched on or off or made a trigger or a solid: the next query looks at
  /// every collider again.
  void NoteSwitched() { ++switches_; }

  // Bodies (PhysicsWorld.cpp).
  void AddPush(SlotId id, Vec3 value, ForceMode mode, bool angular);
  void WakeUp(BodyRecord& b);
  Pose CurrentPose(const BodyRecord& b) const;
  Pose DrawnPose(const BodyRecord& b, float stepFraction) const;

  // Stepping (PhysicsWorld.cpp).
  void Step(float stepSeconds);
  /// Finds the pairs that touch at the poses the step ended with.
  void FindTouchesAfterStep();
  /// Puts each dynamic body that ran into a solid during the step of `dt` seconds back where it
  /// first touched it (PhysicsSweeps.cpp).
  void StopFastBodiesAtFirstTouch(float dt);

  // Reports (PhysicsReports.cpp).
  void GatherReports();
  /// Turns the manifolds as they stand into this step's reports, for pairs not yet seen in it.
  void GatherTouches();
  /// Adds a manifold's points to the contact list, normals flipped when `flip`.
  void AppendContacts(const btPersistentManifold& m, bool flip);
  void DeliverReports();
  /// Exit reports for pairs whose collider is about to be freed, while both are still whole.
  void ReportDestroyedPairs();

  // Queries (PhysicsQueries.cpp).
  std::vector<RaycastHit> Ray(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                              bool nearestOnly);
  std::vector<Collider*> Overlap(Vec3 center, float radius, LayerMask layers);

  PhysicsSettings settings;
  PhysicsCounters counters;

 private:
  // PhysicsSync.cpp
  void Sync();
  void SyncBody(BodyRecord& b);
  /// Carries over what changed; `mayHaveMoved` false: its transform has not told of a change
  /// since it was last synced.
  void SyncCollider(ColliderRecord& c, bool mayHaveMoved = true);
  /// Whether nothing of the collider can have changed since it was last synced.
  bool Unchanged(const ColliderRecord& c, bool mayHaveMoved) const;
  /// Carries over everything of the collider that differs from what is applied.
  void Resync(ColliderRecord& c);
  void SyncJoint(JointRecord& j);
  void ResolveOwner(ColliderRecord& c);
  void ConfigureBody(BodyRecord& b);
  void AddBodyToWorld(BodyRecord& b);
  void RemoveBodyFromWorld(BodyRecord& b);
  void Teleport(BodyRecord& b, const Pose& pose);
  void Attach(ColliderRecord& c, Placement placement, BodyRecord* owner);
  void Detach(ColliderRecord& c);
  bool BuildShape(ColliderRecord& c, const ColliderShape& shape, Vec3 scale);
  void ApplyMaterial(ColliderRecord& c);
  void RemoveConstraint(JointRecord& j);
  void UpdateBodyTriggerPoses();
  void PrepareQueries();
  void WakePartners(const ColliderRecord& c);
  Pose LocalToBody(const ColliderRecord& c, const BodyRecord& b, const ColliderShape& shape,
                   Vec3 scale) const;
  void SetLocalPose(ColliderRecord& c, const Pose& local);
  void QueueAabb(btCollisionObject& object) { aabbQueue_.push_back(&object); }
  /// The cheaper pass before a query: moves, switches and trigger flags of every collider, and
  /// everything of colliders made since the last step; other changes wait for the next step.
  void SyncForQuery();
  void SyncColliderForQuery(ColliderRecord& c);
  /// Visits the records of the objects whose transforms moved since the last sync.
  template <class BodyFn, class ColliderFn>
  void ForEachMovedRecord(BodyFn&& body, ColliderFn&& collider);
  /// Gives a standalone collider the frame of its transform now, if that has changed, and wakes
  /// the bodies resting on it.
  void PlaceStandalone(ColliderRecord& c, const ColliderShape& shape);
  /// Everything that changed so far is carried over.
  void NoteSynced();
  /// A watched transform may have moved.
  void OnTransformChanged(Transform& transform) override;

  // PhysicsWorld.cpp
  void PrepareBodies(float dt);
  void WriteBack();
  void CheckJoints();

  // PhysicsReports.cpp
  ColliderRecord* ColliderOf(const btCollisionObject* object, int childIndex) const;
  /// Whether a component of `object` handles trigger reports (`trigger`) or contact reports.
  bool HasListeners(const SceneObject& object, bool trigger) const;
  /// Bit 1: the collider's own object has a component that handles the pair's kind of report;
  /// bit 2: its body's object, when that is another object. Looked up again only once a
  /// component has come or gone or the collider has another body.
  uint8_t ListenersOf(ColliderRecord& c, bool trigger);
  /// Looks up both of ListenersOf's answers for the collider as it is now.
  void FindListeners(ColliderRecord& c);
  ReportEvent ExitOf(const PairState& pair);
  void Deliver(const std::vector<ReportEvent>& events);
  void DeliverSide(const ReportEvent& e, ColliderRecord& self, ColliderRecord& other, bool sideA,
                   uint8_t listeners);

  // PhysicsQueries.cpp
  btTransform ColliderWorld(const ColliderRecord& c) const;
  template <class Fn>
  void ForEachCollider(const btCollisionObject* object, Fn&& fn) const;

  friend bool OnContactAdded(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int);

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<PhysicsDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<SceneryBoundsWorld> world_;

  RecordPool<BodyRecord> bodies_;
  RecordPool<ColliderRecord> colliders_;
  RecordPool<JointRecord> joints_;
  uint32_t nextSerial_ = 1;
  /// Rises whenever a rigid body comes or goes: colliders then look for their owner again.
  uint64_t bodiesVersion_ = 0;

  uint64_t stepIndex_ = 0;
  uint64_t passIndex_ = 0;
  float lastStep_ = 0.02f;
  /// Objects moved or added since the world last worked out every bounding box: queries
  /// work out theirs first. A removed object leaves the list.
  std::vector<btCollisionObject*> aabbQueue_;

  /// The bodies that carry trigger colliders, in no particular order.
  std::vector<BodyRecord*> triggerCarriers_;
  /// Every carrier's triggers were placed from its body's pose as it is now: no body has been
  /// moved, stepped or put back into the world, and no trigger has another place on its body
  /// since they were.
  bool triggersPlaced_ = false;

  PairTable pairs_;
  std::vector<ReportEvent> events_;
  std::vector<ContactPoint> contacts_;
  std::vector<ContactPoint> flipped_;
  std::vector<std::pair<uint32_t, const btPersistentManifold*>> extraManifolds_;
  /// Shapes replaced during a sync pass, freed once no body points at them.
  std::vector<std::unique_ptr<btCollisionShape>> retiredShapes_;
  /// The component types of this folder: the rigid body, the four colliders, the joint.
  std::array<const ComponentType*, 6> ownTypes_{};
  uint64_t switches_ = 0;
  // What changed since the last sync: the scene whose objects are in the world, its activity
  // and the collider switches as last seen, the objects whose transforms moved (they may be gone
  // by now), and the colliders made since the last step.
  const Scene* scene_ = nullptr;
  uint64_t seenActivity_ = kUnknownVersion;
  uint64_t seenSwitches_ = 0;
  std::vector<SlotId> movedObjects_;
  /// The transform of the body whose step's pose is being written back: its move is not noted.
  const Transform* writingBack_ = nullptr;
  std::vector<SlotId> unsettled_;
  // Reused by each query's sync.
  std::vector<BodyRecord*> movedBodies_;
  std::vector<ColliderRecord*> movedColliders_;
  // Reused by each query: the broadphase's candidates, and the hits in creation order.
  std::vector<const btCollisionObject*> queryCandidates_;
  std::vector<std::pair<uint32_t, RaycastHit>> rayHits_;
  std::vector<std::pair<uint32_t, Collider*>> overlapHits_;
  /// The scene, and its activity and components versions, when the pairs were last searched
  /// for a side that is going (see ReportDestroyedPairs).
  struct SceneVersions {
    const Scene* scene = nullptr;
    uint64_t activity = kUnknownVersion, components = kUnknownVersion;
    bool operator==(const SceneVersions&) const = default;
  } goingSearched_;
};

}  // namespace ct
