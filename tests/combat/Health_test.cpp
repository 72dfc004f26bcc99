// Hit points: the hit flash and its timing, no flash when health rises, impact damage around
// its thresholds with and without a rigid body, the filter tags, and each kind of death.

#include <gtest/gtest.h>

#include <cmath>

#include "combat/CombatFixture.h"
#include "engine/core/Log.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

constexpr const char* kHurt = "sounds/combat/hurt.wav";
constexpr const char* kDead = "sounds/combat/dead.wav";
constexpr const char* kImpact = "sounds/combat/impact.wav";
const Color kOwnColor{0.2f, 0.4f, 0.6f, 1};
const Color kRed{1, 0, 0, 1};

/// A target with its own coloured box, hit points and hurt sound.
Health& Target(CombatWorld& w, Vec3 at, int hitPoints) {
  Health* health = nullptr;
  w.Make("Target", at, [&](SceneObject& o) {
    o.AddComponent<MeshRenderer>().material.color = kOwnColor;
    health = &o.AddComponent<Health>();
    health->currentHealth = hitPoints;
    health->hurtSound = SoundClip{kHurt};
  });
  return *health;
}

Color ShownColor(const Health& h) { return h.Object().GetComponent<MeshRenderer>()->material.color; }

bool Same(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < kColorTolerance && std::abs(a.g - b.g) < kColorTolerance &&
         std::abs(a.b - b.b) < kColorTolerance;
}

TEST(HealthFlash, ADropFlashesInStepsOfTheDelayUntilTheDurationHasPassed) {
  CombatWorld w;
  Health& h = Target(w, {0, 5, 0}, 3);
  w.Run(30);
  ExpectColor(ShownColor(h), kOwnColor);
  h.currentHealth = 2;
  const double dropTime = w.engine.GetTime().GameTime() + kFrame;

  // One colour per frame for 1.2 s from the drop.
  struct Shown {
    double time;
    bool red;
  };
  std::vector<Shown> shown;
  for (int i = 0; i < 72; ++i) {
    w.Run(1);
    const Color c = ShownColor(h);
    ASSERT_TRUE(Same(c, kRed) || Same(c, kOwnColor)) << "frame " << i;
    shown.push_back({w.engine.GetTime().GameTime(), Same(c, kRed)});
  }
  EXPECT_EQ(w.Played(), std::vector<std::string>{kHurt});
  // The first frame of the flash shows the phase held before it: the own colour.
  EXPECT_FALSE(shown.front().red);
  EXPECT_TRUE(shown[1].red);

  // Phases alternate; each whole one lasts until the first frame more than 0.1 s after it began.
  std::vector<std::pair<double, double>> phases;  // start, end (time of the first other colour)
  double lastRedEnd = 0;
  for (std::size_t i = 1; i < shown.size(); ++i) {
    if (shown[i].red != shown[i - 1].red) {
      if (!phases.empty()) phases.back().second = shown[i].time;
      phases.push_back({shown[i].time, 0});
      if (!shown[i].red) lastRedEnd = shown[i].time;
    }
  }
  ASSERT_GE(phases.size(), 8u);
  for (std::size_t i = 0; i + 2 < phases.size(); ++i) {
    SCOPED_TRACE(i);
    const double length = phases[i].second - phases[i].first;
    EXPECT_GT(length, 0.1);
    EXPECT_LE(length, 0.1 + kFrame + 1e-9);
  }
  // Back to the own colour for good once 0.9 s have passed since the drop.
  EXPECT_GT(lastRedEnd, dropTime + 0.9 - 0.1 - kFrame);
  EXPECT_LE(lastRedEnd, dropTime + 0.9 + kFrame + 1e-9);
  EXPECT_FALSE(h.flashing);
  for (const Shown& s : shown) {
    if (s.time > dropTime + 0.9 + kFrame) {
      EXPECT_FALSE(s.red) << s.time;
    }
  }
}

TEST(HealthFlash, RisingHealthNeitherFlashesNorSounds) {
  CombatWorld w;
  Health& h = Target(w, {0, 5, 0}, 3);
  w.Run(10);
  h.currentHealth = 15;
  for (int i = 0; i < 30; ++i) {
    w.Run(1);
    ExpectColor(ShownColor(h), kOwnColor);
  }
  EXPECT_FALSE(h.flashing);
  EXPECT_TRUE(w.Played().empty());
}

