// Ray casts and sphere overlaps. Bullet's broadphase finds the candidates; the exact tests are
// our own, so that distances are exact and a collider around the ray's origin is left out.

#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/scene/SceneObject.h"

namespace ct {

namespace {

// Rays longer than this are cut here: the broadphase needs an end point.
constexpr float kQueryReach = 1e5f;

// Rays up to this long, metres, find their candidates by their box rather than by the ray.
constexpr float kShortRay = 2.0f;

struct CandidateRay : btBroadphaseRayCallback {
  std::vector<const btCollisionObject*>* found = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

struct CandidateBox : btBroadphaseAabbCallback {
  std::vector<const btCollisionObject*>* found = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return true;
  }
};

// Nearest front-facing triangle of a mesh on a ray (mesh coordinates).
struct MeshRay : btTriangleCallback {
  LocalRay ray;
  bool hit = false;
  RayEntry best{};
  void processTriangle(btVector3* t, int, int) override {
    RayEntry e;
    if (RayTriangle(ray, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]), e) &&
        (!hit || e.distance < best.distance)) {
      best = e;
      hit = true;
    }
  }
};

// Whether any triangle of a mesh comes within a sphere (mesh coordinates).
struct MeshSphere : btTriangleCallback {
  Vec3 center{0};
  float radius = 0;
  bool touches = false;
  void processTriangle(btVector3* t, int, int) override {
    if (touches) return;
    Vec3 closest = ClosestPointOnTriangle(center, FromBt(t[0]), FromBt(t[1]), FromBt(t[2]));
    Vec3 d = center - closest;
    touches = glm::dot(d, d) <= radius * radius;
  }
};

bool OnLayers(const ColliderRecord& c, LayerMask layers) {
  int layer = c.component->Object().layer;
  return layer >= 0 && layer < 32 && (layers & LayerBit(layer)) != 0;
}

}  // namespace

btTransform PhysicsWorld::Impl::ColliderWorld(const ColliderRecord& c) const {
  if (c.placement == Placement::BodySolid) {
    return c.placedOn->body->getWorldTransform() * c.localToBody;
  }
  return c.object->getWorldTransform();
}

template <class Fn>
void PhysicsWorld::Impl::ForEachCollider(const btCollisionObject* object, Fn&& fn) const {
  if (object->getUserIndex() == kColliderTag) {
    fn(*static_cast<ColliderRecord*>(object->getUserPointer()));
  } else if (object->getUserIndex() == kBodyTag) {
    for (ColliderRecord* c : static_cast<const BodyRecord*>(object->getUserPointer())->solids) fn(*c);
  }
}

