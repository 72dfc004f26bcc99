// The attack: the knock-back for attackers and victims in several places and of several
// masses, kinematic victims and victims without a body, and no damage while flashing.

#include <gtest/gtest.h>

#include "combat/CombatFixture.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

// Makes an attacker and a victim, calls Attack directly and reads the victim's velocity and hit
// points. A few frames run first, so that both objects are created and updated before the hit. Hit
// points fall inside the Attack call itself, while the push is read after the next physics step,
// which is why a frame comes between an attack and each velocity check.
constexpr float kVelocityTolerance = 0.01f;

TEST(DealDamageAttack, KnocksBackAlongThePushDirectionWithTheLiftOnTop) {
  struct Case {
    const char* name;
    Vec3 attacker, victim;
    float mass;
    bool kinematic;
    float pushHeight, pushForce;
    Vec3 velocity;  // the victim's, after the step that applies the push
  };
  // The expected velocities come from the flat direction from attacker to victim, given an upward
  // part of a tenth of pushHeight, normalised and scaled by pushForce, with pushHeight then added
  // upward. In the first row (3, 0.7, 0) has length 3.081, which gives (9.74, 2.27, 0), and 7 on
  // top makes 9.27. Mass plays no part, and neither does the difference in height.
  const Case cases[] = {
      {"an enemy's hit from 3 m west", {0, 2, 0}, {3, 2, 0}, 1, false, 7, 10, {9.74f, 9.27f, 0}},
      {"a hazard's hit from 2 m south", {5, 1, 5}, {5, 1, 7}, 1, false, 6, 25, {0, 13.18f, 23.95f}},
      {"a heavy victim moves as fast", {5, 1, 5}, {5, 1, 7}, 20, false, 6, 25, {0, 13.18f, 23.95f}},
      {"a light victim moves as fast", {0, 2, 0}, {3, 2, 0}, 0.1f, false, 7, 10, {9.74f, 9.27f, 0}},
      {"from below and to the north-east", {1, 0, 1}, {0, 4, 0}, 1, false, 7, 10,
       {-6.337f, 11.436f, -6.337f}},
      {"straight above with no lift: only stopped", {0, 0, 0}, {0, 3, 0}, 1, false, 0, 10, {0, 0, 0}},
      {"the stomp: only stopped", {0, 3, 0}, {0.4f, 1, 0}, 1, false, 0, 0, {0, 0, 0}},
      {"a kinematic victim is not moved", {0, 2, 0}, {3, 2, 0}, 1, true, 7, 10, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    DealDamage* attacker = nullptr;
    w.Make("Attacker", c.attacker, [&](SceneObject& o) { attacker = &o.AddComponent<DealDamage>(); });
    RigidBody* body = nullptr;
    Health* health = nullptr;
    w.Make("Victim", c.victim, [&](SceneObject& o) {
      body = &o.AddComponent<RigidBody>();
      body->mass = c.mass;
      // Gravity is off so that the velocity after the step is the push alone.
      body->useGravity = false;
      body->isKinematic = c.kinematic;
      o.AddComponent<SphereCollider>().radius = 0.1f;
      health = &o.AddComponent<Health>();
      health->currentHealth = 3;
    });
    w.Run(2);
    // Moving before the hit: the push replaces its velocity.
    if (!c.kinematic) body->SetVelocity({-4, 2, 1});
    attacker->Attack(body->Object(), 1, c.pushHeight, c.pushForce);
    // Not Run(1): a 1/60 s frame can pass without a 0.02 s physics step, and the push would not
    // show yet.
    w.engine.Frame(kStep);
    ExpectNear(body->Velocity(), c.velocity, kVelocityTolerance);
    EXPECT_EQ(health->currentHealth, 2);
  }
}

TEST(DealDamageAttack, TakesNoHitPointsWhileTheVictimFlashes) {
  CombatWorld w;
  DealDamage* attacker = nullptr;
  w.Make("Attacker", {0, 2, 0}, [&](SceneObject& o) { attacker = &o.AddComponent<DealDamage>(); });
  RigidBody* body = nullptr;
  Health* health = nullptr;
  w.Make("Victim", {3, 2, 0}, [&](SceneObject& o) {
    body = &o.AddComponent<RigidBody>();
    body->useGravity = false;
    o.AddComponent<SphereCollider>().radius = 0.1f;
    health = &o.AddComponent<Health>();
    health->currentHealth = 5;
  });
  w.Run(2);
  // Two hits before the victim's next frame update both count.
  attacker->Attack(body->Object(), 1, 7, 10);
  attacker->Attack(body->Object(), 1, 7, 10);
  EXPECT_EQ(health->currentHealth, 3);
  w.Run(1);
  // The flash starts in the victim's own frame update, not in Attack, which is why both hits above
  // counted.
  ASSERT_TRUE(health->flashing);
  // Inside the flash window: pushed, not hurt.
  body->GetTransform().SetPosition({3, 2, 0});
  // At rest again 3 m to the east, so the push must give the same velocity as the first row of the
  // table above.
  body->SetVelocity(Vec3(0));
  w.Run(1);
  attacker->Attack(body->Object(), 1, 7, 10);
  w.engine.Frame(kStep);
  EXPECT_EQ(health->currentHealth, 3);
  ExpectNear(body->Velocity(), {9.74f, 9.27f, 0}, kVelocityTolerance);
  // After it: hurt again.
  w.Run(70);
  ASSERT_FALSE(health->flashing);
  attacker->Attack(body->Object(), 1, 7, 10);
  EXPECT_EQ(health->currentHealth, 2);
}

TEST(DealDamageAttack, AVictimWithoutHealthIsOnlyPushedAndOneWithoutABodyOnlyHurt) {
  CombatWorld w;
  DealDamage* attacker = nullptr;
  w.Make("Attacker", {0, 2, 0}, [&](SceneObject& o) { attacker = &o.AddComponent<DealDamage>(); });
  RigidBody* body = nullptr;
  w.Make("Ball", {3, 2, 0}, [&](SceneObject& o) {
    body = &o.AddComponent<RigidBody>();
    body->useGravity = false;
    o.AddComponent<SphereCollider>().radius = 0.1f;
  });
  Health* post = nullptr;
  w.Make("Post", {0, 2, 3}, [&](SceneObject& o) {
    o.AddComponent<BoxCollider>();
    post = &o.AddComponent<Health>();
    post->currentHealth = 2;
  });
  w.Run(2);
  attacker->Attack(body->Object(), 1, 7, 10);
  attacker->Attack(post->Object(), 1, 7, 10);
  w.engine.Frame(kStep);
  ExpectNear(body->Velocity(), {9.74f, 9.27f, 0}, kVelocityTolerance);
  EXPECT_EQ(post->currentHealth, 1);
  // With no body to push, the post stays where it was made even after a step.
  ExpectNear(post->GetTransform().Position(), {0, 2, 3});
}

}  // namespace
}  // namespace ct::test
