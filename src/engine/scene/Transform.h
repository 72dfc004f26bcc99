#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the conversions
// between its local axes and the world's. The world pose is kept once worked out and worked out
// again only after a change to the object's or an ancestor's local pose or parent.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/FieldRange.h"

namespace ct {

class SceneObject;
class Transform;

/// Told when a transform's world pose may have changed (its own or an ancestor's local pose,
/// or its parent). Told once per change after the world pose was last read.
class TransformWatcher {
 public:
  virtual void OnTransformChanged(Transform& transform) = 0;

 protected:
  ~TransformWatcher() = default;
};

/// The sizes a scale entry may take in scene data, either sign (a negative one mirrors): a
/// zero scale would flatten the object and its colliders to nothing.
inline constexpr FieldRange kScaleRange{1e-4, 1e4, true};

/// Axes a move or turn is given in.
enum class Space { World = 0, Self = 1 };

/// The pose part of a scene object. Lives inside its object; reach the tree through it.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  /// The object this transform belongs to.
  SceneObject& Object() const { return owner_; }

  // Local pose, relative to the parent (the world for a root object).
  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  Vec3 LocalEulerAngles() const;
  void SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    WorldChanged();
  }
  /// Keeps a rotation that is already of unit length exactly as given; see UnitRotation.
  void SetLocalRotation(Quat r) {
    Quat kept = UnitRotation(r);
    if (kept == localRotation_) return;
    localRotation_ = kept;
    WorldChanged();
  }
  void SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    WorldChanged();
  }
  void SetLocalEulerAngles(Vec3 degrees);

  // World pose.
  Vec3 Position() const {
    if (!worldKnown_) WorkOutWorld();
    return worldPosition_;
  }
  Quat Rotation() const {
    if (!worldKnown_) WorkOutWorld();
    return worldRotation_;
  }
  Vec3 EulerAngles() const;
  /// Product of the scales up the chain, ignoring the skew a rotated parent can add.
  Vec3 LossyScale() const {
    if (!worldKnown_) WorkOutWorld();
    return worldScale_;
  }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  void SetEulerAngles(Vec3 degrees);
  void SetPositionAndRotation(Vec3 world, Quat worldRotation);

  /// Unit axes of this object in world space.
  Vec3 Forward() const { return Rotation() * kWorldForward; }
  Vec3 Right() const { return Rotation() * kWorldRight; }
  Vec3 Up() const { return Rotation() * kWorldUp; }

  /// Local point to world point (scale, rotation, position, then the parent's).
  Vec3 TransformPoint(Vec3 local) const;
  /// World point to local point.
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Local direction to world direction (rotation only; length kept).
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }
  /// World direction to local direction (rotation only; length kept).
  Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(Rotation()) * world; }
  /// Local vector to world vector, with scale.
  Vec3 TransformVector(Vec3 local) const;

  /// Moves by `delta`, given in world axes or in this object's own axes.
  void Translate(Vec3 delta, Space space = Space::Self);
  /// Turns by Euler angles in degrees, about world axes or this object's own axes.
  void Rotate(Vec3 eulerDegrees, Space space = Space::Self);
  /// Turns so that forward points at `worldPoint`, keeping `up` as up.
  void LookAt(Vec3 worldPoint, Vec3 up = kWorldUp);

  /// Local to world matrix.
  Mat4 LocalToWorldMatrix() const;

  // Tree, through the owning objects.
  Transform* Parent() const;
  std::size_t ChildCount() const;
  /// Child by index, or null when the index is outside the children.
  Transform* GetChild(std::size_t index) const;
  /// Descendant by a path of names separated by '/', or null.
  Transform* Find(std::string_view path) const;
  /// Moves under `parent` (null: to the scene root), keeping the world pose unless told not to.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  /// Makes every child a root object; each keeps its world pose.
  void DetachChildren();

  // Change tracking.
  /// Rises with every change that may move the world pose; equal numbers read at two times
  /// mean the same world pose.
  uint64_t WorldVersion() const {
    if (!worldKnown_) WorkOutWorld();
    return worldVersion_;
  }
  /// Who is told of changes (one at most; null: nobody). The watcher must outlive the object.
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  /// The object's parent changed: the world pose of it and everything below must be worked
  /// out again. The scene object calls this; game code moves through the setters.
  void WorldChanged();

 private:
  void WorkOutWorld() const;

  SceneObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  TransformWatcher* watcher_ = nullptr;
  // The world pose as last worked out. While it is not known, neither is any descendant's.
  mutable bool worldKnown_ = false;
  mutable Vec3 worldPosition_{0, 0, 0};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  uint64_t worldVersion_ = 0;
};

}  // namespace ct