std::vector<RaycastHit> PhysicsWorld::Impl::Ray(Vec3 origin, Vec3 direction, float maxDistance,
                                                LayerMask layers, bool nearestOnly) {
  std::vector<RaycastHit> hits;
  float length = glm::length(direction);
  if (!(length >= kMinDirectionLength) || !(maxDistance > 0)) return hits;
  Vec3 dir = direction / length;
  float reach = std::min(maxDistance, kQueryReach);
  PrepareQueries();

  std::vector<const btCollisionObject*>& found = queryCandidates_;
  found.clear();
  const Vec3 rayEnd = origin + dir * reach;
  if (reach <= kShortRay) {
    // A short ray's box is small, so testing boxes against it passes few more than the ray's
    // own test would, and a box test is cheaper: a floor check is mostly this walk. What the
    // ray hits lies inside the hit collider's box and on the ray, so it is never left out.
    CandidateBox candidates;
    candidates.found = &found;
    broadphase_->aabbTest(ToBt(glm::min(origin, rayEnd)), ToBt(glm::max(origin, rayEnd)),
                          candidates);
  } else {
    CandidateRay candidates;
    candidates.found = &found;
    for (int i = 0; i < 3; ++i) {
      candidates.m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1.0f / dir[i];
      candidates.m_signs[i] = candidates.m_rayDirectionInverse[i] < 0;
    }
    candidates.m_lambda_max = reach;
    broadphase_->rayTest(ToBt(origin), ToBt(rayEnd), candidates);
  }

  std::vector<std::pair<uint32_t, RaycastHit>>& bySerial = rayHits_;
  bySerial.clear();
  for (const btCollisionObject* object : found) {
    ForEachCollider(object, [&](ColliderRecord& c) {
      if (!OnLayers(c, layers)) return;
      btTransform frame = ColliderWorld(c);
      btTransform toLocal = frame.inverse();
      LocalRay ray{FromBt(toLocal * ToBt(origin)), FromBt(toLocal.getBasis() * ToBt(dir)), reach};
      RayEntry entry;
      bool hit = false;
      if (c.scaled.kind == ColliderShape::Kind::Mesh) {
        MeshRay mesh;
        mesh.ray = ray;
        Vec3 end = ray.origin + ray.direction * ray.length;
        static_cast<btBvhTriangleMeshShape*>(c.shape.get())
            ->performRaycast(&mesh, ToBt(ray.origin), ToBt(end));
        hit = mesh.hit;
        entry = mesh.best;
      } else {
        if (ConvexContains(c.scaled, ray.origin)) return;
        hit = RayConvex(c.scaled, ray, entry);
      }
      if (!hit) return;
      RaycastHit h;
      h.collider = c.component;
      h.rigidBody = c.owner ? c.owner->component : nullptr;
      h.object = h.rigidBody ? &h.rigidBody->Object() : &c.component->Object();
      h.distance = entry.distance;
      h.point = origin + dir * entry.distance;
      h.normal = glm::normalize(FromBt(frame.getBasis() * ToBt(entry.normal)));
      bySerial.push_back({c.serial, h});
    });
  }
  // Nearest first; equal distances in creation order, so results never depend on the tree.
  std::sort(bySerial.begin(), bySerial.end(), [](const auto& x, const auto& y) {
    return x.second.distance != y.second.distance ? x.second.distance < y.second.distance
                                                  : x.first < y.first;
  });
  for (const auto& [serial, h] : bySerial) {
    hits.push_back(h);
    if (nearestOnly) break;
  }
  return hits;
}

std::vector<Collider*> PhysicsWorld::Impl::Overlap(Vec3 center, float radius, LayerMask layers) {
  std::vector<Collider*> result;
  if (!(radius >= 0)) return result;
  PrepareQueries();
  std::vector<const btCollisionObject*>& found = queryCandidates_;
  found.clear();
  CandidateBox candidates;
  candidates.found = &found;
  broadphase_->aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), candidates);

  std::vector<std::pair<uint32_t, Collider*>>& bySerial = overlapHits_;
  bySerial.clear();
  for (const btCollisionObject* object : found) {
    ForEachCollider(object, [&](ColliderRecord& c) {
      if (!OnLayers(c, layers)) return;
      Vec3 local = FromBt(ColliderWorld(c).inverse() * ToBt(center));
      bool touches;
      if (c.scaled.kind == ColliderShape::Kind::Mesh) {
        MeshSphere mesh;
        mesh.center = local;
        mesh.radius = radius;
        static_cast<btBvhTriangleMeshShape*>(c.shape.get())
            ->processAllTriangles(&mesh, ToBt(local - Vec3(radius)), ToBt(local + Vec3(radius)));
        touches = mesh.touches;
      } else {
        touches = SphereTouchesConvex(c.scaled, local, radius);
      }
      if (touches) bySerial.push_back({c.serial, c.component});
    });
  }
  std::sort(bySerial.begin(), bySerial.end(),
            [](const auto& x, const auto& y) { return x.first < y.first; });
  for (const auto& [serial, collider] : bySerial) result.push_back(collider);
  return result;
}

}  // namespace ct
