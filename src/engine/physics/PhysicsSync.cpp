// Keeping the simulation in step with the scene: registration of bodies, colliders and joints,
// and the pass before every step (and query) that carries over what game code changed.
//
// Sections: pair filtering, registration, the sync pass, bodies, colliders, joints.

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace ct {

namespace {

// ---- Pair filtering ---------------------------------------------------------------------------
// Solid pairs need a dynamic body on one side; trigger pairs need a rigid body (kinematic or
// not) on one side. Two objects pair when each one's group is in the other's mask.
constexpr int kAllGroups = kGroupDynamic | kGroupKinematic | kGroupStatic | kGroupStaticTrigger |
                           kGroupBodyTrigger;

constexpr int MaskOf(int group) {
  switch (group) {
    case kGroupDynamic: return kAllGroups;
    case kGroupKinematic: return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
    case kGroupStatic: return kGroupDynamic | kGroupBodyTrigger;
    case kGroupStaticTrigger: return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
    case kGroupBodyTrigger: return kAllGroups;
    default: return 0;
  }
}

constexpr float kMinMass = 1e-7f;
// Bullet's default box margin, made smaller for thin boxes so they keep their outer size.
constexpr float kBoxMargin = 0.04f;

bool SamePose(const Pose& a, Vec3 position, Quat rotation) {
  return a.position == position && a.rotation == rotation;
}

bool IsIdentity(const btTransform& t) {
  return t.getOrigin() == btVector3(0, 0, 0) && t.getRotation() == btQuaternion::getIdentity();
}

btVector3 LinearFactor(RigidBodyConstraints c) {
  auto free = [&](RigidBodyConstraints f) { return HasConstraints(c, f) ? 0.0f : 1.0f; };
  return {free(RigidBodyConstraints::FreezePositionX), free(RigidBodyConstraints::FreezePositionY),
          free(RigidBodyConstraints::FreezePositionZ)};
}

btVector3 AngularFactor(RigidBodyConstraints c) {
  auto free = [&](RigidBodyConstraints f) { return HasConstraints(c, f) ? 0.0f : 1.0f; };
  return {free(RigidBodyConstraints::FreezeRotationX), free(RigidBodyConstraints::FreezeRotationY),
          free(RigidBodyConstraints::FreezeRotationZ)};
}

bool ObjectAlive(const Component& c) { return c.Object().ActiveInScene() && !c.IsDestroyed(); }

}  // namespace

// ---- Registration -----------------------------------------------------------------------------

SlotId PhysicsWorld::Impl::AddBody(RigidBody& component) {
  SlotId id;
  BodyRecord& b = bodies_.Add(id);
  b.id = id;
  b.serial = nextSerial_++;
  b.component = &component;
  b.ownShape = std::make_unique<btEmptyShape>();
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, b.ownShape.get(), btVector3(0, 0, 0));
  b.body = std::make_unique<btRigidBody>(info);
  b.body->setUserPointer(&b);
  b.body->setUserIndex(kBodyTag);
  b.body->setSleepingThresholds(settings.sleepSpeed, settings.sleepAngularSpeed);
  b.body->setDamping(0, 0);
  b.body->setCollisionFlags(b.body->getCollisionFlags() |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
  Transform& t = component.GetTransform();
  t.SetWatcher(this);
  scene_ = &component.GetScene();
  Teleport(b, {t.Position(), t.Rotation()});
  ++bodiesVersion_;
  SyncBody(b);
  ConfigureBody(b);
  return id;
}

void PhysicsWorld::Impl::RemoveBody(SlotId id) {
  BodyRecord* b = bodies_.Get(id);
  if (!b) return;
  joints_.ForEach([&](JointRecord& j) {
    if (j.own == b || j.other == b) RemoveConstraint(j);
  });
  // Its colliders become static scenery (or another body's) at the next pass.
  for (ColliderRecord* c : std::vector<ColliderRecord*>(b->solids)) Detach(*c);
  for (ColliderRecord* c : std::vector<ColliderRecord*>(b->triggers)) Detach(*c);
  colliders_.ForEach([&](ColliderRecord& c) {
    if (c.owner == b) c.owner = nullptr;
  });
  RemoveBodyFromWorld(*b);
  std::erase(aabbQueue_, b->body.get());
  ++bodiesVersion_;
  bodies_.Remove(id);
}

SlotId PhysicsWorld::Impl::AddCollider(Collider& component) {
  SlotId id;
  ColliderRecord& c = colliders_.Add(id);
  c.id = id;
  c.serial = nextSerial_++;
  c.component = &component;
  c.scene = &component.GetScene();
  component.GetTransform().SetWatcher(this);
  scene_ = c.scene;
  unsettled_.push_back(id);
  SyncCollider(c);
  if (c.placedOn && c.placedOn->shapeDirty) ConfigureBody(*c.placedOn);
  retiredShapes_.clear();
  return id;
}

void PhysicsWorld::Impl::RemoveCollider(SlotId id) {
  ColliderRecord* c = colliders_.Get(id);
  if (!c) return;
  BodyRecord* body = c->placedOn;
  Detach(*c);
  if (body && body->shapeDirty) ConfigureBody(*body);
  // Its pairs end without a report: a destroyed collider's pairs were reported just before its
  // removal (OnBeforeRemoval), and a scene that goes reports nothing.
  auto& pairs = pairs_.Pairs();
  for (std::size_t i = pairs.size(); i-- > 0;) {
    if (pairs[i].a == id || pairs[i].b == id) pairs_.RemoveAt(i);
  }
  colliders_.Remove(id);
}

SlotId PhysicsWorld::Impl::AddJoint(FixedJoint& component) {
  SlotId id;
  JointRecord& j = joints_.Add(id);
  j.id = id;
  j.component = &component;
  return id;
}

void PhysicsWorld::Impl::RemoveJoint(SlotId id) {
  if (JointRecord* j = joints_.Get(id)) RemoveConstraint(*j);
  joints_.Remove(id);
}

void PhysicsWorld::Impl::Clear() {
  joints_.ForEach([&](JointRecord& j) { RemoveConstraint(j); });
  colliders_.ForEach([&](ColliderRecord& c) {
    if (c.object) world_->removeCollisionObject(c.object.get());
  });
  bodies_.ForEach([&](BodyRecord& b) {
    if (b.inWorld) world_->removeRigidBody(b.body.get());
  });
  joints_.Clear();
  colliders_.Clear();
  bodies_.Clear();
  pairs_.Clear();
  aabbQueue_.clear();
  triggerCarriers_.clear();
  triggersPlaced_ = false;
  goingSearched_ = {};
  movedObjects_.clear();
  unsettled_.clear();
  scene_ = nullptr;
  events_.clear();
  contacts_.clear();
  ++bodiesVersion_;
}

// ---- The sync pass ----------------------------------------------------------------------------

template <class BodyFn, class ColliderFn>
void PhysicsWorld::Impl::ForEachMovedRecord(BodyFn&& body, ColliderFn&& collider) {
  for (SlotId id : movedObjects_) {
    // The id was an object's when it was noted, and no other entry is ever given it.
    auto* object = static_cast<SceneObject*>(Referable::Resolve(id));
    if (!object) continue;
    for (const auto& component : object->Components()) {
      const ComponentType* type = &component->Type();
      if (type == ownTypes_[0]) {
        if (BodyRecord* b = bodies_.Get(static_cast<RigidBody&>(*component).physicsId_)) body(*b);
      } else if (std::find(ownTypes_.begin() + 1, ownTypes_.begin() + 5, type) !=
                 ownTypes_.begin() + 5) {
        if (ColliderRecord* c = colliders_.Get(static_cast<Collider&>(*component).physicsId_)) {
          collider(*c);
        }
      }
    }
  }
}

void PhysicsWorld::Impl::Sync() {
  bodies_.ForEach([&](BodyRecord& b) { SyncBody(b); });
  ForEachMovedRecord([](BodyRecord&) {}, [](ColliderRecord& c) { c.moved = true; });
  colliders_.ForEach([&](ColliderRecord& c) {
    SyncCollider(c, c.moved);
    c.moved = false;
    c.settled = true;
  });
  unsettled_.clear();
  NoteSynced();
  bodies_.ForEach([&](BodyRecord& b) {
    const RigidBody& rb = *b.component;
    bool fieldsChanged = std::max(rb.mass, kMinMass) != b.appliedMass ||
                         rb.isKinematic != b.appliedKinematic ||
                         rb.constraints != b.appliedConstraints;
    if (b.shapeDirty || fieldsChanged || b.participating != b.inWorld) ConfigureBody(b);
  });
  joints_.ForEach([&](JointRecord& j) { SyncJoint(j); });
  retiredShapes_.clear();
}

void PhysicsWorld::Impl::SyncForQuery() {
  // Something switched on or off, flagged differently or marked for removal: every record is
  // looked at. Otherwise only those of objects that moved, and colliders new since the step.
  bool everything = !scene_ || scene_->ActivityVersion() != seenActivity_ ||
                    switches_ != seenSwitches_;
  if (everything) {
    bodies_.ForEach([&](BodyRecord& b) { SyncBody(b); });
    // The moves noted so far are not sorted out: the step's pass looks at every object.
    colliders_.ForEach([&](ColliderRecord& c) {
      c.moved = true;
      SyncColliderForQuery(c);
    });
  } else {
    std::vector<BodyRecord*>& bodies = movedBodies_;
    std::vector<ColliderRecord*>& colliders = movedColliders_;
    bodies.clear();
    colliders.clear();
    ForEachMovedRecord([&](BodyRecord& b) { bodies.push_back(&b); },
                       [&](ColliderRecord& c) {
                         c.moved = true;
                         colliders.push_back(&c);
                       });
    for (SlotId id : unsettled_) {
      if (ColliderRecord* c = colliders_.Get(id)) colliders.push_back(c);
    }
    // In record order, as a pass over every record would meet them.
    auto byIndex = [](const auto* x, const auto* y) { return x->id.index < y->id.index; };
    std::sort(bodies.begin(), bodies.end(), byIndex);
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
    std::sort(colliders.begin(), colliders.end(), byIndex);
    colliders.erase(std::unique(colliders.begin(), colliders.end()), colliders.end());
    for (BodyRecord* b : bodies) SyncBody(*b);
    // Only the bodies synced here, and those a synced collider leaves or joins, can need
    // setting up again: every other body was set up by the pass before.
    for (ColliderRecord* c : colliders) {
      if (c->placedOn) bodies.push_back(c->placedOn);
      SyncColliderForQuery(*c);
      if (c->placedOn) bodies.push_back(c->placedOn);
    }
    std::sort(bodies.begin(), bodies.end(), byIndex);
    bodies.erase(std::unique(bodies.begin(), bodies.end()), bodies.end());
  }
  NoteSynced();
  auto configure = [&](BodyRecord& b) {
    if (b.shapeDirty || b.participating != b.inWorld) ConfigureBody(b);
  };
  if (everything) {
    bodies_.ForEach(configure);
  } else {
    for (BodyRecord* b : movedBodies_) configure(*b);
  }
  retiredShapes_.clear();
}

void PhysicsWorld::Impl::SyncColliderForQuery(ColliderRecord& c) {
  const Collider& col = *c.component;
  // New since the last step, switched on or off, or flagged differently: the full pass.
  bool wantsIn = col.enabled && ObjectAlive(col) && (!c.owner || c.owner->participating);
  if (!c.settled || wantsIn != (c.placement != Placement::None) ||
      col.isTrigger != c.placedTrigger) {
    SyncCollider(c);
  } else if (c.placement == Placement::Standalone) {
    PlaceStandalone(c, c.appliedShape);
  }
}

void PhysicsWorld::Impl::PlaceStandalone(ColliderRecord& c, const ColliderShape& shape) {
  const Transform& t = c.component->GetTransform();
  // Its frame follows from its transform alone, as long as the shape stays.
  uint64_t version = t.WorldVersion();
  if (version == c.poseVersion) return;
  c.poseVersion = version;
  Pose frame = ColliderFrame(t, shape);
  if (SamePose(c.placedFrame, frame.position, frame.rotation)) return;
  // A trigger sphere turned about its centre overlaps and is hit as before, so Bullet keeps the
  // frame it has and its box stays put in the broadphase: a spinning gem's pickup spheres cost
  // nothing. A solid one is turned, as Bullet keeps its contacts in its frame.
  const bool turnedInPlace = frame.position == c.placedFrame.position;
  if (c.placedTrigger && shape.kind == ColliderShape::Kind::Sphere && turnedInPlace) return;
  c.placedFrame = frame;
  c.object->setWorldTransform(ToBt(frame));
  QueueAabb(*c.object);
  // Bodies resting on moved scenery wake to fall or follow, whichever pass places it first (a
  // query's or the step's: the other finds it placed). A trigger holds nothing up, and stays
  // awake to see the bodies asleep in it, so its move wakes nobody.
  if (!c.placedTrigger) WakePartners(c);
}

void PhysicsWorld::Impl::NoteSynced() {
  movedObjects_.clear();
  seenActivity_ = scene_ ? scene_->ActivityVersion() : 0;
  seenSwitches_ = switches_;
}

void PhysicsWorld::Impl::OnTransformChanged(Transform& transform) {
  if (&transform == writingBack_) return;
  movedObjects_.push_back(transform.Object().Id());
}

void PhysicsWorld::Impl::PrepareQueries() {
  SyncForQuery();
  if (!triggersPlaced_) UpdateBodyTriggerPoses();
  if (aabbQueue_.empty()) return;
  // In the order the world keeps its objects, as a pass over all of them would meet them.
  std::sort(aabbQueue_.begin(), aabbQueue_.end(), [](const auto* x, const auto* y) {
    return x->getWorldArrayIndex() < y->getWorldArrayIndex();
  });
  aabbQueue_.erase(std::unique(aabbQueue_.begin(), aabbQueue_.end()), aabbQueue_.end());
  for (btCollisionObject* o : aabbQueue_) {
    if (o->getBroadphaseHandle()) world_->updateSingleAabb(o);
  }
  aabbQueue_.clear();
}

// ---- Bodies -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncBody(BodyRecord& b) {
  RigidBody& rb = *b.component;
  b.participating = ObjectAlive(rb);
  if (!b.participating) {
    if (b.inWorld) RemoveBodyFromWorld(b);
    return;
  }
  Transform& t = rb.GetTransform();
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  if (!b.inWorld) {
    // Back after being switched off: it starts again at rest where its transform is.
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    Teleport(b, {position, rotation});
  } else if (position != b.writtenPosition || rotation != b.writtenRotation) {
    // Game code moved the object since the last step: the body follows.
    Teleport(b, {position, rotation});
  }
}

