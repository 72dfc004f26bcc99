#pragma once
// The physics world's Bullet world: Bullet's, except that before each look for touching pairs
// it works out again only the bounding boxes of static scenery that game code has moved. Bullet
// works out every object's box before every look, and a walled town is mostly static blocks.
// Only the physics folder's .cpp files include this header: it brings in Bullet.
//
// A static object's box follows from its pose and shape alone, which only the physics world sets
// (and then calls MarkSceneryMoved), so an unmoved block's new box is the box it has. Handing the
// same box to the broadphase again changes nothing in its trees; it only keeps the object among
// those updated in this round, so that the broadphase never sets it aside as resting. That
// bookkeeping is done here, exactly as the broadphase does it, without working out the box.

#include <btBulletDynamicsCommon.h>

namespace ct {

class SceneryBoundsWorld final : public btDiscreteDynamicsWorld {
 public:
  SceneryBoundsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config);

  /// A static object's pose or shape was set: its box is worked out at the next look.
  static void MarkSceneryMoved(btCollisionObject& object);

  void updateAabbs() override;

 private:
  btDbvtBroadphase& broadphase_;
};

}  // namespace ct
