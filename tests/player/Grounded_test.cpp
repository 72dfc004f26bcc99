// The ground test: sliding off too-steep ground (and not off pushable objects), no jumping at
// the slope limit, floor checkers that meet a trigger volume, which checker decides a stomp,
// and being carried by a moving body.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "combat/EnemyAI.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "support/ExpectVec.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

RigidBody& BodyOf(PlayerMove& p) { return *p.Object().GetComponent<RigidBody>(); }

TEST(GroundedSlope, SlidesOffTooSteepGroundButNotOffPushables) {
  struct Case {
    const char* name;
    float degrees;
    std::string tag;
    bool slideForce;  // pushed down the slope beyond what gravity does
    bool canJump;
  };
  const std::vector<Case> cases = {
      {"walkable", 39, "Untagged", false, true},
      {"exactly at the limit", 40, "Untagged", false, false},
      {"just over the limit", 40.5f, "Untagged", true, false},
      {"steep", 50, "Untagged", true, false},
      {"steep but pushable", 50, "Pushable", false, false},
  };
  // How far the player gets in a second on the slope, with the downward force as set and
  // without it.
  auto slide = [](const Case& c, float slideAmount, bool jump) {
    PlayerWorld w;
    TiltedGround(w.Scene(), c.degrees, c.tag, c.tag == "Pushable");
    w.Camera(0);
    PlayerMove& p = w.Player(FeetOnSlope(c.degrees));
    p.slideAmount = slideAmount;
    w.Run(10);
    EXPECT_TRUE(p.Grounded());
    const Vec3 start = p.GetTransform().Position();
    if (jump) w.pad->Tap(InputButton::Jump);
    float fastestUp = 0;
    for (int i = 0; i < 60; ++i) {
      w.Run(1);
      fastestUp = std::max(fastestUp, BodyOf(p).Velocity().y);
    }
    return std::pair{glm::length(p.GetTransform().Position() - start), fastestUp};
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const float withForce = slide(c, 35, false).first;
    const float gravityOnly = slide(c, 0, false).first;
    if (c.slideForce) {
      EXPECT_GT(withForce, gravityOnly + 0.5f);
    } else {
      EXPECT_NEAR(withForce, gravityOnly, 1e-4f);
    }
    const float fastestUp = slide(c, 35, true).second;
    EXPECT_EQ(fastestUp > 3, c.canJump) << "fastest rise " << fastestUp;
  }
}

