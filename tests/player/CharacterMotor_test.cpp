// The character motor: its set-up of the body and the collider's material, the push towards a
// destination with its stop distance, the two turns, and the soft speed limit.

#include <gtest/gtest.h>

#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

// Checks the motor one physics step at a time, so that each expected number follows by hand from a
// rate times the step. The set-up test builds its own engine, because it varies what is on the
// object before the motor wakes. The others share Floater: they give the body a velocity or leave
// it at rest, make one motor call inside the first step, and read the body, the transform and the
// motor's own fields once that step is over. Each case builds a new world, so nothing carries over
// from the one before.
constexpr float kExact = 1e-4f;
constexpr float kDegrees = 0.01f;

/// A floating box (no gravity) at the origin, facing +z, with a motor.
struct Floater {
  // Holds the scene with the three objects pointed to below, so the pointers are good only as long
  // as this Floater lives.
  Engine engine;
  CharacterMotor* motor = nullptr;
  RigidBody* body = nullptr;
  TestHooks* hooks = nullptr;

  Floater() {
    hooks = &Place(engine.CurrentScene(), "Hooks", Vec3(0)).AddComponent<TestHooks>();
    SceneObject& o = Place(engine.CurrentScene(), "Walker", Vec3(0));
    body = &o.AddComponent<RigidBody>();
    // With gravity off, a change of velocity comes from the motor alone, and a falling body keeps
    // its exact speed.
    body->useGravity = false;
    // A material of its own: this box never touches anything.
    o.AddComponent<BoxCollider>().material = PhysicsMaterial{.name = "Floating"};
    motor = &o.AddComponent<CharacterMotor>();
  }

  /// Runs `call` in the first physics step, then lets that step finish.
  void InFirstStep(std::function<void()> call) {
    bool done = false;
    // A frame may run no physics step, so frames are run until the hook has fired. The flag keeps
    // the call to one even if a frame runs several steps. Forces show in the velocity only after
    // the step, which is why callers read the body after this returns.
    hooks->everyStep = [&] {
      if (!done) call();
      done = true;
    };
    while (!done) engine.Frame(kFrame);
    // The hook refers to the locals `done` and `call`, so it must not outlive this function.
    hooks->everyStep = nullptr;
  }
};