void PhysicsWorld::Impl::Teleport(BodyRecord& b, const Pose& pose) {
  btTransform t = ToBt(pose);
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  b.simulatedPose = t;
  b.body->updateInertiaTensor();
  b.previous = b.current = pose;
  b.writtenPosition = pose.position;
  b.writtenRotation = pose.rotation;
  if (!b.component->isKinematic) b.body->activate(true);
  QueueAabb(*b.body);
  triggersPlaced_ = false;
}

void PhysicsWorld::Impl::ConfigureBody(BodyRecord& b) {
  RigidBody& rb = *b.component;
  btRigidBody& body = *b.body;
  bool kinematic = rb.isKinematic;
  bool readd = b.shapeDirty || kinematic != b.appliedKinematic;
  if (b.inWorld && (readd || !b.participating)) RemoveBodyFromWorld(b);

  if (b.shapeDirty) {
    std::unique_ptr<btCollisionShape> own;
    btCollisionShape* shape = nullptr;
    b.usesCompound = false;
    if (b.solids.empty()) {
      own = std::make_unique<btEmptyShape>();
    } else if (b.solids.size() == 1 && IsIdentity(b.solids[0]->localToBody)) {
      shape = b.solids[0]->shape.get();
      b.solids[0]->childIndex = -1;
    } else {
      auto compound = std::make_unique<btCompoundShape>(false, int(b.solids.size()));
      for (std::size_t i = 0; i < b.solids.size(); ++i) {
        compound->addChildShape(b.solids[i]->localToBody, b.solids[i]->shape.get());
        b.solids[i]->childIndex = int(i);
      }
      own = std::move(compound);
      b.usesCompound = true;
    }
    body.setCollisionShape(own ? own.get() : shape);
    b.ownShape = std::move(own);
    b.shapeDirty = false;
  }

  float mass = std::max(rb.mass, kMinMass);
  int flags = body.getCollisionFlags();
  if (kinematic) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty()) {
      // No shape to weigh: a half-metre ball's inertia.
      inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    } else {
      body.getCollisionShape()->calculateLocalInertia(mass, inertia);
    }
    body.setMassProps(mass, inertia);
    body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.appliedKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
      body.forceActivationState(ACTIVE_TAG);
    }
  }
  body.setLinearFactor(LinearFactor(rb.constraints));
  body.setAngularFactor(AngularFactor(rb.constraints));
  body.updateInertiaTensor();
  b.appliedMass = mass;
  b.appliedKinematic = kinematic;
  b.appliedConstraints = rb.constraints;

  if (b.participating && !b.inWorld) AddBodyToWorld(b);
  if (!kinematic) body.activate(true);
}

