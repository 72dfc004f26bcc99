/*
 * Walks a scene's active objects and turns their live colliders into debug lines. DrawColliders
 * picks the colliders, DrawCollider chooses the colour and the matching wire shape, and DrawMesh
 * handles triangle lists. Nothing is kept between calls, so sizes and poses are read afresh on
 * each pass.
 */
#include "engine/devtools/ColliderOverlay.h"

#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/scene/Scene.h"

namespace ct {

namespace {

void DrawMesh(const Transform& transform, const ColliderShape& shape, Color color, DebugDraw& draw) {
  const std::vector<Vec3>& vertices = *shape.vertices;
  const std::vector<int>& triangles = *shape.triangles;
  auto at = [&](int i) { return transform.TransformPoint(vertices[std::size_t(i)]); };
  const int count = int(vertices.size());
  // Stops before an incomplete last triangle: 7 indices draw two triangles and the seventh is
  // ignored.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // A broken index is the mesh's problem, reported by the physics; it is skipped here.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    draw.Line(at(a), at(b), color);
    draw.Line(at(b), at(c), color);
    draw.Line(at(c), at(a), color);
  }
}

void DrawCollider(const Collider& collider, DebugDraw& draw) {
  const Transform& transform = collider.GetTransform();
  const ColliderShape shape = collider.Shape();
  const Color color = collider.isTrigger ? kDebugTrigger : kDebugSolid;
  // A mesh leaves early because its vertices go through the whole transform; the other kinds take
  // their size from ScaleShape and just position and rotation from the frame. A mesh shape without
  // vertices or triangles draws nothing.
  if (shape.kind == ColliderShape::Kind::Mesh) {
    if (shape.vertices && shape.triangles) DrawMesh(transform, shape, color, draw);
    return;
  }
  const ScaledShape s = ScaleShape(shape, transform.LossyScale());
  const Pose frame = ColliderFrame(transform, shape);
  switch (s.kind) {
    case ColliderShape::Kind::Box: draw.Box(frame.position, s.halfExtents, frame.rotation, color); break;
    case ColliderShape::Kind::Sphere: draw.Sphere(frame.position, s.radius, color); break;
    case ColliderShape::Kind::Capsule:
      draw.Capsule(frame.position, s.radius, s.halfSegment, s.axis, frame.rotation, color);
      break;
    case ColliderShape::Kind::Mesh: break;
  }
}

}  // namespace

void DrawColliders(const Scene& scene, DebugDraw& draw) {
  const Camera* camera = Camera::Main(scene);
  // Stays null without a main camera, and then the address comparison below skips no object.
  const SceneObject* eye = camera ? &camera->Object() : nullptr;
  scene.ForEachObject([&](SceneObject& o) {
    if (!o.ActiveInScene() || &o == eye) return;
    for (const auto& component : o.Components()) {
      // The cast picks out colliders of any derived class, so an object with several gets an
      // outline for each enabled one.
      const auto* collider = dynamic_cast<const Collider*>(component.get());
      if (collider && collider->enabled && !collider->IsDestroyed()) DrawCollider(*collider, draw);
    }
  });
}

}  // namespace ct
