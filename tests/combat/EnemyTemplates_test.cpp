// The shipped enemies: both are set up completely, the small chaser falls to one stomp and the
// brute to three (leaving remains, with the player unhurt), neither a hit nor a bounce (even the
// third of a row) throws the player much higher than a storey, and a player running at full
// speed gets away from either.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/EnemyFixture.h"
#include "player/CharacterMotor.h"

namespace ct::test {
namespace {

struct Kind {
  const char* name;
  std::string path;
  int stomps;    // to defeat it
  int damage;    // taken from the player per hit
};
// The highest an enemy may throw the player, from where it was launched to the top of its arc.
constexpr float kMostLift = 3.0f;
const std::vector<Kind> kKinds = {
    {"chaser", "templates/enemies/Chaser.json", 1, 1},
    {"brute", "templates/enemies/Brute.json", 3, 2},
};

TEST(EnemyTemplates, AreSetUpCompletely) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    LogCapture log;
    SceneObject& enemy = w.Spawn(k.path, Vec3(0));
    w.Run(2);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(enemy.tag, "Enemy");
    ASSERT_NE(enemy.GetComponent<EnemyAI>(), nullptr);
    ASSERT_NE(enemy.GetComponent<Health>(), nullptr);
    Transform* model = enemy.transform.GetChild(2);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(model->Object().GetComponent<Animator>(), nullptr);
    for (std::size_t i : {0u, 1u}) {
      SceneObject& volume = enemy.transform.GetChild(i)->Object();
      // Out of the way of the player's floor checks, which would stomp it from afar.
      EXPECT_EQ(volume.layer, kIgnoreQueriesLayer);
      EXPECT_NE(volume.GetComponent<TriggerParent>(), nullptr);
    }
  }
}

TEST(EnemyTemplates, StompsDefeatThemWithoutHurtingThePlayer) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    Handle<SceneObject> enemy = &w.Spawn(k.path, {0, 1, 0});
    w.Run(30);
    const Vec3 at = enemy->transform.Position();
    PlayerMove& p = w.Player(at + Vec3(0, 2.5f, 0));
    Health& playerHealth = *p.Object().GetComponent<Health>();
    int stomps = 0, lastCount = 0;
    auto countStomps = [&] {
      if (p.onEnemyBounce > lastCount) ++stomps;
      lastCount = p.onEnemyBounce;
    };
    // Each bounce comes back down onto the enemy, as long as it is there.
    w.hooks->everyStep = countStomps;
    ASSERT_TRUE(w.RunUntil([&] {
      countStomps();
      return !enemy;
    }, 900));
    EXPECT_EQ(stomps, k.stomps);
    // The brute is stomped three times in a row, and the remains are no ground to the
    // player: the chain would go on over them.
    EXPECT_EQ(p.onEnemyBounce, k.stomps);
    EXPECT_EQ(playerHealth.currentHealth, 3);
    w.Run(2);
    SceneObject* remains = w.Scene().FindObject("Enemy Remains");
    ASSERT_NE(remains, nullptr);
    EXPECT_LT(Flat(remains->transform.Position(), at), 1.5f);
  }
}

TEST(EnemyTemplates, AHitLiftsThePlayerNoMoreThanAboutThreeMetres) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    w.Spawn(k.path, {0, 0.9f, 5});
    PlayerMove& p = w.Player(Vec3(0));
    Health& health = *p.Object().GetComponent<Health>();
    w.Run(10);
    // Walk into it.
    w.pad->SetAxis(InputAxis::Vertical, 1);
    ASSERT_TRUE(w.RunUntil([&] { return health.currentHealth < 3; }, 300));
    w.pad->SetAxis(InputAxis::Vertical, 0);
    EXPECT_EQ(health.currentHealth, 3 - k.damage);
    // Up to the landing; the enemy may well hit the player again after it.
    const float feetAtHit = p.GetTransform().Position().y - 1;
    float highest = feetAtHit;
    bool left = false;
    for (int i = 0; i < 180 && !(left && p.Grounded()); ++i) {
      w.Run(1);
      left = left || !p.Grounded();
      highest = std::max(highest, p.GetTransform().Position().y - 1);
    }
    EXPECT_TRUE(left);
    EXPECT_GT(highest - feetAtHit, 0.5f);
    EXPECT_LE(highest - feetAtHit, kMostLift);
  }
}

TEST(EnemyTemplates, ABounceLiftsThePlayerNoMoreThanAboutThreeMetres) {
  // Each further enemy in a row bounces higher: the third is the highest a chain of the demo
  // level's enemies reaches.
  for (const Kind& k : kKinds) {
    for (int before : {0, 2}) {
      SCOPED_TRACE(std::string(k.name) + ", enemies stomped before in the row: " +
                   std::to_string(before));
      CombatWorld w;
      Floor(w.Scene());
      w.Camera(0);
      SceneObject& enemy = w.Spawn(k.path, {0, 1, 0});
      w.Run(30);
      PlayerMove& p = w.Player(enemy.transform.Position() + Vec3(0, 2.5f, 0));
      // Still in the air, so no ground test clears it before the landing.
      p.onEnemyBounce = before;
      RigidBody& body = *p.Object().GetComponent<RigidBody>();
      float launchedAt = 0, highest = 0;
      bool launched = false;
      ASSERT_TRUE(w.RunUntil([&] {
        const float y = p.GetTransform().Position().y;
        if (!launched && p.onEnemyBounce > before) {
          launched = true;
          launchedAt = highest = y;
        }
        highest = std::max(highest, y);
        return launched && body.Velocity().y < 0;
      }, 300));
      EXPECT_GT(highest - launchedAt, 0.5f);
      EXPECT_LE(highest - launchedAt, kMostLift);
    }
  }
}

TEST(EnemyTemplates, APlayerAtFullSpeedOutrunsThem) {
  for (const Kind& k : kKinds) {
    SCOPED_TRACE(k.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    // Starts just inside the brute's sight, and both set off at once.
    SceneObject& enemy = w.Spawn(k.path, {0, 0.9f, -5.5f});
    PlayerMove& p = w.Player(Vec3(0));
    RigidBody& enemyBody = *enemy.GetComponent<RigidBody>();
    RigidBody& playerBody = *p.Object().GetComponent<RigidBody>();
    w.pad->SetAxis(InputAxis::Vertical, 1);
    float enemyTop = 0, playerTop = 0;
    for (int i = 0; i < 180; ++i) {
      w.Run(1);
      enemyTop = std::max(enemyTop, enemyBody.Velocity().z);
      playerTop = std::max(playerTop, playerBody.Velocity().z);
    }
    // It does give chase, but falls behind until it loses sight of the player and stops.
    EXPECT_GT(enemyTop, 2);
    EXPECT_GT(playerTop, enemyTop + 2);
    EXPECT_GT(Flat(p.GetTransform().Position(), enemy.transform.Position()), 10);
    EXPECT_LT(glm::length(enemyBody.Velocity()), 0.1f);
  }
}

}  // namespace
}  // namespace ct::test
