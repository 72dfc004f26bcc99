// The player's controller: the repairs of its set-up, steering relative to the camera and
// along one axis, the soft speed limit, the idle stop on plain ground, the speed boost and the
// rules for what it touches.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/MeshRenderer.h"
#include "level_flow/GUIManager.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

constexpr float kSpeed = 1e-3f;
constexpr float kAlong = 0.02f;

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

RigidBody& BodyOf(PlayerMove& p) { return *p.Object().GetComponent<RigidBody>(); }

TEST(PlayerMove, BringsItsCompanions) {
  // Declared by the class itself, so the same in a fresh engine as after any registration.
  Engine engine;
  SceneObject& o = Place(engine.CurrentScene(), "Hero", Vec3(0));
  o.AddComponent<PlayerMove>();
  EXPECT_NE(o.GetComponent<CharacterMotor>(), nullptr);
  EXPECT_NE(o.GetComponent<RigidBody>(), nullptr);
  EXPECT_NE(o.GetComponent<DealDamage>(), nullptr);
  EXPECT_NE(o.GetComponent<AudioSource>(), nullptr);
}

TEST(PlayerMove, RepairsItsSetUpAtCreation) {
  const std::string kChecks =
      "No 'floorChecks' assigned to PlayerMove script, so a single floorcheck has been created";
  const std::string kTag =
      "PlayerMove script assigned to object without the tag 'Player', tag has been assigned "
      "automatically";
  struct Case {
    const char* name;
    std::string tag;
    bool checkers;
    std::vector<LogLine> lines;
  };
  const std::vector<Case> cases = {
      {"complete", "Player", true, {}},
      {"no floor checkers", "Player", false, {{LogLevel::Warning, kChecks, "Hero/FloorChecks"}}},
      {"no floor checkers, untagged", "Untagged", false,
       {{LogLevel::Warning, kChecks, "Hero/FloorChecks"}, {LogLevel::Warning, kTag, "Hero"}}},
      {"tagged as an enemy", "Enemy", true, {{LogLevel::Warning, kTag, "Hero"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Floor(w.Scene());
    w.Camera();
    LogCapture log;
    std::vector<Vec3> checkers;
    if (c.checkers) checkers = {{0, -0.5f, 0}};
    PlayerMove& p = w.BarePlayer({2, 0, 3}, checkers, [&](PlayerMove& m) { m.Object().tag = c.tag; });
    EXPECT_EQ(log.Lines(), c.lines);
    EXPECT_EQ(p.Object().tag, "Player");
    Transform* check = p.GetTransform().Find("FloorChecks/Check1");
    ASSERT_NE(check, nullptr);
    // The made-up checker sits at the character's centre, and still finds the floor.
    if (!c.checkers) {
      EXPECT_EQ(check->Position(), Vec3(2, 1, 3));
    }
    w.Run(30);
    EXPECT_TRUE(p.Grounded());
  }
}

TEST(PlayerMove, SteersRelativeToTheCameraHeadingOrAlongOneAxis) {
  struct Case {
    const char* name;
    float heading, pitch;
    bool sidescroller;
    float h, v;
    Vec3 travel;  // unit direction of travel; zero: stays put
  };
  const float d = std::sqrt(0.5f);
  const std::vector<Case> cases = {
      {"forward, camera facing +z", 0, 20, false, 0, 1, {0, 0, 1}},
      {"forward, camera turned right", 90, 20, false, 0, 1, {1, 0, 0}},
      {"right, camera facing back", 180, 20, false, 1, 0, {-1, 0, 0}},
      {"camera pitched steeply down", 90, 80, false, 0, 1, {1, 0, 0}},
      {"diagonal", 0, 20, false, 1, 1, {d, 0, d}},
      {"side-scroller: Vertical does nothing", 90, 20, true, 0, 1, {0, 0, 0}},
      {"side-scroller: Horizontal moves along Z", 90, 20, true, 1, 0, {0, 0, 1}},
      {"side-scroller backwards", 0, 20, true, -1, 0, {0, 0, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    StaticBox(w.Scene(), "Floor", {0, -0.5f, 0}, {200, 1, 200});
    w.Camera(c.heading, c.pitch);
    PlayerMove& p = w.Player();
    p.sidescroller = c.sidescroller;
    w.Run(30);
    const Vec3 start = p.GetTransform().Position();
    w.pad->SetAxis(InputAxis::Horizontal, c.h);
    w.pad->SetAxis(InputAxis::Vertical, c.v);
    w.Run(60);
    const Vec3 moved = Flat(p.GetTransform().Position() - start);
    if (c.travel == Vec3(0)) {
      EXPECT_LT(glm::length(moved), kAlong);
    } else {
      EXPECT_GT(glm::length(moved), 3.0f);
      EXPECT_NEAR(glm::length(glm::normalize(moved) - c.travel), 0, kAlong);
      // It has turned to face where it goes.
      EXPECT_GT(glm::dot(p.GetTransform().Forward(), c.travel), 0.95f);
    }
  }
}

TEST(PlayerMove, SmallDeflectionTurnsWithoutMoving) {
  struct Case {
    const char* name;
    float h;
    float rotateSpeed;
    bool turns;
  };
  const std::vector<Case> cases = {
      {"half right", 0.5f, 0.7f, true},
      {"half right, turning switched off", 0.5f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Floor(w.Scene());
    w.Camera(0);
    PlayerMove& p = w.Player();
    p.rotateSpeed = c.rotateSpeed;
    w.Run(30);
    const Vec3 start = p.GetTransform().Position();
    w.pad->SetAxis(InputAxis::Horizontal, c.h);
    w.Run(60);
    EXPECT_LT(glm::length(Flat(p.GetTransform().Position() - start)), kAlong);
    const Animator& animator = *p.Object().GetComponent<Animator>();
    EXPECT_NEAR(animator.GetFloat("DistanceToTarget"), 0.5f, kSpeed);
    const float heading = p.GetTransform().EulerAngles().y;
    if (c.turns) {
      // Each step turns a further 0.02 × 0.7 × 5 = 7 % of the way: most of it within a second.
      EXPECT_GT(heading, 85);
      EXPECT_LT(heading, 90);
    } else {
      EXPECT_NEAR(heading, 0, kSpeed);
    }
  }
}

TEST(PlayerMove, SpeedLimitIsSoft) {
  // Full steering pushes 70 × 0.02 = 1.4 m/s per step against a braking of 15.2 % of the speed,
  // which alone settles at 1.4 / 0.152 = 9.21 m/s. Above the limit the braking doubles.
  struct Case {
    const char* name;
    float maxSpeed;
    float lowest, highest;  // of the speed over the last two seconds
  };
  const std::vector<Case> cases = {
      {"limit out of reach", 20, 9.20f, 9.22f},
      {"default limit 9", 9, 7.6f, 9.04f},
      {"limit 5", 5, 4.8f, 5.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    StaticBox(w.Scene(), "Floor", {0, -0.5f, 0}, {400, 1, 400});
    w.Camera(0);
    PlayerMove& p = w.Player({0, 0, -150});
    p.maxSpeed = c.maxSpeed;
    w.pad->SetAxis(InputAxis::Vertical, 1);
    w.Run(120);
    float lowest = 1e9f, highest = 0;
    for (int i = 0; i < 120; ++i) {
      w.Run(1);
      float speed = glm::length(Flat(BodyOf(p).Velocity()));
      lowest = std::min(lowest, speed);
      highest = std::max(highest, speed);
    }
    EXPECT_GE(lowest, c.lowest);
    EXPECT_LE(highest, c.highest);
    // Soft: the speed goes past a limit it can reach, it is never held at it.
    if (c.maxSpeed < 9.21f) {
      EXPECT_GT(highest, c.maxSpeed);
    }
  }
}

TEST(PlayerMove, IdleStopOnPlainGround) {
  struct Case {
    const char* name;
    std::string groundTag;
    Vec3 velocity;
    float speedAfterStep;
  };
  // The contact report comes after the step, whose braking takes 15.2 % off first.
  const float braked = 1 - 7.6f * kStep;
  const std::vector<Case> cases = {
      {"slow on plain ground", "Untagged", {1.5f, 0, 0}, 0},
      {"braked to just under 2 m/s", "Untagged", {0, 0, -2.35f}, 0},
      {"braked to just over 2 m/s", "Untagged", {2.4f, 0, 0}, 2.4f * braked},
      {"slow on tagged ground", "Hazard", {1.5f, 0, 0}, 1.5f * braked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Floor(w.Scene()).Object().tag = c.groundTag;
    w.Camera(0);
    PlayerMove& p = w.Player();
    w.Run(30);
    BodyOf(p).SetVelocity(c.velocity);
    w.RunSteps(1);
    EXPECT_NEAR(glm::length(BodyOf(p).Velocity()), c.speedAfterStep, kSpeed);
  }
}

TEST(PlayerMove, IdleStopHoldsOnlyBelowTheSlopeLimit) {
  struct Case {
    const char* name;
    float degrees;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"flat", 0, true},
      {"30 degrees", 30, true},
      {"39.9 degrees", 39.9f, true},
      {"exactly at the limit", 40, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    TiltedGround(w.Scene(), c.degrees);
    w.Camera(0);
    PlayerMove& p = w.Player(FeetOnSlope(c.degrees));
    w.Run(15);
    const Vec3 start = p.GetTransform().Position();
    w.Run(90);
    const float moved = glm::length(p.GetTransform().Position() - start);
    // Held, it creeps by what gravity adds within one step (under 0.2 m in 1.5 s); free, it
    // slides off (about 1.8 m at 40 degrees).
    if (c.holds) {
      EXPECT_LT(moved, 0.2f);
    } else {
      EXPECT_GT(moved, 1.0f);
    }
  }
}

TEST(PlayerMove, SpeedBoostEndsWithItsLastScheduledEnd) {
  struct Case {
    const char* name;
    std::vector<double> boosts;  // game times at which a "Speed" volume is entered
    bool withEffect;
    float accel, maxSpeed;       // tuning before the first boost
    double effectOff, restored;  // game times of the effect's end and of the tuning's return
  };
  const std::vector<Case> cases = {
      {"one boost", {1}, true, 70, 9, 51, 51},
      {"two boosts 10 s apart", {1, 11}, true, 70, 9, 51, 61},
      {"tuning changed before the boost", {1}, true, 80, 12, 51, 51},
      {"no effect object", {1}, false, 70, 9, -1, 51},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Floor(w.Scene());
    w.Camera(0);
    PlayerMove& p = c.withEffect ? w.Player() : w.BarePlayer({0, 0, 0}, {{0, -0.5f, 0}});
    p.accel = c.accel;
    p.maxSpeed = c.maxSpeed;
    std::vector<SceneObject*> volumes;
    for (std::size_t i = 0; i < c.boosts.size(); ++i) {
      SceneObject& v = Place(w.Scene(), "Boost" + std::to_string(i), p.GetTransform().Position());
      v.tag = "Speed";
      v.AddComponent<BoxCollider>().isTrigger = true;
      v.SetActive(false);
      volumes.push_back(&v);
    }
    SceneObject* effect = p.GetTransform().Find("Effects/Speed Boost")
                              ? &p.GetTransform().Find("Effects/Speed Boost")->Object()
                              : nullptr;
    auto now = [&] { return w.engine.GetTime().GameTime(); };
    auto runTo = [&](double t) { w.RunUntil([&] { return now() >= t - 1e-6; }, 100000); };

    for (std::size_t i = 0; i < c.boosts.size(); ++i) {
      runTo(c.boosts[i]);
      volumes[i]->SetActive(true);
      w.Run(3);
      EXPECT_FALSE(volumes[i]->ActiveSelf());
      EXPECT_EQ(p.accel, 200);
      EXPECT_TRUE(!effect || effect->ActiveSelf());
    }
    runTo(c.restored - 0.1);
    EXPECT_EQ(p.accel, 200);
    // Every end switches the effect off; only the last restores the tuning.
    if (effect) {
      EXPECT_EQ(effect->ActiveSelf(), c.effectOff == c.restored);
    }
    runTo(c.restored + 0.1);
    EXPECT_EQ(p.accel, c.accel);
    EXPECT_EQ(p.maxSpeed, c.maxSpeed);
    EXPECT_TRUE(!effect || !effect->ActiveSelf());
  }
}

TEST(PlayerMove, TouchRules) {
  struct Case {
    const char* name;
    std::string tag;
    bool trigger;
    bool withHealth;  // the player keeps its Health
    int health;       // before the touch
    std::vector<std::string> info;
    bool touchedGone;
    int healthAfter;
    bool died;
    bool onFloor;
  };
  const std::vector<Case> cases = {
      {"kill volume", "ground", true, true, 3, {"groundddddddd"}, false, 3, true, false},
      {"kill volume, no health", "ground", true, false, 3, {"groundddddddd"}, false, 3, false,
       false},
      {"pickup heals to 15", "Pickup", false, true, 3, {"healthhhhhhhhh increased"}, true, 15,
       false, false},
      {"pickup keeps more", "Pickup", false, true, 20, {"healthhhhhhhhh increased"}, true, 20,
       false, false},
      {"pickup, no health", "Pickup", false, false, 3, {"healthhhhhhhhh increased"}, true, 3,
       false, false},
      {"staying in a pickup volume", "Pickup", true, true, 3, {}, false, 3, false, true},
      {"plain box", "Untagged", false, true, 3, {}, false, 3, false, false},
  };
  const Color kCrateColor{0.6f, 0.4f, 0.2f, 1};
  const Color kFlashColor{1, 0, 0, 1};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    GUIManager::onFloor = false;

    Floor(w.Scene());
    w.Camera(0);
    PlayerMove& p = w.Player();
    Health* health = p.Object().GetComponent<Health>();
    ASSERT_NE(health, nullptr);
    health->currentHealth = c.health;
    if (!c.withHealth) w.Scene().Destroy(*health);
    w.Run(30);
    LogCapture log;
    // A trigger around the player, or a crate with hit points dropped on its head.
    SceneObject* touched = nullptr;
    if (c.trigger) {
      touched = &Place(w.Scene(), "Volume", {0, 1, 0});
      touched->AddComponent<BoxCollider>().size = {3, 3, 3};
      touched->GetComponent<BoxCollider>()->isTrigger = true;
    } else {
      touched = &w.Make("Crate", {0, 2.6f, 0}, [&](SceneObject& o) {
        o.AddComponent<RigidBody>();
        o.AddComponent<BoxCollider>().size = Vec3(0.5f);
        o.AddComponent<MeshRenderer>().material.color = kCrateColor;
        o.AddComponent<Health>().hitFlashColor = kFlashColor;
      });
    }
    touched->tag = c.tag;
    w.Run(60);
    EXPECT_EQ(log.Texts(LogLevel::Info), c.info);
    EXPECT_EQ(!touched->ActiveSelf(), c.touchedGone);
    if (c.withHealth) {
      EXPECT_EQ(health->currentHealth, c.healthAfter);
    }
    EXPECT_EQ(Health::isDeath, c.died);
    EXPECT_EQ(p.death, c.died);
    EXPECT_EQ(GUIManager::onFloor, c.onFloor);
    if (!c.trigger) {
      // A taken pickup shows one step of its hit flash; a plain box is left alone.
      ExpectColor(touched->GetComponent<MeshRenderer>()->material.color,
                  c.touchedGone ? kFlashColor : kCrateColor);
    }
  }
}

TEST(PlayerMove, SteeringMarksTheJoystickAsUsedForGood) {
  struct Case {
    const char* name;
    float h;
    bool moveJoy;
  };
  const std::vector<Case> cases = {{"no input", 0, false}, {"a moment of input", 0.2f, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GUIManager::moveJoy = false;
    PlayerWorld w;
    Floor(w.Scene());
    w.Camera(0);
    w.Player();
    w.Run(10);
    w.pad->SetAxis(InputAxis::Horizontal, c.h);
    w.Run(2);
    w.pad->SetAxis(InputAxis::Horizontal, 0);
    w.Run(30);
    EXPECT_EQ(GUIManager::moveJoy, c.moveJoy);
  }
  GUIManager::moveJoy = false;
}

}  // namespace
}  // namespace ct::test
