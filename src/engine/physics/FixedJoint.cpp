/*
 * Enters the joint in its engine's physics world on creation and takes it out by the stored id.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Engine.h"

namespace ct {

void FixedJoint::OnCreate() {
  physicsId_ = PhysicsWorld::Of(GetEngine()).Internal().AddJoint(*this);
}

void FixedJoint::OnRemove() {
  PhysicsWorld::Of(GetEngine()).Internal().RemoveJoint(physicsId_);
  physicsId_ = {};
}

}  // namespace ct
