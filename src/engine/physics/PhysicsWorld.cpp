// The physics world: its construction, one step, and the rigid body operations.
//
// Sections: construction, the system hooks, one step, rigid body operations, registration.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <chrono>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Engine.h"

namespace ct {

bool OnContactAdded(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int partId0,
                    int index0, const btCollisionObjectWrapper* w1, int partId1, int index1);

// ---- Construction -----------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(const PhysicsSettings& s) : settings(s) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<PhysicsDispatcher>(config_.get());
  broadphase_ = std::make_unique<btDbvtBroadphase>();
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  world_ = std::make_unique<SceneryBoundsWorld>(dispatcher_.get(), broadphase_.get(),
                                                solver_.get(), config_.get());
  // Gravity, drag and the pushes of game code are applied by PrepareBodies.
  world_->setGravity(btVector3(0, 0, 0));
  world_->getSolverInfo().m_numIterations = std::max(1, s.solverIterations);
  // Combines the surfaces of each new contact point by our rules (PhysicsReports.cpp).
  gContactAddedCallback = &OnContactAdded;
  ownTypes_ = {&ComponentTypeOf<RigidBody>(),      &ComponentTypeOf<BoxCollider>(),
               &ComponentTypeOf<SphereCollider>(), &ComponentTypeOf<CapsuleCollider>(),
               &ComponentTypeOf<MeshCollider>(),   &ComponentTypeOf<FixedJoint>()};
}

PhysicsWorld::Impl::~Impl() { Clear(); }

PhysicsWorld::PhysicsWorld(PhysicsSettings settings)
    : impl_(std::make_unique<Impl>(settings)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* world = engine.GetSystem<PhysicsWorld>()) return *world;
  return engine.AddSystem(std::make_unique<PhysicsWorld>());
}

Vec3 PhysicsWorld::Gravity() const { return impl_->settings.gravity; }
void PhysicsWorld::SetGravity(Vec3 gravity) { impl_->settings.gravity = gravity; }

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask layers) {
  std::vector<RaycastHit> hits = impl_->Ray(origin, direction, maxDistance, layers, true);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask layers) {
  return impl_->Ray(origin, direction, maxDistance, layers, false);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask layers) {
  return impl_->Overlap(center, radius, layers);
}

// ---- The system hooks -------------------------------------------------------------------------

const PhysicsCounters& PhysicsWorld::Counters() const { return impl_->counters; }

void PhysicsWorld::OnSimulate(float stepSeconds) { impl_->Step(stepSeconds); }
void PhysicsWorld::OnAfterSimulate() { impl_->DeliverReports(); }
void PhysicsWorld::OnBeforeRemoval() { impl_->ReportDestroyedPairs(); }
void PhysicsWorld::OnSceneUnloading(Scene&) { impl_->Clear(); }

// ---- One step ---------------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
  ++stepIndex_;
  lastStep_ = dt;
  // The step moves the bodies.
  triggersPlaced_ = false;
  Sync();
  PrepareBodies(dt);
  UpdateBodyTriggerPoses();
  // Exactly one step of dt: no sub-steps, no interpolation inside Bullet.
  auto begin = std::chrono::steady_clock::now();
  world_->stepSimulation(dt, 0, dt);
  counters.simulationSeconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  ++counters.steps;
  StopFastBodiesAtFirstTouch(dt);
  WriteBack();
  CheckJoints();
  GatherReports();
}

void PhysicsWorld::Impl::FindTouchesAfterStep() {
  // The simulation looks for contacts before it moves the bodies, so a pair that meets during
  // this step would first show in the next one, carrying that step's velocity. Looking again at
  // the poses the step ended with reports the touch in the step it begins, with the velocity
  // the bodies met with (the solver has not answered it yet).
  UpdateBodyTriggerPoses();
  auto begin = std::chrono::steady_clock::now();
  world_->performDiscreteCollisionDetection();
  counters.simulationSeconds +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  aabbQueue_.clear();
}

void PhysicsWorld::Impl::PrepareBodies(float dt) {
  const Vec3 gravity = settings.gravity;
  bodies_.ForEach([&](BodyRecord& b) {
    if (!b.inWorld) return;
    btRigidBody& body = *b.body;
    const RigidBody& rb = *b.component;
    if (rb.isKinematic) {
      // Bullet reads the move as velocity: (new pose − old pose) ÷ step.
      btTransform from = body.getWorldTransform();
      btTransform to = from;
      if (b.movePosition) to.setOrigin(ToBt(*b.movePosition));
      if (b.moveRotation) to.setRotation(ToBt(glm::normalize(*b.moveRotation)));
      body.setWorldTransform(to);
      b.preSolveVelocity = FromBt(to.getOrigin() - from.getOrigin()) / dt;
    } else {
      if (b.movePosition || b.moveRotation) {
        btTransform to = body.getWorldTransform();
        if (b.movePosition) to.setOrigin(ToBt(*b.movePosition));
        if (b.moveRotation) to.setRotation(ToBt(glm::normalize(*b.moveRotation)));
        body.setWorldTransform(to);
        body.setInterpolationWorldTransform(to);
        body.updateInertiaTensor();
        body.activate(true);
      }
      bool pushed = b.pushAdded &&
                    (b.force != Vec3(0) || b.impulse != Vec3(0) || b.acceleration != Vec3(0) ||
                     b.velocityChange != Vec3(0) || b.torque != Vec3(0) ||
                     b.angularImpulse != Vec3(0) || b.angularAcceleration != Vec3(0) ||
                     b.angularVelocityChange != Vec3(0));
      if (pushed) body.activate(true);
      if (body.isActive()) {
        float invMass = body.getInvMass();
        Vec3 v = FromBt(body.getLinearVelocity());
        if (rb.useGravity) v += gravity * dt;
        v += (b.force * dt + b.impulse) * invMass + b.acceleration * dt + b.velocityChange;
        v /= 1 + std::max(rb.drag, 0.0f) * dt;
        v *= FromBt(body.getLinearFactor());

        Vec3 w = FromBt(body.getAngularVelocity());
        w += FromBt(body.getInvInertiaTensorWorld() * ToBt(b.torque * dt + b.angularImpulse)) +
             b.angularAcceleration * dt + b.angularVelocityChange;
        w /= 1 + std::max(rb.angularDrag, 0.0f) * dt;
        w *= FromBt(body.getAngularFactor());

        body.setLinearVelocity(ToBt(v));
        body.setAngularVelocity(ToBt(w));
        b.preSolveVelocity = v;
      } else {
        b.preSolveVelocity = Vec3(0);
      }
    }
    if (b.pushAdded) {
      b.force = b.impulse = b.acceleration = b.velocityChange = Vec3(0);
      b.torque = b.angularImpulse = b.angularAcceleration = b.angularVelocityChange = Vec3(0);
      b.pushAdded = false;
    }
    b.movePosition.reset();
    b.moveRotation.reset();
    b.stepStart = body.getWorldTransform();
  });
}

