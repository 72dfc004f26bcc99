// The player's rules that reach hit points, with the shipped player: healing on a pickup is
// capped, the kill volume ends the run, and landing on an enemy while falling takes one of its
// hit points where rising past it takes none.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "engine/core/Log.h"

namespace ct::test {
namespace {

TEST(PlayerCombat, APickupHealsUpToFifteenAndNoFurther) {
  struct Case {
    const char* name;
    int before, after;
  };
  const Case cases[] = {{"hurt", 3, 15}, {"just below", 14, 15}, {"already more", 20, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    PlayerMove& player = w.Player();
    Health& health = *player.Object().GetComponent<Health>();
    w.Run(30);
    health.currentHealth = c.before;
    w.Run(1);
    RigidBody& snack = BoxBody(w.Scene(), "Snack", {0, 2.6f, 0}, Vec3(0.5f));
    snack.Object().tag = "Pickup";
    w.Run(60);
    EXPECT_EQ(health.currentHealth, c.after);
    EXPECT_FALSE(snack.Object().ActiveSelf());
    EXPECT_FALSE(health.flashing);
  }
}

TEST(PlayerCombat, TheKillVolumeEndsTheRun) {
  CombatWorld w;
  LogCapture log;
  w.Camera(0);
  PlayerMove& player = w.Player({0, 5, 0});
  SceneObject& pit = Place(w.Scene(), "Kill Volume", {0, -10, 0});
  pit.tag = "ground";
  BoxCollider& volume = pit.AddComponent<BoxCollider>();
  volume.size = {40, 4, 40};
  volume.isTrigger = true;
  ASSERT_TRUE(w.RunUntil([] { return Health::isDeath; }, 200));
  EXPECT_TRUE(player.death);
  EXPECT_EQ(w.engine.GetTime().TimeScale(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "groundddddddd"));
  // The player keeps its hit points and stays where the game stopped.
  EXPECT_EQ(player.Object().GetComponent<Health>()->currentHealth, 3);
  EXPECT_FALSE(player.Object().IsDestroyed());
}

TEST(PlayerCombat, FallingOntoAnEnemyTakesOneHitPointRisingPastItNone) {
  struct Case {
    const char* name;
    float startFeet;     // height of the player's feet above the enemy's top
    float riseSpeed;     // held upward speed, m/s; 0: falls freely
    int enemyHealth;     // after
  };
  const Case cases[] = {
      {"dropped onto it", 2, 0, 2},
      {"rising off it", 0.02f, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    w.Camera(0);
    Health* enemy = nullptr;
    w.Make("Enemy", {0, -0.5f, 0}, [&](SceneObject& o) {
      o.tag = "Enemy";
      o.AddComponent<BoxCollider>().size = {6, 1, 6};
      enemy = &o.AddComponent<Health>();
      enemy->currentHealth = 3;
    });
    if (c.riseSpeed > 0) {
      // Made before the player: sets its speed before each of its physics steps.
      w.hooks->everyStep = [&] {
        if (SceneObject* p = w.Scene().FindWithTag("Player")) {
          p->GetComponent<RigidBody>()->SetVelocity({0, c.riseSpeed, 0});
        }
      };
    }
    PlayerMove& player = w.Player({0, c.startFeet, 0});
    w.Run(90);
    EXPECT_EQ(enemy->currentHealth, c.enemyHealth);
    ASSERT_NE(player.Object().GetComponent<DealDamage>(), nullptr);
  }
}

}  // namespace
}  // namespace ct::test
