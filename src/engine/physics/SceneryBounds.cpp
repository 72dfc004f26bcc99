#include "engine/physics/SceneryBounds.h"

namespace ct {

namespace {

// The broadphase's lists of the objects updated in each round, linked as it links them.
void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0]) {
    item->links[0]->links[1] = item->links[1];
  } else {
    list = item->links[1];
  }
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

void LinkFirst(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

}  // namespace

SceneryBoundsWorld::SceneryBoundsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                                       btConstraintSolver* solver,
                                       btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

void SceneryBoundsWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
  // Its proxy's box is not yet the one a look works out; an object added again may meet its old
  // record at the same place.
  const std::size_t index = std::size_t(object->getWorldArrayIndex());
  if (index < workedOut_.size()) workedOut_[index] = {};
}

// Objects that only game code moves: static scenery (a collision object of its own; a kinematic
// body counts as static to Bullet, and moves every step) and bodies asleep. A compound's children
// may move within it while its poses stay.
SceneryBoundsWorld::WorkedOut::Kind SceneryBoundsWorld::KindOf(const btCollisionObject& o) {
  using Kind = WorkedOut::Kind;
  if (o.getCollisionShape()->isCompound()) return Kind::Other;
  if (o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT) {
    return o.isStaticObject() && !o.isKinematicObject() ? Kind::Scenery : Kind::Other;
  }
  return o.isStaticOrKinematicObject() ? Kind::Other : Kind::Body;
}

inline bool SceneryBoundsWorld::Unmoved(const btCollisionObject& o, const WorkedOut& last) const {
  if (last.object != &o) return false;
  switch (last.kind) {
    case WorkedOut::Kind::Other: return false;
    case WorkedOut::Kind::Scenery:
      // Only game code moves scenery, and Bullet counts every pose or shape given to an object.
      if (last.revision != o.getUpdateRevisionInternal()) return false;
      break;
    case WorkedOut::Kind::Body:
      if (last.shape != o.getCollisionShape() || o.getActivationState() != ISLAND_SLEEPING ||
          !(last.interpolationPose == o.getInterpolationWorldTransform()) ||
          !(last.pose == o.getWorldTransform())) {
        return false;
      }
      break;
  }
  const auto* proxy = static_cast<const btDbvtProxy*>(o.getBroadphaseHandle());
  return proxy && proxy->stage != btDbvtBroadphase::STAGECOUNT;
}

void SceneryBoundsWorld::updateAabbs() {
  const int count = m_collisionObjects.size();
  workedOut_.resize(std::size_t(count));
  if (count == 0) return;
  btCollisionObject* const* objects = &m_collisionObjects[0];
  WorkedOut* records = workedOut_.data();
  // The broadphase counts each box handed to it; the kept ones are counted together at the end.
  unsigned kept = 0;
  for (int i = 0; i < count; ++i) {
    btCollisionObject* object = objects[i];
    WorkedOut& last = records[i];
    if (!Unmoved(*object, last)) {
      updateSingleAabb(object);
      last = {object, object->getCollisionShape(), KindOf(*object),
              object->getUpdateRevisionInternal(), object->getWorldTransform(),
              object->getInterpolationWorldTransform()};
      continue;
    }
    // What the broadphase does with a box that its object's tree leaf already holds.
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    ++kept;
    Unlink(proxy, broadphase_.m_stageRoots[proxy->stage]);
    proxy->stage = broadphase_.m_stageCurrent;
    LinkFirst(proxy, broadphase_.m_stageRoots[proxy->stage]);
  }
  broadphase_.m_updates_call += kept;
}

}  // namespace ct
