#include "engine/physics/SceneryBounds.h"

namespace ct {

namespace {

// A static object's second user index says whether its box is the one its pose and shape give.
constexpr int kBoundsStale = 0;
constexpr int kBoundsCurrent = 1;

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

// Static scenery: a collision object of its own, not a body (a kinematic body counts as static
// to Bullet, and moves every step).
bool IsScenery(const btCollisionObject& o) {
  return o.getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o.isStaticObject() &&
         !o.isKinematicObject();
}

}  // namespace

SceneryBoundsWorld::SceneryBoundsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                                       btConstraintSolver* solver,
                                       btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), broadphase_(*broadphase) {}

void SceneryBoundsWorld::MarkSceneryMoved(btCollisionObject& object) {
  object.setUserIndex2(kBoundsStale);
}

void SceneryBoundsWorld::updateAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* object = m_collisionObjects[i];
    auto* proxy = static_cast<btDbvtProxy*>(object->getBroadphaseHandle());
    const bool scenery = IsScenery(*object);
    if (!scenery || object->getUserIndex2() != kBoundsCurrent || !proxy ||
        proxy->stage == btDbvtBroadphase::STAGECOUNT) {
      updateSingleAabb(object);
      if (scenery) object->setUserIndex2(kBoundsCurrent);
      continue;
    }
    // What the broadphase does with a box that its object's tree leaf already holds.
    ++broadphase_.m_updates_call;
    Unlink(proxy, broadphase_.m_stageRoots[proxy->stage]);
    proxy->stage = broadphase_.m_stageCurrent;
    LinkFirst(proxy, broadphase_.m_stageRoots[proxy->stage]);
  }
}

}  // namespace ct