void PhysicsWorld::Impl::AddBodyToWorld(BodyRecord& b) {
  int group = b.solids.empty() ? 0 : b.component->isKinematic ? kGroupKinematic : kGroupDynamic;
  world_->addRigidBody(b.body.get(), group, MaskOf(group));
  // Gravity is applied with the other pushes before each step.
  b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
  QueueAabb(*b.body);
  triggersPlaced_ = false;
}

void PhysicsWorld::Impl::RemoveBodyFromWorld(BodyRecord& b) {
  if (!b.inWorld) return;
  world_->removeRigidBody(b.body.get());
  b.inWorld = false;
}

void PhysicsWorld::Impl::UpdateBodyTriggerPoses() {
  for (BodyRecord* b : triggerCarriers_) {
    if (!b->inWorld) continue;
    const btTransform& bodyPose = b->body->getWorldTransform();
    // Queries ask many times a step, and most carriers have not moved since the last time.
    if (b->triggersPlacedFrom && *b->triggersPlacedFrom == bodyPose) continue;
    for (ColliderRecord* c : b->triggers) {
      btTransform t = bodyPose * c->localToBody;
      if (!(t == c->object->getWorldTransform())) {
        c->object->setWorldTransform(t);
        QueueAabb(*c->object);
      }
    }
    b->triggersPlacedFrom = bodyPose;
  }
  triggersPlaced_ = true;
}

