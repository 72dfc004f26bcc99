/*
 * Stores a local pose and works out the world pose from it on demand. Reading the world pose fills
 * the stored copy, the parent's included, while the setters change the local pose and then mark
 * the stored copy unknown down the tree. World setters first convert into the parent's space, so
 * they too end in the local pose. Point, vector and matrix conversions skip the stored copy and
 * walk up the parents each time.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"

namespace ct {

Vec3 Transform::LocalEulerAngles() const { return RotationToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(Vec3 degrees) {
  Quat r = EulerToRotation(degrees);
  if (r == localRotation_) return;
  localRotation_ = r;
  WorldChanged();
}

Transform* Transform::Parent() const {
  SceneObject* p = owner_.Parent();
  return p ? &p->transform : nullptr;
}

void Transform::WorkOutWorld() const {
  // The parent's pose first: the world pose is known only where the parent's is.
  const Transform* p = Parent();
  if (p) {
    // Rotation() and LossyScale() below make the parent's pose known as well. WorldChanged relies
    // on this: it stops at an unknown transform because nothing under it can be known.
    worldPosition_ = p->TransformPoint(localPosition_);
    worldRotation_ = p->Rotation() * localRotation_;
    worldScale_ = p->LossyScale() * localScale_;
  } else {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldKnown_ = true;
}

void Transform::WorldChanged() {
  // Not known since the last change: nor is anything below, and the watchers were told.
  if (!worldKnown_) return;
  // Cleared before the watcher is told, so a watcher that reads the pose gets the new one.
  worldKnown_ = false;
  // Rises once per change after a read: if version 4 was read, two moves in a row without a read
  // between them give 5.
  ++worldVersion_;
  if (watcher_) watcher_->OnTransformChanged(*this);
  for (const auto& child : owner_.Children()) child->transform.WorldChanged();
}

Vec3 Transform::EulerAngles() const { return RotationToEuler(Rotation()); }

void Transform::SetPosition(Vec3 world) {
  const Transform* p = Parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quat world) {
  const Transform* p = Parent();
  // World rotation is parent * local, so the parent's inverse goes on the left. Normalizing keeps
  // rounding errors from building up over repeated turns.
  Quat r = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
  if (r == localRotation_) return;
  localRotation_ = r;
  WorldChanged();
}

void Transform::SetEulerAngles(Vec3 degrees) { SetRotation(EulerToRotation(degrees)); }

void Transform::SetPositionAndRotation(Vec3 world, Quat worldRotation) {
  SetPosition(world);
  SetRotation(worldRotation);
}

// Scale, then rotation, then position. With position (1,0,0), no rotation and scale 2, the local
// point (3,0,0) becomes 1 + 2 * 3 = 7 on x in the parent's space.
Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* p = Parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse, outermost parent first: in a root with position 1 and scale 2
// on x, 7 gives (7 - 1) / 2 = 3.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = Parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale axis has no inverse; leave that coordinate at 0.
  Vec3 s = localScale_;
  return {s.x != 0 ? unrotated.x / s.x : 0, s.y != 0 ? unrotated.y / s.y : 0,
          s.z != 0 ? unrotated.z / s.z : 0};
}

Vec3 Transform::TransformVector(Vec3 local) const {
  Vec3 inParent = localRotation_ * (localScale_ * local);
  const Transform* p = Parent();
  return p ? p->TransformVector(inParent) : inParent;
}

void Transform::Translate(Vec3 delta, Space space) {
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vec3 eulerDegrees, Space space) {
  Quat turn = EulerToRotation(eulerDegrees);
  if (space == Space::Self) {
    // On the right the turn is about the object's own axes; on the left, as below, about the
    // world's.
    SetLocalRotation(localRotation_ * turn);
  } else {
    SetRotation(turn * Rotation());
  }
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 dir = worldPoint - Position();
  // No heading towards a point we stand on: keep the current rotation.
  if (glm::length(dir) < kMinDirectionLength) return;
  SetRotation(LookRotation(dir, up));
}

Mat4 Transform::LocalToWorldMatrix() const {
  Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
               glm::scale(Mat4(1), localScale_);
  const Transform* p = Parent();
  return p ? p->LocalToWorldMatrix() * local : local;
}

std::size_t Transform::ChildCount() const { return owner_.Children().size(); }

Transform* Transform::GetChild(std::size_t index) const {
  const auto& c = owner_.Children();
  return index < c.size() ? &c[index]->transform : nullptr;
}

// An empty path gives this transform itself. The first child with a matching name is taken and
// there is no going back: if two children share a name, only the first one's subtree is searched.
Transform* Transform::Find(std::string_view path) const {
  const SceneObject* at = &owner_;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    // Without a slash this takes the whole rest. "a/b" gives "a" here and leaves "b" for the next
    // round.
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (const auto& child : at->Children()) {
      if (child->name == part) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return &const_cast<SceneObject*>(at)->transform;
}

void Transform::DetachChildren() {
  while (!owner_.Children().empty()) owner_.Children().front()->SetParent(nullptr);
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  owner_.SetParent(parent ? &parent->Object() : nullptr, keepWorldPose);
}

}  // namespace ct
