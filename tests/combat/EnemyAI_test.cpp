// Enemies: the set-up checks and their log lines, chasing what the sight volume reports and
// stopping short of it, attacking once per entry, the bounce chain of stomps, a stomp on a
// flashing enemy, standing still while the tutorial hands over, and a landing player that
// cannot bounce.

#include <gtest/gtest.h>

#include "combat/EnemyFixture.h"
#include "level_flow/GUIManager.h"
#include "player/CharacterMotor.h"

namespace ct::test {
namespace {

constexpr float kVelocityTolerance = 0.01f;
const SoundClip kAttackSound{"sounds/combat/enemy-attack.wav"};
const SoundClip kBounceSound{"sounds/combat/enemy-bounce.wav"};

// Matches the clip's path exactly and counts over the world's whole life, so a later check has to
// include the earlier plays.
int CountPlayed(const CombatWorld& w, const SoundClip& clip) {
  int n = 0;
  for (const std::string& played : w.Played()) n += played == clip.path ? 1 : 0;
  return n;
}

/// Hit points on a bait, so that attacks on it show; its flash never shields it.
Health& GiveHealth(SceneObject& bait, int hitPoints) {
  Health& h = bait.AddComponent<Health>();
  h.currentHealth = hitPoints;
  h.flashDuration = 0;
  return h;
}

TEST(EnemyAI, ChecksItsSetUpAtCreation) {
  // The texts are compared character for character, so their wording and spelling must stay equal
  // to what the enemy logs.
  const std::string kTag =
      "'EnemyAI' script attached to object without 'Enemy' tag, it has been assign automatically";
  const std::string kNoSight =
      "Assign a trigger with 'TriggerParent' script attached, to 'SightBounds' or enemy will not "
      "be able to see";
  const std::string kNoAttack =
      "Assign a trigger with 'TriggerParent' script attached, to 'AttackBounds' or enemy will "
      "not be able to attack";
  const std::string kSightRelay = "'TriggerParent' script needs attaching to enemy 'SightBounds'";
  const std::string kAttackRelay = "'TriggerParent' script needs attaching to enemy 'attackBounds'";
  // Unset clears the field, NoRelay points it at a child that has a trigger but no TriggerParent,
  // and Relay keeps the volume that MakeEnemy has set up.
  enum Volume { Unset, NoRelay, Relay };
  struct Case {
    const char* name;
    std::string tag;
    Volume sight, attack;
    std::vector<LogLine> lines;  // "@" stands for the enemy's path, "@/Bare" for the bare child
  };
  const std::vector<Case> cases = {
      {"complete", "Enemy", Relay, Relay, {}},
      {"untagged", "Untagged", Relay, Relay, {{LogLevel::Warning, kTag, "@"}}},
      {"no sight volume", "Enemy", Unset, Relay, {{LogLevel::Warning, kNoSight, "@"}}},
      {"no attack volume", "Enemy", Relay, Unset, {{LogLevel::Warning, kNoAttack, "@"}}},
      {"sight volume without relay", "Enemy", NoRelay, Relay,
       {{LogLevel::Error, kSightRelay, "@/Bare"}}},
      {"attack volume without relay", "Enemy", Relay, NoRelay,
       {{LogLevel::Error, kAttackRelay, "@/Bare"}}},
      {"nothing at all, in order", "Player", Unset, Unset,
       {{LogLevel::Warning, kTag, "@"},
        {LogLevel::Warning, kNoSight, "@"},
        {LogLevel::Warning, kNoAttack, "@"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    // Capturing starts before the enemy is made, because the checks log during its creation; no
    // frame is run in this test.
    LogCapture log;
    TestEnemy e = MakeEnemy(w, Vec3(0), {.configure = [&](SceneObject& o, EnemyAI& ai) {
      o.tag = c.tag;
      // The bare child is there in every case, which also shows that a trigger no field points to
      // causes no message.
      SceneObject& bare = w.Scene().CreateObject("Bare", &o);
      bare.AddComponent<SphereCollider>().isTrigger = true;
      auto pick = [&](Volume v, Handle<SceneObject>& field) {
        if (v == Unset) field = nullptr;
        if (v == NoRelay) field = &bare;
      };
      pick(c.sight, ai.sightBounds);
      pick(c.attack, ai.attackBounds);
    }});
    std::vector<LogLine> expected;
    for (LogLine line : c.lines) {
      // Only the leading "@" is replaced, so "@/Bare" becomes the enemy's path followed by
      // "/Bare". The path is known only once the enemy exists, hence the filling in here.
      line.context.replace(0, 1, e.object->Path());
      expected.push_back(line);
    }
    std::vector<LogLine> seen;
    for (const LogLine& line : log.Lines()) {
      if (line.level != LogLevel::Info) seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);
    // The tag is put right whatever it was before, even when it was another meaningful one such as
    // "Player".
    EXPECT_EQ(e.object->tag, "Enemy");
  }
}

TEST(EnemyAI, ChasesFromTheFirstFrameAfterAStepReportsTheBodyInside) {
  CombatWorld w;
  Floor(w.Scene());
  TestEnemy e = MakeEnemy(w, Vec3(0));
  CharacterMotor& motor = *e.object->GetComponent<CharacterMotor>();
  w.Run(10);
  MakeBait(w, {4, 0.5f, 0});

  int steps = 0;
  bool reported = false;
  // Counts the physics steps inside one frame; the loop below sets the count back to zero before
  // each frame.
  w.hooks->everyStep = [&] { ++steps; };
  // Runs before the enemy's frame update: what the relay tells it in this frame.
  w.hooks->everyFrame = [&] { reported = e.sight->colliding; };
  int firstChase = -1, framesWithoutStep = 0;
  for (int frame = 0; frame < 30; ++frame) {
    steps = 0;
    w.Run(1);
    SCOPED_TRACE(frame);
    // A report lasts only for a frame that had a step. Frames of 1/60 s are shorter than steps of
    // 0.02 s, so the 30 frames, half a second, hold about 25 steps and about five frames go
    // without one. In those the enemy falls back to its standing signals although the bait has not
    // left.
    if (steps == 0) {
      ++framesWithoutStep;
      EXPECT_FALSE(reported);
    }
    if (reported && firstChase < 0) {
      firstChase = frame;
      // The push of this frame's MoveTo measured the way to the bait.
      EXPECT_NEAR(motor.DistanceToTarget, 4, 0.05f);
    }
    // Chasing signals only in frames whose steps reported the bait; standing ones otherwise.
    EXPECT_FLOAT_EQ(e.animator->GetFloat("DistanceToTarget"), reported ? 0.6f : 0.5f);
    EXPECT_TRUE(e.animator->GetBool("Grounded"));
    EXPECT_FLOAT_EQ(e.animator->GetFloat("YVelocity"), reported ? 0.0f : 0.1f);
  }
  // The bait appears before the first frame's steps, which report it inside at once.
  EXPECT_EQ(firstChase, 0);
  EXPECT_GT(framesWithoutStep, 0);
  // The enemy gains speed towards the bait even though the frames without a step interrupt the
  // chase.
  EXPECT_GT(e.Body().Velocity().x, 1);
  EXPECT_NEAR(e.Body().Velocity().z, 0, kVelocityTolerance);
}

TEST(EnemyAI, StopsWithinTheStopDistanceMeasuredAcross) {
  struct Case {
    const char* name;
    float stopDistance;
    Vec3 bait;
    bool withModel;
  };
  // Height must not count. The raised bait is about 3.6 m away across but stays 3 m up, so a
  // distance measured in space could never come down to 0.7 and the enemy would not stop.
  const std::vector<Case> cases = {
      {"level", 0.7f, {4, 0.5f, 0}, true},
      {"three metres up", 0.7f, {3, 3.5f, -2}, true},
      {"further stop distance", 2.5f, {-5, 0.5f, 0}, true},
      {"no model: only the signals go", 0.7f, {4, 0.5f, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    Floor(w.Scene());
    TestEnemy e = MakeEnemy(w, Vec3(0), {.withModel = c.withModel,
                                         .configure = [&](SceneObject&, EnemyAI& ai) {
                                           ai.chaseStopDistance = c.stopDistance;
                                         }});
    MakeBait(w, c.bait);
    w.Run(240);
    const float across = Flat(e.object->transform.Position(), c.bait);
    // Together with the next check this leaves a band 0.6 m wide: 0.1 to 0.7 for the default cases
    // and 1.9 to 2.5 for the longer stop distance.
    EXPECT_LE(across, c.stopDistance);
    // It stopped pushing at the stop distance: only its run-out took it further in.
    EXPECT_GT(across, c.stopDistance - 0.6f);
    EXPECT_LT(glm::length(e.Body().Velocity()), 0.05f);
    // Two more seconds show that the stop lasts, with no creeping closer and no drifting back out.
    w.Run(120);
    EXPECT_NEAR(Flat(e.object->transform.Position(), c.bait), across, 0.01f);
  }
}

TEST(EnemyAI, WithoutChaseItStandsButStillAttacks) {
  CombatWorld w;
  Floor(w.Scene());
  TestEnemy e = MakeEnemy(w, Vec3(0), {.configure = [](SceneObject&, EnemyAI& ai) {
    ai.chase = false;
    ai.attackSound = kAttackSound;
  }});
  w.Run(5);
  MakeBait(w, {3, 0.5f, 0});
  w.Run(60);
  // A second with a bait in sight moves it by less than a millimetre, so seeing alone has no
  // effect when chase is off.
  EXPECT_LT(Flat(e.object->transform.Position(), Vec3(0)), 1e-3f);
  EXPECT_FLOAT_EQ(e.animator->GetFloat("DistanceToTarget"), 0.5f);
  EXPECT_FLOAT_EQ(e.animator->GetFloat("YVelocity"), 0.1f);

  Health* hurt = nullptr;
  bool attackSignals = false;
  w.Make("Victim", {0.8f, 0.5f, 0}, [&](SceneObject& o) {
    o.tag = "Player";
    // A kinematic body with a trigger collider is reported by the attack volume but cannot shove
    // the enemy, so the last position check measures the enemy's own movement alone.
    o.AddComponent<RigidBody>().isKinematic = true;
    o.AddComponent<SphereCollider>().radius = 0.2f;
    o.GetComponent<SphereCollider>()->isTrigger = true;
    hurt = &GiveHealth(o, 5);
  });
  for (int i = 0; i < 30; ++i) {
    w.Run(1);
    // The attack signal is brief, so it is looked for after every frame; Grounded is otherwise
    // true while the enemy stands on the floor.
    attackSignals = attackSignals || !e.animator->GetBool("Grounded");
  }
  EXPECT_EQ(hurt->currentHealth, 4);
  EXPECT_TRUE(attackSignals);
  EXPECT_EQ(CountPlayed(w, kAttackSound), 1);
  EXPECT_LT(Flat(e.object->transform.Position(), Vec3(0)), 1e-3f);
}

TEST(EnemyAI, AttacksOncePerEntry) {
  CombatWorld w;
  Floor(w.Scene());
  SceneObject& camera = w.Camera(0);
  MakeEnemy(w, Vec3(0), {.configure = [](SceneObject&, EnemyAI& ai) {
    // Without chasing, the enemy keeps its place and the victim's moves alone decide when it
    // enters the attack volume.
    ai.chase = false;
    ai.attackDmg = 2;
    ai.attackSound = kAttackSound;
  }});
  SceneObject& victim = MakeBait(w, {0.8f, 0.5f, 0});
  Health& hurt = GiveHealth(victim, 10);
  // Stays inside for two seconds: one attack.
  w.Run(120);
  // The victim's flash lasts no time, so a second attack during the stay would have shown as 6
  // instead of 8.
  EXPECT_EQ(hurt.currentHealth, 8);
  EXPECT_EQ(CountPlayed(w, kAttackSound), 1);
  // Out and back in: one more.
  victim.transform.SetPosition({10, 0.5f, 0});
  // Half a second outside gives the steps time to report the victim gone, without which coming
  // back would not count as a new entry.
  w.Run(30);
  victim.transform.SetPosition({0.8f, 0.5f, 0});
  w.Run(60);
  EXPECT_EQ(hurt.currentHealth, 6);
  // An assertion, since the next check reads the last sound record and needs one to exist.
  ASSERT_EQ(CountPlayed(w, kAttackSound), 2);
  // Heard where the listener is.
  EXPECT_EQ(w.audio->Record().back().position, camera.transform.Position());
}

TEST(EnemyAI, StompsInARowBounceHigherEachTime) {
  struct Case {
    const char* name;
    Vec3 bounceForce;
    std::vector<float> ups;
  };
  // Each stomp in a row adds 1.5 to the upward launch, whatever the base: 13, 14.5, 16 and 6, 7.5,
  // 9.
  const std::vector<Case> cases = {
      {"default bounce", {0, 13, 0}, {13, 14.5f, 16}},
      {"softer bounce", {0, 6, 0}, {6, 7.5f, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    // Three enemies on one spot, one at a time: each stomped one makes way for the next while
    // the player is high above, so the player never touches other ground in between.
    std::vector<TestEnemy> enemies;
    for (int i = 0; i < 3; ++i) {
      enemies.push_back(MakeEnemy(w, Vec3(0), {.tags = {"Nobody"},
                                              .configure = [&](SceneObject&, EnemyAI& ai) {
                                                ai.bounceForce = c.bounceForce;
                                                ai.bounceSound = kBounceSound;
                                              }}));
      if (i > 0) enemies.back().object->SetActive(false);
    }
    PlayerMove& p = w.BarePlayer({0, 3, 0}, {{0, -0.5f, 0}});
    RigidBody& body = *p.Object().GetComponent<RigidBody>();
    std::vector<float> ups;
    std::vector<int> counts;
    std::size_t current = 0;
    int lastCount = 0;
    // Runs in every physics step and has two jobs: it records a launch when the player's bounce
    // count changes, and it swaps the stomped enemy for the next one. Polling once a frame would
    // be too coarse for the first, as the launch speed is wanted before more gravity acts on it.
    w.hooks->everyStep = [&] {
      if (p.onEnemyBounce != lastCount) {
        // The step after a stomp: the bounce's launch, less one step of gravity.
        ups.push_back(body.Velocity().y + 9.81f * 0.02f);
        // The launch is read as 12.804 and becomes 13 again with the 0.196 that one step of
        // gravity took.
        counts.push_back(p.onEnemyBounce);
        lastCount = p.onEnemyBounce;
      }
      const bool stomped = p.LastEnemyStomped() == enemies[current].ai;
      // The swap waits for height, so the next enemy does not appear inside the player. After it,
      // LastEnemyStomped still names the old enemy while current names the new one, so no further
      // swap happens until the next landing. The last enemy stays, as nothing follows it.
      if (stomped && current + 1 < enemies.size() && p.GetTransform().Position().y > 3) {
        enemies[current].object->SetActive(false);
        enemies[++current].object->SetActive(true);
      }
    };
    w.RunUntil([&] { return ups.size() == 3; }, 1200);
    // Stops the test here if a stomp is missing, since the loop below indexes the expected values
    // by the recorded ones.
    ASSERT_EQ(ups.size(), c.ups.size());
    for (std::size_t i = 0; i < ups.size(); ++i) {
      EXPECT_NEAR(ups[i], c.ups[i], kVelocityTolerance) << "stomp " << i;
      EXPECT_EQ(counts[i], int(i) + 1);
    }
    EXPECT_EQ(CountPlayed(w, kBounceSound), 3);
  }
}

TEST(EnemyAI, AStompOnAFlashingEnemyStopsItButTakesNoHitPoint) {
  struct Case {
    const char* name;
    bool flashing;
    int healthAfter;
  };
  // Both cases end at 2 for different reasons: the flashing enemy was set to 2 beforehand and
  // loses nothing, while the other starts at 3 and loses one to the stomp.
  const std::vector<Case> cases = {{"flashing", true, 2}, {"not flashing", false, 2}};
  constexpr float kCoast = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CombatWorld w;
    Floor(w.Scene());
    w.Camera(0);
    Health* health = nullptr;
    // Coasts along x without braking.
    TestEnemy e = MakeEnemy(w, {-6, 0, 0}, {.tags = {"Nobody"},
                                            .configure = [&](SceneObject& o, EnemyAI& ai) {
                                              ai.chase = false;
                                              ai.deceleration = 0;
                                              health = &o.AddComponent<Health>();
                                              health->currentHealth = 3;
                                              // Five seconds outlast the fall, which is given at
                                              // most 120 frames, or two seconds.
                                              health->flashDuration = 5;
                                            }});
    // Health has to see the full 3 in an update first, otherwise the drop to 2 would not be
    // noticed as a hit and no flash would start.
    w.Run(2);
    // A hit just before: 3 down to 2, and flashing from then on.
    if (c.flashing) health->currentHealth = 2;
    w.Run(2);
    ASSERT_EQ(health->flashing, c.flashing);
    e.Body().SetVelocity({kCoast, 0, 0});
    PlayerMove& p = w.BarePlayer({-6, 2, 0}, {{0, -0.5f, 0}});
    RigidBody& player = *p.Object().GetComponent<RigidBody>();
    float speedAfter = -1;
    // Keeps the falling player above the enemy until it lands.
    w.hooks->everyStep = [&] {
      if (!p.LastEnemyStomped()) {
        player.SetVelocity({kCoast, player.Velocity().y, 0});
      } else if (speedAfter < 0) {
        // Taken once, in the first step that finds the stomp registered, before anything else can
        // slow the enemy. It shows that the stomp itself took the 3 m/s away.
        speedAfter = glm::length(e.Body().Velocity());
      }
    };
    ASSERT_TRUE(w.RunUntil([&] { return speedAfter >= 0; }, 120));
    // The player bounces in both cases; the flash shields the enemy's hit points but not the
    // player's launch.
    EXPECT_GT(player.Velocity().y, 5);
    EXPECT_LT(speedAfter, 0.5f);
    w.Run(5);
    EXPECT_EQ(health->currentHealth, c.healthAfter);
  }
}

TEST(EnemyAI, StandsStillWhileTheTutorialHandsOver) {
  struct Case {
    const char* name;
    bool tutComplete;
  };
  const std::vector<Case> cases = {{"playing", false}, {"handing over", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is static and outlives each world, so every case begins from a known value.
    GUIManager::tutComplete = false;
    CombatWorld w;
    Floor(w.Scene());
    TestEnemy e = MakeEnemy(w, Vec3(0), {.configure = [](SceneObject&, EnemyAI& ai) {
      ai.attackSound = kAttackSound;
    }});
    w.Run(2);
    // A marker that neither standing (0.5) nor chasing (0.6) would write: if it is still there at
    // the end, the enemy has not touched its signals.
    e.animator->SetFloat("DistanceToTarget", 0.25f);
    // Set only after the enemy has been created and has run two ordinary frames, so the change
    // takes effect on a working enemy.
    GUIManager::tutComplete = c.tutComplete;
    // Sliding sideways, with something to chase ahead and something to hit within reach.
    e.Body().SetVelocity({0, 0, 2});
    MakeBait(w, {4, 0.5f, 0});
    Health& hurt = GiveHealth(MakeBait(w, {0.8f, 0.5f, 0.5f}), 5);
    w.Run(30);
    GUIManager::tutComplete = false;
    const Vec3 v = e.Body().Velocity();
    if (c.tutComplete) {
      EXPECT_NEAR(v.x, 0, kVelocityTolerance);
      EXPECT_NEAR(v.z, 2, kVelocityTolerance);  // not even braked
      EXPECT_EQ(hurt.currentHealth, 5);
      EXPECT_EQ(CountPlayed(w, kAttackSound), 0);
      EXPECT_FLOAT_EQ(e.animator->GetFloat("DistanceToTarget"), 0.25f);
    } else {
      // The counterpart without the hand-over: the enemy is pushed towards the bait along x, its
      // sideways slide of 2 is braked below 1, and one attack takes the near bait from 5 to 4.
      EXPECT_GT(v.x, 0.5f);
      EXPECT_LT(v.z, 1);
      EXPECT_EQ(hurt.currentHealth, 4);
      EXPECT_EQ(CountPlayed(w, kAttackSound), 1);
    }
  }
}

TEST(EnemyAI, APlayerWithoutMovementCannotBounce) {
  const std::string kWarning =
      "'Player' tagged object landed on enemy, but without playerMove script attached, is unable "
      "to bounce";
  CombatWorld w;
  Floor(w.Scene());
  TestEnemy e = MakeEnemy(w, {2, 0, 1}, {.configure = [](SceneObject&, EnemyAI& ai) {
    ai.bounceSound = kBounceSound;
  }});
  MakeBait(w, {9, 0.5f, 9});
  w.Run(2);
  // Started after creation and two frames, so that it holds only what the two calls below log.
  LogCapture log;
  e.ai->BouncedOn();
  e.ai->BouncedOn();
  // The warning comes with each call rather than once, and with an empty context.
  const std::vector<LogLine> expected(2, LogLine{LogLevel::Warning, kWarning, ""});
  EXPECT_EQ(log.Lines(), expected);
  // The missing movement does not silence the bounce, which sounds at the enemy and not at the
  // listener as the attack does.
  ASSERT_EQ(CountPlayed(w, kBounceSound), 2);
  EXPECT_EQ(w.audio->Record().back().position, e.object->transform.Position());
}

}  // namespace
}  // namespace ct::test