// ---- Colliders --------------------------------------------------------------------------------

void PhysicsWorld::Impl::ResolveOwner(ColliderRecord& c) {
  const SceneObject& own = c.component->Object();
  bool chainSame = c.ownerVersion == bodiesVersion_;
  const uint64_t hierarchy = own.GetScene().HierarchyVersion();
  // No object has changed parents since the chain was last looked at: it is the same.
  if (chainSame && c.hierarchyVersion == hierarchy) return;
  c.hierarchyVersion = hierarchy;
  if (chainSame) {
    const SceneObject* o = &own;
    for (const SceneObject* expected : c.ancestors) {
      o = o->Parent();
      if (o != expected) {
        chainSame = false;
        break;
      }
    }
    chainSame = chainSame && o->Parent() == nullptr;
  }
  if (chainSame) return;

  c.ancestors.clear();
  for (const SceneObject* o = own.Parent(); o; o = o->Parent()) c.ancestors.push_back(o);
  c.ownerVersion = bodiesVersion_;
  c.owner = nullptr;
  c.ownerPending = false;
  if (RigidBody* rb = own.GetComponentInParent<RigidBody>()) {
    c.owner = bodies_.Get(rb->physicsId_);
    c.ownerPending = c.owner == nullptr;
  }
}

Pose PhysicsWorld::Impl::LocalToBody(const ColliderRecord& c, const BodyRecord& b,
                                     const ColliderShape& shape, Vec3 scale) const {
  const Collider& col = *c.component;
  const SceneObject* bodyObject = &b.component->Object();
  Vec3 p = shape.kind == ColliderShape::Kind::Mesh ? Vec3(0) : shape.center;
  // On the body's own object: only the centre, stretched by the object's scale.
  if (&col.Object() == bodyObject) return {p * scale, IdentityRotation()};
  Quat q = IdentityRotation();
  for (const SceneObject* o = &col.Object(); o && o != bodyObject; o = o->Parent()) {
    const Transform& t = o->transform;
    p = t.LocalPosition() + t.LocalRotation() * (t.LocalScale() * p);
    q = t.LocalRotation() * q;
  }
  // The body's pose has no scale: its object's scale stretches the offsets under it.
  p *= bodyObject->transform.LossyScale();
  return {p, q};
}

