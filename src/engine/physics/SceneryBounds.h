#pragma once
// The physics world's Bullet world: Bullet's, except that before each look for touching pairs
// it works out again only the bounding boxes of objects that can have moved. Bullet works out
// every object's box before every look, and a walled town is mostly static blocks and bodies at
// rest. Only the physics folder's .cpp files include this header: it brings in Bullet.
//
// The box of static scenery or of a body asleep follows from its poses and shape alone, so when
// they are those it was last worked out from, its new box is the box it has. Handing the same
// box to the broadphase again changes nothing in its trees; it only keeps the object among those
// updated in this round, so that the broadphase never sets it aside as resting. That bookkeeping
// is done here, exactly as the broadphase does it, without working out the box.

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace ct {

class SceneryBoundsWorld final : public btDiscreteDynamicsWorld {
 public:
  SceneryBoundsWorld(btDispatcher* dispatcher, btDbvtBroadphase* broadphase,
                     btConstraintSolver* solver, btCollisionConfiguration* config);

  void updateAabbs() override;
  /// Bullet's, and the object's box is worked out at the next look whatever it was before.
  void addCollisionObject(btCollisionObject* object, int group, int mask) override;

 private:
  /// What an object's box was last worked out from, by the object's place in the world.
  struct WorkedOut {
    const btCollisionObject* object = nullptr;
    const btCollisionShape* shape = nullptr;
    /// Static scenery (its only pose is its world pose), a body, or neither (never kept).
    enum class Kind { Other, Scenery, Body } kind = Kind::Other;
    /// Scenery: Bullet's count of the changes made to the object (its pose and shape among them).
    int revision = 0;
    /// Bodies, whose poses Bullet changes without counting.
    btTransform pose = btTransform::getIdentity();
    btTransform interpolationPose = btTransform::getIdentity();
  };

  /// Whether `object` is static scenery or a body asleep whose box was worked out from the
  /// shape and poses it has now.
  bool Unmoved(const btCollisionObject& object, const WorkedOut& last) const;
  /// Which of the kinds that keep their boxes `object` is.
  static WorkedOut::Kind KindOf(const btCollisionObject& object);

  btDbvtBroadphase& broadphase_;
  std::vector<WorkedOut> workedOut_;
};

}  // namespace ct
