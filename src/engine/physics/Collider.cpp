/*
 * Ties a collider to its engine's physics world and answers where it is from its transform as it
 * stands. OnCreate stores the id that OnRemove later hands back, and OnFlagSwitched uses that id
 * to tell whether the collider is registered.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/Engine.h"
#include "engine/scene/SceneObject.h"

namespace ct {

SceneObject& Collision::Object() const { return collider->Object(); }

Transform& Collision::GetTransform() const {
  return rigidBody ? rigidBody->GetTransform() : collider->GetTransform();
}

const PhysicsMaterial& Collider::GetMaterial() const {
  return material ? *material : DefaultPhysicsMaterial();
}

Bounds Collider::WorldBounds() const {
  const Transform& t = GetTransform();
  ColliderShape shape = Shape();
  if (shape.kind != ColliderShape::Kind::Mesh) {
    return ConvexBounds(ScaleShape(shape, t.LossyScale()), ColliderFrame(t, shape));
  }
  // Without a vertex the loop would leave `lo` above `hi`, an inverted box; a zero-size box at the
  // object's position is returned instead.
  if (shape.vertices->empty()) return {t.Position(), Vec3(0)};
  Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (Vec3 v : *shape.vertices) {
    Vec3 w = t.TransformPoint(v);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return Bounds::FromMinMax(lo, hi);
}

RigidBody* Collider::AttachedRigidBody() const { return Object().GetComponentInParent<RigidBody>(); }

void Collider::OnCreate() {
  physicsId_ = PhysicsWorld::Of(GetEngine()).Internal().AddCollider(*this);
}

void Collider::OnFlagSwitched() {
  // The id is null before OnCreate and after OnRemove, and a switch made then has no world to
  // tell.
  if (!physicsId_.IsNull()) PhysicsWorld::Of(GetEngine()).Internal().NoteSwitched();
}

void Collider::OnRemove() {
  PhysicsWorld::Of(GetEngine()).Internal().RemoveCollider(physicsId_);
  physicsId_ = {};
}

}  // namespace ct
