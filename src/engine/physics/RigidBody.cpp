/*
 * Connects the component's fields and calls to the Bullet body that the physics world keeps for
 * it. OnCreate registers the component and stores a slot id, and OnRemove gives that id up. The
 * velocity, move, pose and sleep methods look the record up by this id on each call and hold no
 * pointer to it between calls. When the lookup finds nothing, velocities read as zero, writes are
 * dropped and poses come from the transform.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Engine.h"

namespace ct {

void RigidBody::Describe(ComponentTypeBuilder<RigidBody>& t) {
  t.Name("RigidBody");
  // Up to a thousand tonnes: heavier than anything a level holds, light enough for the solver.
  t.Field("mass", &RigidBody::mass, FieldRange{0, 1e6});
  t.Field("drag", &RigidBody::drag, FieldRange{0, 1e6});
  t.Field("angularDrag", &RigidBody::angularDrag, FieldRange{0, 1e6});
  t.Field("useGravity", &RigidBody::useGravity);
  t.Field("isKinematic", &RigidBody::isKinematic);
  t.Field("interpolation", &RigidBody::interpolation);
  t.Field("constraints", &RigidBody::constraints);
}

// Falls back to the engine's lookup until OnCreate has set `world_`, so the methods below also
// work on a body that was not yet added.
PhysicsWorld& RigidBody::World() const { return world_ ? *world_ : PhysicsWorld::Of(GetEngine()); }

namespace {
PhysicsWorld::Impl& WorldOf(const RigidBody& body) { return body.World().Internal(); }
}  // namespace

void RigidBody::OnCreate() {
  world_ = &PhysicsWorld::Of(GetEngine());
  physicsId_ = world_->Internal().AddBody(*this);
}

void RigidBody::OnRemove() {
  WorldOf(*this).RemoveBody(physicsId_);
  // A cleared id keeps later calls from reaching the removed record; `world_` stays set.
  physicsId_ = {};
}

Vec3 RigidBody::Velocity() const {
  BodyRecord* b = WorldOf(*this).Body(physicsId_);
  return b ? FromBt(b->body->getLinearVelocity()) : Vec3(0);
}

void RigidBody::SetVelocity(Vec3 worldVelocity) {
  PhysicsWorld::Impl& world = WorldOf(*this);
  if (BodyRecord* b = world.Body(physicsId_)) {
    b->body->setLinearVelocity(ToBt(worldVelocity));
    // Bullet does not integrate a sleeping body, so without this the new velocity would move
    // nothing until something else woke it.
    world.WakeUp(*b);
  }
}

Vec3 RigidBody::AngularVelocity() const {
  BodyRecord* b = WorldOf(*this).Body(physicsId_);
  return b ? FromBt(b->body->getAngularVelocity()) : Vec3(0);
}

void RigidBody::SetAngularVelocity(Vec3 worldRadiansPerSecond) {
  PhysicsWorld::Impl& world = WorldOf(*this);
  if (BodyRecord* b = world.Body(physicsId_)) {
    b->body->setAngularVelocity(ToBt(worldRadiansPerSecond));
    world.WakeUp(*b);
  }
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  WorldOf(*this).AddPush(physicsId_, force, mode, false);
}

void RigidBody::AddRelativeForce(Vec3 localForce, ForceMode mode) {
  // The vector is turned once, here: with the body a quarter turn about z, local (1, 0, 0) is
  // pushed as world (0, 1, 0), even if the body turns before the step.
  AddForce(CurrentPose().rotation * localForce, mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  WorldOf(*this).AddPush(physicsId_, torque, mode, true);
}

void RigidBody::AddRelativeTorque(Vec3 localTorque, ForceMode mode) {
  AddTorque(CurrentPose().rotation * localTorque, mode);
}

void RigidBody::MovePosition(Vec3 worldPosition) {
  if (BodyRecord* b = WorldOf(*this).Body(physicsId_)) b->movePosition = worldPosition;
}

void RigidBody::MoveRotation(Quat worldRotation) {
  if (BodyRecord* b = WorldOf(*this).Body(physicsId_)) b->moveRotation = worldRotation;
}

Pose RigidBody::CurrentPose() const {
  PhysicsWorld::Impl& world = WorldOf(*this);
  if (BodyRecord* b = world.Body(physicsId_)) return world.CurrentPose(*b);
  return {GetTransform().Position(), GetTransform().Rotation()};
}

Pose RigidBody::DrawnPose(float stepFraction) const {
  PhysicsWorld::Impl& world = WorldOf(*this);
  if (BodyRecord* b = world.Body(physicsId_)) return world.DrawnPose(*b, stepFraction);
  return {GetTransform().Position(), GetTransform().Rotation()};
}

bool RigidBody::IsSleeping() const {
  BodyRecord* b = WorldOf(*this).Body(physicsId_);
  // A body that Bullet has only marked as wanting to sleep still counts as awake.
  return b && b->body->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
  PhysicsWorld::Impl& world = WorldOf(*this);
  if (BodyRecord* b = world.Body(physicsId_)) world.WakeUp(*b);
}

}  // namespace ct
