#pragma once
// The physics world's collision dispatcher: Bullet's, except that a trigger pair whose two sides
// have not moved since the look before keeps what that look found instead of being tested again.
// Only the physics folder's .cpp files include this header: it brings in Bullet.
//
// A trigger pair's manifold only tells whether the volumes overlap (see GatherTouches), and each
// test of one starts from an empty manifold, so it depends on nothing but the two shapes and
// poses: the points kept are the points a new test would find. Most trigger pairs of a level are
// at rest between looks (two a step: the step's own, and the one after it at the poses the step
// ended with), and a large volume on a body, such as an enemy's sight, overlaps many blocks.
//
// A trigger sphere and a box are measured in closed form instead of by Bullet's general convex
// test: a sphere of a chasing enemy's sight moves every step among the town's blocks. Where the
// answer is too close to call for the general test's own rounding, that test decides.

#include <btBulletCollisionCommon.h>

#include <vector>

namespace ct {

class PhysicsDispatcher final : public btCollisionDispatcher {
 public:
  explicit PhysicsDispatcher(btCollisionConfiguration* config);

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                 btDispatcher* dispatcher) override;

 private:
  /// A trigger pair as one look tested it.
  struct TestedPair {
    const btCollisionAlgorithm* algorithm = nullptr;
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    /// Bullet's counts of the changes given to each side (a side that is not a body moves only
    /// by such a change), and their poses (a body moves without one).
    int revisionA = 0, revisionB = 0;
    btTransform poseA, poseB;
  };

  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                           const btDispatcherInfo& info);
  /// Whether `pair` was tested by the look before this one at the poses its sides have now.
  bool Unmoved(const btBroadphasePair& pair, const btCollisionObject& a,
               const btCollisionObject& b) const;
  /// Tests a trigger pair of a sphere and a box whose manifold is made, and puts a point into it
  /// when they overlap. False when that is not such a pair, or too close to call.
  bool TestSphereAndBox(const btCollisionObject& a, const btCollisionObject& b);
  /// Notes that `pair` holds what a test at its sides' poses now finds.
  void NoteTested(btBroadphasePair& pair, const btCollisionObject& a, const btCollisionObject& b);

  // The trigger pairs tested by the look before and by this one; a pair's broadphase entry
  // holds its place in the list of the look that last tested it, plus one (0: none).
  std::vector<TestedPair> before_, now_;
  btManifoldArray manifolds_;
};

}  // namespace ct
