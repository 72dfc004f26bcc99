// Fast bodies stop where they first touch. The solver only answers contacts that are within a
// centimetre or two when a step begins, so a body that moves further in one step can end it deep
// inside what it meets (a player landing from 10 m moves 28 cm a step) and is pushed out over the
// steps after. So after each step a body that moved further than that is swept along its path
// with its own shapes; where it meets a solid it is put back to the touch (a hair inside, so the
// next step's contact tests cannot miss it), and what is left of its motion along that surface it
// still makes. Its velocity is left alone: the next step's solver answers the touch from the
// speed the body met it with, as it does for a slow body, so a bounce keeps its height and the
// contact report its speed.
//
// Sections: what stops a sweep, sweeping a body.

#include <algorithm>

#include "engine/physics/PhysicsWorldImpl.h"

namespace ct {

namespace {

// ---- What stops a sweep -----------------------------------------------------------------------

/// Motion in one step, metres, up to which the solver's own contacts keep a body out of what it
/// meets; beyond it a body is swept. Also the approach that counts as moving into a surface.
constexpr btScalar kSweptMotion = 0.01f;

/// How far a body is put into what it met, metres: contact tests that need an overlap (between
/// boxes, or within a body of several shapes) then see the touch when the next step begins.
constexpr btScalar kTouchDepth = 0.002f;

/// The first solid a shape moving from `from` to `to` runs into. Not stopped by: its own body,
/// triggers, what its body may not collide with (a jointed partner, a filtered group), what it
/// already touches where it starts (that is the solver's), a surface it slides along or leaves,
/// and a kinematic body that moves away faster than the contacts reach (the touch would be gone
/// before the next step looks, and the body would keep a speed nothing takes away).
class FirstBlock final : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  FirstBlock(const btRigidBody& self, const btVector3& from, const btVector3& to, btScalar step)
      : ClosestConvexResultCallback(from, to), self_(self), motion_(to - from), step_(step) {
    m_collisionFilterGroup = self.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = self.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
    const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return other != &self_ && other->hasContactResponse() && self_.checkCollideWith(other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorld) override {
    if (hit.m_hitFraction <= 0) return 1;
    const btCollisionObject& other = *hit.m_hitCollisionObject;
    // Points away from the surface hit, towards the moving shape.
    const btVector3 normal = normalInWorld
                                 ? hit.m_hitNormalLocal
                                 : other.getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    if (normal.dot(motion_) >= -kSweptMotion) return 1;
    if (const btRigidBody* body = btRigidBody::upcast(&other); body && body->isKinematicObject()) {
      // The hit point is in world axes despite its name.
      btVector3 surface =
          body->getVelocityInLocalPoint(hit.m_hitPointLocal - body->getCenterOfMassPosition());
      if (normal.dot(surface) * step_ < -kSweptMotion) return 1;
    }
    return ClosestConvexResultCallback::addSingleResult(hit, normalInWorld);
  }

 private:
  const btRigidBody& self_;
  btVector3 motion_;
  btScalar step_;
};

/// Where a sweep stopped: the fraction of the way, and the surface's normal there.
struct Block {
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
};

btTransform Between(const btTransform& from, const btTransform& to, btScalar fraction) {
  return btTransform(from.getRotation().slerp(to.getRotation(), fraction),
                     from.getOrigin().lerp(to.getOrigin(), fraction));
}

/// The first block on the way of any of the body's solid shapes (its own, or a compound's
/// children) from `from` to `to`.
Block FirstBlockOnTheWay(const btCollisionWorld& world, const btRigidBody& body,
                         const btTransform& from, const btTransform& to, btScalar step) {
  Block first;
  auto sweep = [&](const btCollisionShape& shape, const btTransform& local) {
    if (!shape.isConvex()) return;
    const btTransform a = from * local;
    const btTransform b = to * local;
    FirstBlock hit(body, a.getOrigin(), b.getOrigin(), step);
    world.convexSweepTest(static_cast<const btConvexShape*>(&shape), a, b, hit);
    if (hit.hasHit() && hit.m_closestHitFraction < first.fraction) {
      first = {hit.m_closestHitFraction, hit.m_hitNormalWorld};
    }
  };
  const btCollisionShape& shape = *body.getCollisionShape();
  if (shape.isCompound()) {
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
      sweep(*compound.getChildShape(i), compound.getChildTransform(i));
    }
  } else {
    sweep(shape, btTransform::getIdentity());
  }
  return first;
}

}  // namespace

// ---- Sweeping a body --------------------------------------------------------------------------

void PhysicsWorld::Impl::StopFastBodiesAtFirstTouch(float dt) {
  bodies_.ForEach([&](BodyRecord& b) {
    if (!b.inWorld || b.component->isKinematic || b.solids.empty()) return;
    btRigidBody& body = *b.body;
    const btTransform from = b.stepStart;
    const btTransform to = body.getWorldTransform();
    const btVector3 motion = to.getOrigin() - from.getOrigin();
    if (motion.length() <= kSweptMotion) return;
    const Block first = FirstBlockOnTheWay(*world_, body, from, to, dt);
    if (first.fraction >= 1) return;

    const btScalar approach = -first.normal.dot(motion);
    const btScalar fraction = approach > 0
                                  ? std::min<btScalar>(1, first.fraction + kTouchDepth / approach)
                                  : first.fraction;
    btTransform end = Between(from, to, fraction);
    // The rest of the way, less what goes into the surface: the solver would keep that part of
    // the velocity too, so a running landing does not stall for a step.
    const btVector3 rest = motion * (1 - fraction);
    const btVector3 slide = rest - first.normal * first.normal.dot(rest);
    if (!slide.fuzzyZero()) {
      const btTransform slid(to.getRotation(), end.getOrigin() + slide);
      end = Between(end, slid, FirstBlockOnTheWay(*world_, body, end, slid, dt).fraction);
    }
    body.setWorldTransform(end);
    body.setInterpolationWorldTransform(end);
  });
}

}  // namespace ct