void PhysicsWorld::Impl::WriteBack() {
  bodies_.ForEach([&](BodyRecord& b) {
    if (!b.inWorld) return;
    if (!b.component->isKinematic && b.body->isActive()) ++counters.awakeBodySteps;
    b.previous = b.current;
    // A body at rest has not moved (one that has just been put to rest still moved this step).
    const btTransform& t = b.body->getWorldTransform();
    if (t == b.simulatedPose) return;
    b.simulatedPose = t;
    b.current = {FromBt(t.getOrigin()), glm::normalize(FromBt(t.getRotation()))};
    Transform& transform = b.component->GetTransform();
    // The body's own move needs no notice: its colliders keep their places on it. Those of
    // objects below it are noted as moved as ever.
    writingBack_ = &transform;
    transform.SetPositionAndRotation(b.current.position, b.current.rotation);
    writingBack_ = nullptr;
    // Read back what the transform holds, so a later comparison sees only game code's moves.
    b.writtenPosition = transform.Position();
    b.writtenRotation = transform.Rotation();
  });
}

void PhysicsWorld::Impl::CheckJoints() {
  joints_.ForEach([&](JointRecord& j) {
    if (!j.constraint) return;
    FixedJoint& joint = *j.component;
    joint.force_ = FromBt(j.feedback.m_appliedForceBodyA);
    joint.torque_ = FromBt(j.feedback.m_appliedTorqueBodyA);
    if (glm::length(joint.force_) <= joint.breakForce &&
        glm::length(joint.torque_) <= joint.breakTorque) {
      return;
    }
    RemoveConstraint(j);
    joint.broken_ = true;
    joint.GetScene().Destroy(joint);
  });
}

// ---- Rigid body operations --------------------------------------------------------------------

void PhysicsWorld::Impl::AddPush(SlotId id, Vec3 value, ForceMode mode, bool angular) {
  BodyRecord* b = bodies_.Get(id);
  if (!b) return;
  b->pushAdded = true;
  switch (mode) {
    case ForceMode::Force: (angular ? b->torque : b->force) += value; break;
    case ForceMode::Impulse: (angular ? b->angularImpulse : b->impulse) += value; break;
    case ForceMode::VelocityChange:
      (angular ? b->angularVelocityChange : b->velocityChange) += value;
      break;
    case ForceMode::Acceleration:
      (angular ? b->angularAcceleration : b->acceleration) += value;
      break;
  }
}

void PhysicsWorld::Impl::WakeUp(BodyRecord& b) {
  if (!b.component->isKinematic) b.body->activate(true);
}

Pose PhysicsWorld::Impl::CurrentPose(const BodyRecord& b) const {
  const Transform& t = b.component->GetTransform();
  Vec3 position = t.Position();
  Quat rotation = t.Rotation();
  if (position != b.writtenPosition || rotation != b.writtenRotation) return {position, rotation};
  return b.current;
}

Pose PhysicsWorld::Impl::DrawnPose(const BodyRecord& b, float fraction) const {
  Pose now = CurrentPose(b);
  const Transform& t = b.component->GetTransform();
  // Moved by game code since the last step: draw it where it is.
  if (t.Position() != b.writtenPosition || t.Rotation() != b.writtenRotation) return now;
  fraction = std::clamp(fraction, 0.0f, 1.0f);
  switch (b.component->interpolation) {
    case RigidBodyInterpolation::None: return now;
    case RigidBodyInterpolation::Interpolate:
      return {glm::mix(b.previous.position, now.position, fraction),
              glm::slerp(b.previous.rotation, now.rotation, fraction)};
    case RigidBodyInterpolation::Extrapolate: {
      float ahead = fraction * lastStep_;
      Vec3 w = FromBt(b.body->getAngularVelocity());
      float angle = glm::length(w) * ahead;
      Quat turn = angle > 0 ? glm::angleAxis(angle, glm::normalize(w)) : IdentityRotation();
      return {now.position + FromBt(b.body->getLinearVelocity()) * ahead,
              glm::normalize(turn * now.rotation)};
    }
  }
  return now;
}

// ---- Registration -----------------------------------------------------------------------------

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
  registry.Register<FixedJoint>();
}

}  // namespace ct