void PhysicsWorld::Impl::SetLocalPose(ColliderRecord& c, const Pose& local) {
  c.localPose = local;
  c.localToBody = ToBt(local);
  if (c.placement == Placement::BodyTrigger) {
    c.placedOn->triggersPlacedFrom.reset();
    triggersPlaced_ = false;
  }
}

// Both inline: the step's pass asks them of every collider, and most are at rest.
inline bool PhysicsWorld::Impl::Unchanged(const ColliderRecord& c, bool mayHaveMoved) const {
  const Collider& col = *c.component;
  const Scene& scene = *c.scene;
  // Nothing that the scene tells of has changed since this collider was last synced (switches,
  // activity, parents, bodies, its pose): only its shape fields and material can have. A pose
  // the transform has not told of a change to is the one last synced, so a scene of blocks at
  // rest is checked without reading the objects themselves.
  const ColliderRecord::SyncedVersions& last = c.synced;
  return last.activity == scene.ActivityVersion() && last.switches == switches_ &&
         last.bodies == bodiesVersion_ && last.hierarchy == scene.HierarchyVersion() &&
         (!mayHaveMoved || last.world == col.Object().transform.WorldVersion()) &&
         col.HasShape(c.appliedShape) && col.material == c.appliedMaterial;
}

inline void PhysicsWorld::Impl::SyncCollider(ColliderRecord& c, bool mayHaveMoved) {
  if (!Unchanged(c, mayHaveMoved)) Resync(c);
}

