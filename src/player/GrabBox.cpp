/*
 * Relays each collider that stays in the box to the Throwing found at creation, which decides
 * alone whether to take it; without one the report is dropped.
 */
#include "player/GrabBox.h"

#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "player/Throwing.h"

namespace ct {

void GrabBox::Describe(ComponentTypeBuilder<GrabBox>& t) {
  t.Name("GrabBox");
  t.Requires<RigidBody>();
}

void GrabBox::OnCreate() {
  if (RigidBody* body = Object().GetComponent<RigidBody>()) {
    body->isKinematic = true;
    body->useGravity = false;
  }
  SceneObject* parent = Object().Parent();
  throwing_ = parent ? parent->GetComponentInParent<Throwing>() : nullptr;
}

void GrabBox::OnTriggerStay(Collider& other) {
  if (Throwing* t = throwing_.Get()) t->OnTriggerStay(other);
}

}  // namespace ct