TEST(GroundedChecker, ATriggerVolumeBelowAFloorCheckerHidesTheGround) {
  struct Case {
    const char* name;
    std::vector<Vec3> checkers;
    bool grounded;
  };
  // A gem's pickup radius at the feet, right under the centre of the player.
  const Vec3 centre{0, -0.5f, 0}, aside{0.3f, -0.5f, 0};
  const std::vector<Case> cases = {
      {"one checker over the trigger", {centre}, false},
      {"a second checker beside it", {centre, aside}, true},
      {"the other checker first", {aside, centre}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Floor(w.Scene());
    w.Camera(0);
    SceneObject& gem = Place(w.Scene(), "Gem Radius", {0, 0.25f, 0});
    gem.tag = "Coin";
    SphereCollider& radius = gem.AddComponent<SphereCollider>();
    radius.radius = 0.1f;
    radius.isTrigger = true;
    PlayerMove& p = w.BarePlayer({0, 0, 0}, c.checkers);
    w.Run(30);
    EXPECT_EQ(p.Grounded(), c.grounded);
  }
}

TEST(GroundedChecker, TheDebugOverlayShowsEachCheckersRayAndWhatItFound) {
  // Two checkers half a metre below the centre: one over a gem's pickup radius, which hides
  // the ground from it, one beside it over plain floor (its top at y = 0).
  PlayerWorld w;
  RenderSystem& render = w.engine.AddSystem(std::make_unique<RenderSystem>(w.engine, RenderSettings{}));
  render.SetDebugDrawOn(true);
  Floor(w.Scene());
  w.Camera(0);
  SceneObject& gem = Place(w.Scene(), "Gem Radius", {0, 0.25f, 0});
  SphereCollider& radius = gem.AddComponent<SphereCollider>();
  radius.radius = 0.1f;
  radius.isTrigger = true;
  PlayerMove& p = w.BarePlayer({0, 0, 0}, {{0, -0.5f, 0}, {0.3f, -0.5f, 0}});
  w.Run(30);
  ASSERT_TRUE(p.Grounded());
  const Vec3 centre = p.GetTransform().Position();
  std::vector<DebugVertex> hit, miss;
  for (const DebugVertex& v : render.DebugShapes().Vertices()) {
    if (v.color == kDebugHit) hit.push_back(v);
    if (v.color == kDebugMiss) miss.push_back(v);
  }
  // The reach is half the capsule's height and a margin of 5 cm.
  ASSERT_EQ(miss.size(), 2u);
  ExpectNear(miss[0].position, centre + Vec3(0, -0.5f, 0), 1e-3f);
  ExpectNear(miss[1].position, centre + Vec3(0, -1.55f, 0), 1e-3f);
  ASSERT_EQ(hit.size(), 2u);
  ExpectNear(hit[0].position, centre + Vec3(0.3f, -0.5f, 0), 1e-3f);
  ExpectNear(hit[1].position, {centre.x + 0.3f, 0, centre.z}, 1e-3f);
}

TEST(GroundedStomp, TheFirstCheckerThatFindsGroundDecides) {
  struct Case {
    const char* name;
    Vec3 firstChecker;  // the second is mirrored to the other side
    bool withEnemyAI;   // the enemy bounces the player off
    bool stomped;
  };
  // Plain ground on the left (x < 0), an enemy with hit points on the right; the player falls
  // onto the seam.
  const std::vector<Case> cases = {
      {"first checker over plain ground", {-0.3f, -0.5f, 0}, true, false},
      {"first checker over the enemy", {0.3f, -0.5f, 0}, true, true},
      {"over an enemy that cannot bounce anyone", {0.3f, -0.5f, 0}, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    StaticBox(w.Scene(), "Ground", {-5, -0.5f, 0}, {10, 1, 10});
    Health* enemyHealth = nullptr;
    EnemyAI* enemyAI = nullptr;
    w.Make("Enemy", {5, -0.5f, 0}, [&](SceneObject& o) {
      o.tag = "Enemy";
      o.AddComponent<BoxCollider>().size = {10, 1, 10};
      enemyHealth = &o.AddComponent<Health>();
      enemyHealth->currentHealth = 3;
      if (c.withEnemyAI) {
        enemyAI = &o.AddComponent<EnemyAI>();
        enemyAI->bounceForce = {0, 10, 0};
        o.GetComponent<RigidBody>()->isKinematic = true;
      }
    });
    w.Camera(0);
    PlayerMove& p = w.BarePlayer({0, 1, 0}, {c.firstChecker, {-c.firstChecker.x, -0.5f, 0}});
    RigidBody& body = BodyOf(p);
    int mostBounces = 0;
    float fastestUp = 0;
    w.hooks->everyFrame = [&] {
      mostBounces = std::max(mostBounces, p.onEnemyBounce);
      fastestUp = std::max(fastestUp, body.Velocity().y);
    };
    w.Run(45);
    if (!c.stomped) {
      EXPECT_EQ(mostBounces, 0);
      EXPECT_EQ(enemyHealth->currentHealth, 3);
      EXPECT_TRUE(p.Grounded());
    } else if (c.withEnemyAI) {
      // One stomp, one bounce; in the air after it the count holds, for a chain of stomps.
      EXPECT_EQ(mostBounces, 1);
      EXPECT_EQ(p.onEnemyBounce, 1);
      EXPECT_GT(fastestUp, 9);
      EXPECT_EQ(p.LastEnemyStomped(), enemyAI);
      EXPECT_EQ(enemyHealth->currentHealth, 2);
    } else {
      // Nothing bounces the player off: every falling step over the enemy is another stomp,
      // and the first of them takes a hit point (the flash shields it from the rest). Standing
      // on the enemy is no stomp, and sets the count back to 0.
      EXPECT_GE(mostBounces, 1);
      EXPECT_EQ(p.onEnemyBounce, 0);
      EXPECT_LT(fastestUp, 1);
      EXPECT_EQ(p.LastEnemyStomped(), nullptr);
      EXPECT_EQ(enemyHealth->currentHealth, 2);
      EXPECT_TRUE(p.Grounded());
    }
  }
}

TEST(GroundedCarry, AMovingBodyCarriesAPlayerStandingOnIt) {
  struct Case {
    const char* name;
    std::string tag;
    bool withBody;
    Vec3 velocity;  // of the carrier
    float friction;
    float speed;  // the player's steady horizontal speed
  };
  // Each step adds 7.7 × 0.02 of the carrier's speed and takes 7.6 × 0.02 of the player's:
  // it settles at 3 × 7.7 / 7.6 = 3.04 m/s.
  const std::vector<Case> cases = {
      {"moving platform", "MovingPlatform", true, {3, 0, 0}, 7.7f, 3 * 7.7f / 7.6f},
      {"pushable block", "Pushable", true, {0, 0, -3}, 7.7f, 3 * 7.7f / 7.6f},
      {"friction equal to the braking", "MovingPlatform", true, {3, 0, 0}, 7.6f, 3},
      {"plain moving ground", "Untagged", true, {3, 0, 0}, 7.7f, 0},
      {"platform going up", "MovingPlatform", true, {0, 1, 0}, 7.7f, 0},
      {"platform without a body", "MovingPlatform", false, {0, 0, 0}, 7.7f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    w.Camera(0);
    SceneObject& carrier = Place(w.Scene(), "Carrier", {0, -0.25f, 0});
    carrier.tag = c.tag;
    if (c.withBody) {
      carrier.AddComponent<TestCarrier>().velocity = c.velocity;
    }
    carrier.AddComponent<BoxCollider>().size = {30, 0.5f, 30};
    PlayerMove& p = w.Player();
    p.movingPlatformFriction = c.friction;
    w.Run(180);
    Vec3 v = BodyOf(p).Velocity();
    EXPECT_NEAR(glm::length(Vec3(v.x, 0, v.z)), c.speed, 2e-3f);
    EXPECT_TRUE(p.Grounded());
  }
}

}  // namespace
}  // namespace ct::test