void PhysicsWorld::Impl::Resync(ColliderRecord& c) {
  Collider& col = *c.component;
  const Scene& scene = *c.scene;
  SceneObject& object = col.Object();
  ResolveOwner(c);

  bool active = col.enabled && ObjectAlive(col) && !c.ownerPending;
  BodyRecord* owner = c.owner;
  if (owner && !owner->participating) active = false;
  ColliderShape shape = col.Shape();
  if (active && owner && shape.kind == ColliderShape::Kind::Mesh) {
    if (!c.warnedMeshOnBody) {
      Log::Warning(
          "MeshCollider under a rigid body takes no part in physics: give moving objects box, "
          "sphere or capsule colliders",
          col.ContextPath());
      c.warnedMeshOnBody = true;
    }
    active = false;
  }
  Vec3 scale = object.transform.LossyScale();
  bool shapeChanged = !c.shape || shape != c.appliedShape || scale != c.appliedScale;
  if (active && shapeChanged) {
    Detach(c);
    c.shapeValid = BuildShape(c, shape, scale);
  }
  if (active && !c.shapeValid) active = false;

  Placement wanted = !active ? Placement::None
                     : owner ? (col.isTrigger ? Placement::BodyTrigger : Placement::BodySolid)
                             : Placement::Standalone;
  if (wanted != c.placement || owner != c.placedOn || col.isTrigger != c.placedTrigger) {
    Detach(c);
    if (wanted != Placement::None) Attach(c, wanted, owner);
  } else if (wanted == Placement::Standalone) {
    PlaceStandalone(c, shape);
  } else if ((wanted == Placement::BodySolid || wanted == Placement::BodyTrigger) &&
             object.transform.WorldVersion() != c.poseVersion) {
    // Its place on the body follows from the transforms between them, as long as the shape
    // and the body stay: none of them has changed unless its own world pose may have.
    c.poseVersion = object.transform.WorldVersion();
    Pose local = LocalToBody(c, *owner, shape, scale);
    if (!SamePose(c.localPose, local.position, local.rotation)) {
      SetLocalPose(c, local);
      if (wanted == Placement::BodySolid) {
        if (owner->usesCompound && !owner->shapeDirty) {
          static_cast<btCompoundShape*>(owner->ownShape.get())
              ->updateChildTransform(c.childIndex, c.localToBody);
          QueueAabb(*owner->body);
        } else {
          owner->shapeDirty = true;
        }
      }
    }
  }
  if (col.material != c.appliedMaterial) ApplyMaterial(c);
  c.synced = {scene.ActivityVersion(), switches_, bodiesVersion_, scene.HierarchyVersion(),
              object.transform.WorldVersion()};
}