TEST(CharacterMotor, SetsUpItsBodyAndMaterialAtCreation) {
  const std::string kWarning =
      "No physics material found for CharacterMotor, a frictionless one has been created and "
      "assigned";
  struct Case {
    const char* name;
    bool sidescroller;
    std::optional<PhysicsMaterial> own;
    RigidBodyConstraints constraints;
    bool warned;
  };
  const PhysicsMaterial ice{.name = "Ice", .dynamicFriction = 0.02f, .staticFriction = 0.02f};
  const PhysicsMaterial rubber{.name = "Rubber"};
  // The side-scroller's constraints are the walker's plus the bit of value 8 (112 + 8 = 120).
  // Rubber sets no friction of its own, which shows that having a material is what counts, not how
  // slippery it is.
  const std::vector<Case> cases = {
      {"walker without a material", false, std::nullopt, RigidBodyConstraints(112), true},
      {"side-scroller", true, std::nullopt, RigidBodyConstraints(120), true},
      {"own slippery material", false, ice, RigidBodyConstraints(112), false},
      {"own material with default friction", false, rubber, RigidBodyConstraints(112), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log;
    SceneObject& o = Place(engine.CurrentScene(), "Walker", {0, 1, 0});
    // Kept inactive until the material and `sidescroller` are set, because the motor's set-up
    // reads both and runs once the object is activated.
    o.SetActive(false);
    o.AddComponent<RigidBody>();
    BoxCollider& collider = o.AddComponent<BoxCollider>();
    collider.material = c.own;
    o.AddComponent<CharacterMotor>().sidescroller = c.sidescroller;
    o.SetActive(true);

    const RigidBody& body = *o.GetComponent<RigidBody>();
    EXPECT_EQ(int(body.constraints), int(c.constraints));
    EXPECT_EQ(body.interpolation, RigidBodyInterpolation::Interpolate);
    const PhysicsMaterial& m = collider.GetMaterial();
    if (c.own) {
      EXPECT_EQ(m, *c.own);
    } else {
      EXPECT_EQ(m.name, "Frictionless");
      EXPECT_EQ(m.frictionCombine, PhysicsMaterialCombine::Multiply);
      EXPECT_EQ(m.bounceCombine, PhysicsMaterialCombine::Multiply);
      EXPECT_EQ(m.dynamicFriction, 0);
      EXPECT_EQ(m.staticFriction, 0);
      EXPECT_EQ(m.bounciness, 0);
    }
    std::vector<LogLine> expected;
    if (c.warned) expected.push_back({LogLevel::Warning, kWarning, "Walker"});
    // Compares the whole log, so a case with its own material must log nothing at all.
    EXPECT_EQ(log.Lines(), expected);
  }
}

TEST(CharacterMotor, MoveToPushesOnlyBeyondTheStopDistance) {
  struct Case {
    const char* name;
    Vec3 destination;
    float stopDistance;
    bool ignoreY;
    bool arrived;
    float distance;
    Vec3 velocity;
  };
  // The speed gained in one step at acceleration 70: 70 × 0.02 = 1.4 m/s.
  const float push = 70 * kStep;
  // Arrival includes the stop distance itself: 2 m with a stop distance of 2 gets no push, 2.001 m
  // gets the full one. The diagonal is 50 m long, so its direction is (0.6, 0, 0.8) and the push
  // gives (0.84, 0, 1.12) m/s. Ignoring Y also takes the height out of the reported distance, 0
  // instead of 5.
  const std::vector<Case> cases = {
      {"exactly at the stop distance", {2, 0, 0}, 2, true, true, 2, {0, 0, 0}},
      {"just beyond it", {2.001f, 0, 0}, 2, true, false, 2.001f, {push, 0, 0}},
      {"straight above, ignoring Y", {0, 5, 0}, 0, true, true, 0, {0, 0, 0}},
      {"straight above, counting Y", {0, 5, 0}, 0, false, false, 5, {0, push, 0}},
      {"diagonal, full push whatever the distance", {30, 0, 40}, 0.7f, true, false, 50,
       {push * 0.6f, 0, push * 0.8f}},
      {"on the spot", {0, 0, 0}, 0, true, true, 0, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Floater f;
    bool arrived = false;
    f.InFirstStep([&] { arrived = f.motor->MoveTo(c.destination, 70, c.stopDistance, c.ignoreY); });
    EXPECT_EQ(arrived, c.arrived);
    EXPECT_NEAR(f.motor->DistanceToTarget, c.distance, kExact);
    EXPECT_NEAR(glm::length(f.body->Velocity() - c.velocity), 0, kExact);
  }
}

TEST(CharacterMotor, TurnsTowardsItsVelocityFasterWhenFaster) {
  struct Case {
    const char* name;
    Vec3 velocity;
    bool ignoreY;
    float heading;  // after one step, degrees
  };
  // Turn speed 1: the fraction of the turn per step is speed × 1 × 0.02.
  const std::vector<Case> cases = {
      {"too slow to turn", {0.05f, 0, 0}, true, 0},
      {"exactly 0.1 m/s", {0.1f, 0, 0}, true, 0},
      {"falling straight down, ignoring Y", {0, -5, 0.05f}, true, 0},
      {"2 m/s sideways", {2, 0, 0}, true, 90 * 2 * kStep},
      {"4 m/s sideways", {4, 0, 0}, true, 90 * 4 * kStep},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Floater f;
    f.body->SetVelocity(c.velocity);
    f.InFirstStep([&] { f.motor->RotateToVelocity(1, c.ignoreY); });
    EXPECT_NEAR(f.motor->GetTransform().EulerAngles().y, c.heading, kDegrees);
  }
}

TEST(CharacterMotor, TurnsToFaceAPoint) {
  struct Case {
    const char* name;
    Vec3 point;
    float heading;  // after one step at turn speed 5: a tenth of the turn
  };
  // The fraction is 5 × 0.02 = 0.1, so 90° gives 9°. A turn to the left gives −9°, which reads
  // back as 351.
  const std::vector<Case> cases = {
      {"to the right", {10, 0, 0}, 9},
      {"to the left and higher", {-10, 3, 0}, 351},
      {"straight above: nothing to face", {0, 4, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Floater f;
    f.InFirstStep([&] { f.motor->RotateToDirection(c.point, 5, true); });
    Quat r = f.motor->GetTransform().Rotation();
    // A point straight above leaves a direction of length zero once Y is ignored, and normalizing
    // that would fill the rotation with NaN.
    ASSERT_FALSE(std::isnan(r.w));
    EXPECT_NEAR(f.motor->GetTransform().EulerAngles().y, c.heading, kDegrees);
  }
}

TEST(CharacterMotor, ManageSpeedBrakesHarderAboveTheLimitWithoutClamping) {
  struct Case {
    const char* name;
    Vec3 velocity;
    bool ignoreY;
    Vec3 after;
    Vec3 currentSpeed;
  };
  // Deceleration 7.6 and limit 9: one brake takes 15.2 % off, two take 30.4 %.
  const float once = 1 - 7.6f * kStep, twice = 1 - 2 * 7.6f * kStep;
  // The limit looks at the full velocity even when Y is ignored: (1, -20, 0) brakes twice, to
  // 0.696 sideways, while its fall stays at -20. Counting Y, a fall of 30 m/s slows to 20.88,
  // still far above 9, so the limit does not clamp.
  const std::vector<Case> cases = {
      {"at rest", {0, 0, 0}, true, {0, 0, 0}, {0, 0, 0}},
      {"below the limit", {5, 0, 0}, true, {5 * once, 0, 0}, {5, 0, 0}},
      {"above the limit", {0, 0, 10}, true, {0, 0, 10 * twice}, {0, 0, 10}},
      {"falling straight down, ignoring Y", {0, -30, 0}, true, {0, -30, 0}, {0, 0, 0}},
      {"slow but falling fast, ignoring Y", {1, -20, 0}, true, {twice, -20, 0}, {1, 0, 0}},
      {"falling fast, counting Y", {0, -30, 0}, false, {0, -30 * twice, 0}, {0, -30, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Floater f;
    f.body->SetVelocity(c.velocity);
    f.InFirstStep([&] { f.motor->ManageSpeed(7.6f, 9, c.ignoreY); });
    EXPECT_NEAR(glm::length(f.body->Velocity() - c.after), 0, kExact);
    // `currentSpeed` holds the velocity from before the braking, without its Y part when Y is
    // ignored.
    EXPECT_NEAR(glm::length(f.motor->currentSpeed - c.currentSpeed), 0, kExact);
  }
}

}  // namespace
}  // namespace ct::test
