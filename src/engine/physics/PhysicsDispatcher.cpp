#include "engine/physics/PhysicsDispatcher.h"

namespace ct {

namespace {

// A compound's children may move within it while its pose stays: its pairs are always tested.
bool KeepsTests(const btCollisionObject& o) { return o.getCollisionShape()->isConvex(); }

// Bullet's general convex test measures the distance between a sphere's centre and a box's core
// (the box less its margin, which rounds its edges) to well under a micrometre; answers within
// this many metres of touching are left to it. So is a centre this close to the core, or inside
// it, where that test measures depth instead.
constexpr btScalar kTooCloseToCall = 1e-3f;
constexpr btScalar kNearCore = 1e-2f;

/// Where a sphere and a box are closest, when that is clear enough to call.
struct SphereBoxGap {
  bool clear = false;
  /// Surface distance: negative when they overlap.
  btScalar distance = 0;
  /// World unit normal from the box towards the sphere, and the box's nearest surface point.
  btVector3 normal{0, 1, 0};
  btVector3 onBox{0, 0, 0};
};

SphereBoxGap MeasureSphereBox(const btCollisionObject& sphereObject,
                              const btCollisionObject& boxObject) {
  const auto& sphere = static_cast<const btSphereShape&>(*sphereObject.getCollisionShape());
  const auto& box = static_cast<const btBoxShape&>(*boxObject.getCollisionShape());
  const btTransform& frame = boxObject.getWorldTransform();
  const btVector3 center = frame.invXform(sphereObject.getWorldTransform().getOrigin());
  const btVector3& core = box.getHalfExtentsWithoutMargin();
  btVector3 closest = center;
  closest.setMax(-core);
  closest.setMin(core);
  const btVector3 away = center - closest;
  const btScalar fromCore = away.length();
  SphereBoxGap gap;
  if (fromCore < kNearCore) return gap;
  gap.distance = fromCore - sphere.getRadius() - box.getMargin();
  gap.clear = btFabs(gap.distance) > kTooCloseToCall;
  const btVector3 normal = away / fromCore;
  gap.normal = frame.getBasis() * normal;
  gap.onBox = frame * (closest + normal * box.getMargin());
  return gap;
}

// Whether `o` is where it was when it had `revision` changes and `pose`. Bullet counts every
// pose given to an object, but moves a body without counting.
bool StaysAt(const btCollisionObject& o, int revision, const btTransform& pose) {
  if (o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT) {
    return revision == o.getUpdateRevisionInternal();
  }
  return pose == o.getWorldTransform();
}

bool IsShape(const btCollisionObject& o, int type) {
  return o.getCollisionShape()->getShapeType() == type;
}

}  // namespace

PhysicsDispatcher::PhysicsDispatcher(btCollisionConfiguration* config)
    : btCollisionDispatcher(config) {
  setNearCallback(&PhysicsDispatcher::NearCallback);
}

void PhysicsDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                  const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
  before_.swap(now_);
  now_.clear();
  btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
}

bool PhysicsDispatcher::Unmoved(const btBroadphasePair& pair, const btCollisionObject& a,
                                const btCollisionObject& b) const {
  // An entry of the list before that names another algorithm belongs to another pair.
  const int place = pair.m_internalTmpValue - 1;
  if (!pair.m_algorithm || place < 0 || std::size_t(place) >= before_.size()) return false;
  const TestedPair& t = before_[std::size_t(place)];
  return t.algorithm == pair.m_algorithm && t.a == &a && t.b == &b &&
         StaysAt(a, t.revisionA, t.poseA) && StaysAt(b, t.revisionB, t.poseB);
}

void PhysicsDispatcher::NoteTested(btBroadphasePair& pair, const btCollisionObject& a,
                                   const btCollisionObject& b) {
  now_.push_back({pair.m_algorithm, &a, &b, a.getUpdateRevisionInternal(),
                  b.getUpdateRevisionInternal(), a.getWorldTransform(), b.getWorldTransform()});
  pair.m_internalTmpValue = int(now_.size());
}

bool PhysicsDispatcher::TestSphereAndBox(const btCollisionObject& a, const btCollisionObject& b) {
  // The manifold of a new pair is made by Bullet's first test, in Bullet's order.
  if (manifolds_.size() != 1) return false;
  const bool sphereFirst = IsShape(a, SPHERE_SHAPE_PROXYTYPE) && IsShape(b, BOX_SHAPE_PROXYTYPE);
  if (!sphereFirst && !(IsShape(a, BOX_SHAPE_PROXYTYPE) && IsShape(b, SPHERE_SHAPE_PROXYTYPE))) {
    return false;
  }
  const SphereBoxGap gap = sphereFirst ? MeasureSphereBox(a, b) : MeasureSphereBox(b, a);
  if (!gap.clear) return false;
  if (gap.distance > 0) return true;
  // As Bullet's test reports it: the normal points from b towards a, the point lies on b (the
  // sphere's nearest point is the box's, moved the distance along the normal).
  const btVector3 normalOnB = sphereFirst ? gap.normal : -gap.normal;
  const btVector3 onB = sphereFirst ? gap.onBox : gap.onBox + gap.normal * gap.distance;
  // The point as Bullet's manifold result adds it to the empty manifold, less what only the
  // solver reads (combined surfaces, friction directions): a trigger pair is never solved.
  btPersistentManifold& manifold = *manifolds_[0];
  const bool swapped = manifold.getBody0() != &a;
  const btVector3 onA = onB + normalOnB * gap.distance;
  btManifoldPoint point((swapped ? b : a).getWorldTransform().invXform(onA),
                        (swapped ? a : b).getWorldTransform().invXform(onB), normalOnB,
                        gap.distance);
  point.m_positionWorldOnA = onA;
  point.m_positionWorldOnB = onB;
  point.m_partId0 = point.m_partId1 = point.m_index0 = point.m_index1 = -1;
  manifold.addManifoldPoint(point);
  return true;
}

void PhysicsDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
  auto& self = static_cast<PhysicsDispatcher&>(dispatcher);
  const auto& a = *static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto& b = *static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool trigger = !a.hasContactResponse() || !b.hasContactResponse();
  if (!trigger) {
    defaultNearCallback(pair, dispatcher, info);
    return;
  }
  const bool tested = dispatcher.needsCollision(&a, &b);
  const bool keeps = tested && KeepsTests(a) && KeepsTests(b);
  if (keeps && self.Unmoved(pair, a, b)) {
    self.NoteTested(pair, a, b);
    return;
  }
  pair.m_internalTmpValue = 0;
  // A trigger pair's points are of this look's test only: none when it is not tested.
  if (pair.m_algorithm) {
    self.manifolds_.resize(0);
    pair.m_algorithm->getAllContactManifolds(self.manifolds_);
    for (int i = 0; i < self.manifolds_.size(); ++i) self.manifolds_[i]->clearManifold();
  }
  if (!tested) return;
  if (!pair.m_algorithm || !self.TestSphereAndBox(a, b)) defaultNearCallback(pair, dispatcher, info);
  if (keeps && pair.m_algorithm) self.NoteTested(pair, a, b);
}

}  // namespace ct
