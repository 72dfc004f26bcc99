#include "engine/physics/PhysicsDispatcher.h"

namespace ct {

namespace {

// A compound's children may move within it while its pose stays: its pairs are always tested.
bool KeepsTests(const btCollisionObject& o) { return o.getCollisionShape()->isConvex(); }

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
         t.poseA == a.getWorldTransform() && t.poseB == b.getWorldTransform();
}

void PhysicsDispatcher::NoteTested(btBroadphasePair& pair, const btCollisionObject& a,
                                   const btCollisionObject& b) {
  now_.push_back({pair.m_algorithm, &a, &b, a.getWorldTransform(), b.getWorldTransform()});
  pair.m_internalTmpValue = int(now_.size());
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
  defaultNearCallback(pair, dispatcher, info);
  if (keeps && pair.m_algorithm) self.NoteTested(pair, a, b);
}

}  // namespace ct