bool PhysicsWorld::Impl::BuildShape(ColliderRecord& c, const ColliderShape& shape, Vec3 scale) {
  c.appliedShape = shape;
  c.appliedScale = scale;
  c.scaled = ScaleShape(shape, scale);
  // A body may still point at the old shape until the pass reconfigures it.
  if (c.shape) retiredShapes_.push_back(std::move(c.shape));
  const ScaledShape& s = c.scaled;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      if (smallest < 2 * kBoxMargin) box->setMargin(smallest * 0.5f);
      c.shape = std::move(box);
      break;
    }
    case ColliderShape::Kind::Sphere:
      c.shape = std::make_unique<btSphereShape>(s.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      float segment = 2 * s.halfSegment;
      if (s.axis == 0) {
        c.shape = std::make_unique<btCapsuleShapeX>(s.radius, segment);
      } else if (s.axis == 2) {
        c.shape = std::make_unique<btCapsuleShapeZ>(s.radius, segment);
      } else {
        c.shape = std::make_unique<btCapsuleShape>(s.radius, segment);
      }
      break;
    }
    case ColliderShape::Kind::Mesh: {
      const std::vector<Vec3>& vertices = *shape.vertices;
      const std::vector<int>& triangles = *shape.triangles;
      if (triangles.empty()) return false;
      bool whole = triangles.size() % 3 == 0 &&
                   std::all_of(triangles.begin(), triangles.end(), [&](int i) {
                     return i >= 0 && std::size_t(i) < vertices.size();
                   });
      if (!whole) {
        if (!c.warnedBadMesh) {
          Log::Warning(
              "MeshCollider triangles are not whole triangles of its vertices: it takes no part "
              "in physics",
              c.component->ContextPath());
          c.warnedBadMesh = true;
        }
        return false;
      }
      c.meshData.reset();
      c.meshVertices.clear();
      for (Vec3 v : vertices) {
        Vec3 scaled = v * scale;
        c.meshVertices.insert(c.meshVertices.end(), {scaled.x, scaled.y, scaled.z});
      }
      c.meshIndices = triangles;
      c.meshData = std::make_unique<btTriangleIndexVertexArray>(
          int(triangles.size() / 3), c.meshIndices.data(), int(3 * sizeof(int)),
          int(vertices.size()), c.meshVertices.data(), int(3 * sizeof(btScalar)));
      c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true, true);
      break;
    }
  }
  c.shape->setUserPointer(&c);
  return true;
}

void PhysicsWorld::Impl::ApplyMaterial(ColliderRecord& c) {
  c.appliedMaterial = c.component->material;
  const PhysicsMaterial& m = c.component->GetMaterial();
  c.friction = m.dynamicFriction;
  c.bounciness = m.bounciness;
  c.frictionCombine = m.frictionCombine;
  c.bounceCombine = m.bounceCombine;
}

void PhysicsWorld::Impl::Attach(ColliderRecord& c, Placement placement, BodyRecord* owner) {
  c.placement = placement;
  c.placedOn = owner;
  c.placedTrigger = c.component->isTrigger;
  if (placement == Placement::BodySolid) {
    SetLocalPose(c, LocalToBody(c, *owner, c.appliedShape, c.appliedScale));
    owner->solids.push_back(&c);
    owner->shapeDirty = true;
    return;
  }
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape.get());
  object->setUserPointer(&c);
  object->setUserIndex(kColliderTag);
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (c.component->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  int group;
  if (placement == Placement::Standalone) {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    group = c.component->isTrigger ? kGroupStaticTrigger : kGroupStatic;
    c.placedFrame = ColliderFrame(c.component->GetTransform(), c.appliedShape);
    object->setWorldTransform(ToBt(c.placedFrame));
  } else {
    // A trigger riding on a body: moved to the body's pose before every step.
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    group = kGroupBodyTrigger;
    SetLocalPose(c, LocalToBody(c, *owner, c.appliedShape, c.appliedScale));
    object->setWorldTransform(owner->body->getWorldTransform() * c.localToBody);
    object->forceActivationState(DISABLE_DEACTIVATION);
    // Not against its own body, nor the body's other triggers.
    object->setIgnoreCollisionCheck(owner->body.get(), true);
    for (ColliderRecord* sibling : owner->triggers) {
      object->setIgnoreCollisionCheck(sibling->object.get(), true);
      sibling->object->setIgnoreCollisionCheck(object.get(), true);
    }
    if (owner->triggers.empty()) triggerCarriers_.push_back(owner);
    owner->triggers.push_back(&c);
  }
  object->setCollisionFlags(flags);
  // Static scenery rests: a body asleep on it then costs nothing until it wakes. Trigger
  // volumes stay awake, so that bodies asleep inside them are still seen there.
  if (group == kGroupStatic) object->setActivationState(ISLAND_SLEEPING);
  world_->addCollisionObject(object.get(), group, MaskOf(group));
  QueueAabb(*object);
  c.object = std::move(object);
}