TEST(HealthFlash, ASecondDropWhileFlashingRestartsTheWindow) {
  CombatWorld w;
  Health& h = Target(w, {0, 5, 0}, 5);
  w.Run(10);
  h.currentHealth = 4;
  w.Run(30);  // 0.5 s into the flash
  h.currentHealth = 3;
  w.Run(40);  // 0.9 s after the first drop, 0.67 s after the second
  EXPECT_TRUE(h.flashing);
  w.Run(20);
  EXPECT_FALSE(h.flashing);
  ExpectColor(ShownColor(h), kOwnColor);
  EXPECT_EQ(w.Played(), (std::vector<std::string>{kHurt, kHurt}));
}

// ---- Impact damage ----------------------------------------------------------------------------

TEST(HealthImpact, DamageFromBodiesAndFromScenery) {
  struct Case {
    const char* name;
    bool strikerHasBody;  // a kinematic body of `mass` sliding in at `speed`; else the target
                          // itself runs into a wall at `speed`
    float mass;
    float speed;
    bool onlyRigidbodyImpact;
    const char* strikerTag;
    int damage;
  };
  const Case cases[] = {
      // A kinematic body's speed is measured from its positions, a hair off the speed asked
      // for; 10.05 m/s keeps the truncation off the edge of 5 points.
      {"mass 2 at 10", true, 2, 10.05f, false, "Untagged", 5},
      {"mass 1 just above 1 point", true, 1, 4.1f, false, "Untagged", 1},
      {"mass 1 just below 1 point", true, 1, 3.9f, false, "Untagged", 0},
      {"a body when only bodies count", true, 2, 10.05f, true, "Untagged", 5},
      {"a filtered tag", true, 2, 10.05f, false, "Pickup", 0},
      {"wall at 13.5", false, 0, 13.5f, false, "Untagged", 2},
      {"wall just above 6", false, 0, 6.1f, false, "Untagged", 1},
      {"wall just below 6", false, 0, 5.9f, false, "Untagged", 0},
      {"wall when only bodies count", false, 0, 13.5f, true, "Untagged", 0},
      {"a filtered wall", false, 0, 13.5f, false, "Pickup", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    constexpr int kStart = 10;
    Health* health = nullptr;
    RigidBody* target = nullptr;
    w.Make("Target", {0, 5, 0}, [&](SceneObject& o) {
      target = &o.AddComponent<RigidBody>();
      target->useGravity = false;
      o.AddComponent<BoxCollider>();
      health = &o.AddComponent<Health>();
      health->currentHealth = kStart;
      health->takeImpactDmg = true;
      health->onlyRigidbodyImpact = c.onlyRigidbodyImpact;
      health->impactFilterTag = {"Pickup", "Coin"};
      health->impactSound = SoundClip{kImpact};
    });
    if (c.strikerHasBody) {
      w.Make("Striker", {-3, 5, 0}, [&](SceneObject& o) {
        o.tag = c.strikerTag;
        o.AddComponent<BoxCollider>();
        o.AddComponent<RigidBody>().mass = c.mass;
        o.AddComponent<TestCarrier>().velocity = {c.speed, 0, 0};
      });
    } else {
      StaticBox(w.Scene(), "Wall", {3, 5, 0}, {1, 4, 4}).Object().tag = c.strikerTag;
      w.Run(1);
      target->SetVelocity({c.speed, 0, 0});
    }
    w.Run(40);
    EXPECT_EQ(kStart - health->currentHealth, c.damage);
    // Every strike is heard, filtered or not.
    EXPECT_EQ(w.Played().front(), kImpact);
  }
}

TEST(HealthImpact, NoDamageUnlessSwitchedOn) {
  CombatWorld w;
  Health* health = nullptr;
  w.Make("Target", {0, 5, 0}, [&](SceneObject& o) {
    o.AddComponent<RigidBody>().useGravity = false;
    o.AddComponent<BoxCollider>();
    health = &o.AddComponent<Health>();
    health->currentHealth = 10;
  });
  StaticBox(w.Scene(), "Wall", {3, 5, 0}, {1, 4, 4});
  w.Run(1);
  health->Object().GetComponent<RigidBody>()->SetVelocity({20, 0, 0});
  w.Run(40);
  EXPECT_EQ(health->currentHealth, 10);
}

// ---- Death ------------------------------------------------------------------------------------

TEST(HealthDeath, ARespawningObjectComesBackEachTimeAndMournsOnce) {
  CombatWorld w;
  Health* health = nullptr;
  RigidBody* body = nullptr;
  w.Make("Ghost", {2, 3, 4}, [&](SceneObject& o) {
    body = &o.AddComponent<RigidBody>();
    body->useGravity = false;
    o.AddComponent<BoxCollider>();
    health = &o.AddComponent<Health>();
    health->currentHealth = 4;
    health->respawn = true;
    health->deadSound = SoundClip{kDead};
  });
  w.Camera(0);
  w.Run(5);
  for (int death = 0; death < 2; ++death) {
    SCOPED_TRACE(death);
    body->GetTransform().SetPosition({10, 8, -6});
    body->SetVelocity({3, 1, 2});
    health->currentHealth = -2;
    w.Run(1);
    ExpectNear(health->GetTransform().Position(), {2, 3, 4});
    ExpectNear(body->Velocity(), Vec3(0));
    EXPECT_EQ(health->currentHealth, 4);
    EXPECT_FALSE(health->dead);
    w.Run(60);
  }
  std::vector<std::string> deaths;
  for (const SoundRecord& r : w.audio->Record()) {
    if (r.kind == SoundEventKind::Play && r.clip == kDead) {
      deaths.push_back(r.clip);
      ExpectNear(r.position, {0, 5, -8});  // the main camera
    }
  }
  EXPECT_EQ(deaths, std::vector<std::string>{kDead});
}

TEST(HealthDeath, ThePlayerStopsTheGameAndStays) {
  struct Case {
    const char* name;
    bool byCall;  // Death() called with hit points left, as the kill volume does
  };
  const Case cases[] = {{"hit points run out", false}, {"killed outright", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    PlayerMove& player = w.Player();
    Health& health = *player.Object().GetComponent<Health>();
    w.Run(20);
    EXPECT_FALSE(Health::isDeath);
    if (c.byCall) {
      health.Death();
    } else {
      health.currentHealth = 0;
    }
    w.Run(3);
    EXPECT_TRUE(Health::isDeath);
    EXPECT_TRUE(player.death);
    EXPECT_EQ(w.engine.GetTime().TimeScale(), 0);
    EXPECT_FALSE(player.Object().IsDestroyed());
    EXPECT_EQ(health.dead, !c.byCall);
    // Still dead every frame while time stands still, the sound not repeated.
    Health::isDeath = false;
    w.Run(5);
    EXPECT_EQ(Health::isDeath, !c.byCall);
    int deadSounds = 0;
    for (const std::string& clip : w.Played()) deadSounds += clip == kDead;
    EXPECT_EQ(deadSounds, 1);
  }
}

TEST(HealthDeath, AnythingElseGoesAndLeavesItsRemainsInOrder) {
  CombatWorld w;
  Floor(w.Scene());
  const Vec3 at{3, 0.5f, -2};
  Health* health = nullptr;
  w.Make("Enemy", at, [&](SceneObject& o) {
    o.tag = "Enemy";
    o.transform.SetEulerAngles({0, 40, 0});
    o.AddComponent<BoxCollider>();
    health = &o.AddComponent<Health>();
    health->currentHealth = 2;
    health->spawnOnDeath = {TemplateRef{"templates/combat/CrateDebris.json"},
                            TemplateRef{"templates/combat/CrateDust.json"}};
  });
  w.Run(5);
  Handle<SceneObject> enemy = &health->Object();
  health->currentHealth = 0;
  w.Run(1);
  EXPECT_FALSE(enemy.Get());
  std::vector<std::string> remains;
  for (const auto& root : w.Scene().Roots()) {
    if (root->name == "Crate Debris" || root->name == "Crate Dust") {
      remains.push_back(root->name);
      ExpectNear(root->transform.Position(), at);
      ExpectNear(root->transform.EulerAngles(), Vec3(0));
    }
  }
  EXPECT_EQ(remains, (std::vector<std::string>{"Crate Debris", "Crate Dust"}));
}

TEST(HealthDeath, StartingWithoutHitPointsIsReportedAndDiesAtOnce) {
  CombatWorld w;
  LogCapture log;
  Health* health = nullptr;
  w.Make("Doomed Crate", {0, 1, 0}, [&](SceneObject& o) {
    health = &o.AddComponent<Health>();
    health->currentHealth = 0;
  });
  EXPECT_EQ(log.Texts(LogLevel::Warning),
            std::vector<std::string>{"Doomed Crate has 'currentHealth' set to 0 or less in "
                                     "'Health' script: it has died upon scene start"});
  Handle<SceneObject> crate = &health->Object();
  w.Run(1);
  EXPECT_FALSE(crate.Get());
}

}  // namespace
}  // namespace ct::test