void PhysicsWorld::Impl::Detach(ColliderRecord& c) {
  if (c.placement == Placement::None) return;
  WakePartners(c);
  BodyRecord* owner = c.placedOn;
  if (c.placement == Placement::BodySolid) {
    std::erase(owner->solids, &c);
    owner->shapeDirty = true;
  } else {
    if (c.placement == Placement::BodyTrigger) {
      std::erase(owner->triggers, &c);
      if (owner->triggers.empty()) std::erase(triggerCarriers_, owner);
      for (ColliderRecord* sibling : owner->triggers) {
        sibling->object->setIgnoreCollisionCheck(c.object.get(), false);
      }
    }
    world_->removeCollisionObject(c.object.get());
    std::erase(aabbQueue_, c.object.get());
    c.object.reset();
  }
  c.placement = Placement::None;
  c.placedOn = nullptr;
  c.childIndex = -1;
  c.poseVersion = kUnknownVersion;
}

void PhysicsWorld::Impl::WakePartners(const ColliderRecord& c) {
  for (const PairState& p : pairs_.Pairs()) {
    if (p.a != c.id && p.b != c.id) continue;
    ColliderRecord* other = colliders_.Get(p.a == c.id ? p.b : p.a);
    if (other && other->placedOn && other->placedOn->inWorld) other->placedOn->body->activate(true);
  }
}

// ---- Joints -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::SyncJoint(JointRecord& j) {
  FixedJoint& joint = *j.component;
  if (joint.broken_) return;
  BodyRecord* own = nullptr;
  if (ObjectAlive(joint)) {
    if (RigidBody* rb = joint.Object().GetComponent<RigidBody>()) own = bodies_.Get(rb->physicsId_);
  }
  if (own && !own->inWorld) own = nullptr;
  // A connected body that is gone, switched off or being destroyed leaves the joint holding to
  // the world where it is.
  RigidBody* target = joint.connectedBody.Get();
  BodyRecord* other = target ? bodies_.Get(target->physicsId_) : nullptr;
  if (other && !other->inWorld) other = nullptr;
  if (j.constraint && (!own || own != j.own || other != j.other ||
                       joint.connectedBody.Id() != j.connectedHandle)) {
    RemoveConstraint(j);
  }
  if (j.constraint || !own || own == other) return;

  // Held where the two are now: the frame of the own body's origin, seen from the other.
  btRigidBody& a = *own->body;
  btRigidBody& b = other ? *other->body : btTypedConstraint::getFixedBody();
  btTransform inB = b.getWorldTransform().inverse() * a.getWorldTransform();
  j.constraint = std::make_unique<btFixedConstraint>(a, b, btTransform::getIdentity(), inB);
  j.constraint->setJointFeedback(&j.feedback);
  j.constraint->enableFeedback(true);
  world_->addConstraint(j.constraint.get(), true);
  j.own = own;
  j.other = other;
  j.connectedHandle = joint.connectedBody.Id();
}

void PhysicsWorld::Impl::RemoveConstraint(JointRecord& j) {
  if (!j.constraint) return;
  world_->removeConstraint(j.constraint.get());
  j.constraint.reset();
  j.own = j.other = nullptr;
  if (j.component) {
    j.component->force_ = Vec3(0);
    j.component->torque_ = Vec3(0);
  }
}

}  // namespace ct
