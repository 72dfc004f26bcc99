// Physics materials: the combine rule, the default material's report, and what friction and
// bounciness do to bodies; the scene-data form of a material.

#include <gtest/gtest.h>

#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

using Combine = PhysicsMaterialCombine;

// Of two different modes the stronger decides for both colliders: maximum over multiply, multiply
// over minimum, minimum over average. For 0.2 and 0.6, average against minimum gives 0.2 rather
// than 0.4, and minimum against multiply gives 0.2 × 0.6 = 0.12.
TEST(PhysicsMaterial, CombineRule) {
  struct Case {
    const char* name;
    Combine a, b;
    float expected;  // for the values 0.2 and 0.6
  };
  const std::vector<Case> cases = {
      {"average", Combine::Average, Combine::Average, 0.4f},
      {"multiply", Combine::Multiply, Combine::Multiply, 0.12f},
      {"minimum", Combine::Minimum, Combine::Minimum, 0.2f},
      {"maximum", Combine::Maximum, Combine::Maximum, 0.6f},
      {"minimum wins over average", Combine::Average, Combine::Minimum, 0.2f},
      {"multiply wins over minimum", Combine::Minimum, Combine::Multiply, 0.12f},
      {"multiply wins over average", Combine::Multiply, Combine::Average, 0.12f},
      {"maximum wins over multiply", Combine::Multiply, Combine::Maximum, 0.6f},
      {"maximum wins over average", Combine::Maximum, Combine::Average, 0.6f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(CombineMaterialValues(0.2f, c.a, 0.6f, c.b), c.expected, 1e-6f);
    // The mode travels with its value, so swapping the two sides must not change the result.
    EXPECT_NEAR(CombineMaterialValues(0.6f, c.b, 0.2f, c.a), c.expected, 1e-6f);
  }
}

// GetMaterial falls back to the default values while the optional `material` is empty, and gives
// the assigned one as soon as it is set, with no step in between.
TEST(PhysicsMaterial, ColliderWithoutOneReportsTheDefault) {
  Engine engine;
  BoxCollider& box = StaticBox(engine.CurrentScene(), "Box", {0, 0, 0}, Vec3(1));
  EXPECT_EQ(box.GetMaterial().name, "Default (Instance)");
  EXPECT_EQ(box.GetMaterial().dynamicFriction, 0.6f);
  EXPECT_EQ(box.GetMaterial().bounciness, 0.0f);
  EXPECT_EQ(box.GetMaterial().frictionCombine, Combine::Average);
  box.material = PhysicsMaterial{.name = "Frictionless", .dynamicFriction = 0, .staticFriction = 0};
  EXPECT_EQ(box.GetMaterial().name, "Frictionless");
}

TEST(PhysicsMaterial, FrictionSetsHowFarABoxSlides) {
  // A box launched at 4 m/s along a floor of the default material stops after v² / (2 μ g).
  struct Case {
    const char* name;
    std::optional<PhysicsMaterial> boxMaterial;
    float expectedDistance;
  };
  const float v = 4;
  // Friction slows the box at μg: 16 / (2 × 0.6 × 9.81) = 1.36 m for 0.6, 2.04 m for 0.4 and 2.72
  // m for 0.3.
  auto slide = [&](float mu) { return v * v / (2 * mu * kGravity); };
  const std::vector<Case> cases = {
      {"both default: 0.6", std::nullopt, slide(0.6f)},
      {"average of 0.2 and 0.6", PhysicsMaterial{.dynamicFriction = 0.2f}, slide(0.4f)},
      {"multiply by 0: frictionless, still going after 1.5 s",
       PhysicsMaterial{.name = "Frictionless",
                       .dynamicFriction = 0,
                       .staticFriction = 0,
                       .frictionCombine = Combine::Multiply},
       v * 1.5f},
      {"minimum of 0.3 and 0.6",
       PhysicsMaterial{.dynamicFriction = 0.3f, .frictionCombine = Combine::Minimum}, slide(0.3f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    Floor(s);
    RigidBody& box = BoxBody(s, "Box", {0, 0.5f, 0});
    box.Object().GetComponent<BoxCollider>()->material = c.boxMaterial;
    // Friction at the base could otherwise tip the box, and the distance would not come from
    // sliding alone.
    box.constraints = RigidBodyConstraints::FreezeRotation;
    // Lets the box settle on the floor first, so friction acts from the moment of launch.
    StepPhysics(engine, 2);
    box.SetVelocity({v, 0, 0});
    // 75 steps make 1.5 s. The slowest stop, at 0.3, takes 4 / (0.3 × 9.81) = 1.36 s, so the boxes
    // with friction are at rest by then.
    StepPhysics(engine, 75);
    EXPECT_NEAR(box.GetTransform().Position().x, c.expectedDistance, c.expectedDistance * 0.1f);
  }
}

TEST(PhysicsMaterial, BouncinessReturnsTheFall) {
  struct Case {
    const char* name;
    std::optional<PhysicsMaterial> ballMaterial;
    float minApex, maxApex;  // metres above the floor after the first bounce
  };
  const std::vector<Case> cases = {
      {"default: no bounce", std::nullopt, 0, 0.05f},
      {"bounciness 0.8, maximum against the floor's 0",
       PhysicsMaterial{.bounciness = 0.8f, .bounceCombine = Combine::Maximum}, 0.64f * 3 * 0.8f,
       0.64f * 3 * 1.2f},
      {"bounciness 0.8, averaged with the floor's 0", PhysicsMaterial{.bounciness = 0.8f},
       0.16f * 3 * 0.6f, 0.16f * 3 * 1.4f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    Floor(s);
    RigidBody& ball = SphereBody(s, "Ball", {0, 3.5f, 0});
    ball.Object().GetComponent<SphereCollider>()->material = c.ballMaterial;
    // Fall to the floor, then find the highest point of the way back up.
    float apex = 0;
    bool bounced = false;
    for (int i = 0; i < 200; ++i) {
      StepPhysics(engine, 1);
      float bottom = ball.GetTransform().Position().y - 0.5f;
      // Upward speed marks the bounce. Until then the apex stays 0, so the starting height is not
      // taken for it, and a ball that never rises runs through the whole loop and ends with 0.
      if (!bounced && ball.Velocity().y > 0) bounced = true;
      if (bounced) apex = std::max(apex, bottom);
      if (bounced && ball.Velocity().y < 0) break;
    }
    EXPECT_GE(apex, c.minApex);
    EXPECT_LE(apex, c.maxApex);
  }
}

TEST(PhysicsMaterial, SceneData) {
  // A material names no scene objects, so reading one must work with a context that refuses to
  // resolve any.
  struct NoObjects : FieldReadContext {
    Result<SceneObject*> ResolveObject(std::string_view) const override { return Error{"none"}; }
  } ctx;
  using Codec = FieldCodec<std::optional<PhysicsMaterial>>;
  std::optional<PhysicsMaterial> m;
  ASSERT_TRUE(Codec::Read(
      Json::parse(R"({"name": "Ice", "dynamicFriction": 0.05, "frictionCombine": 2})"), m, ctx));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->name, "Ice");
  EXPECT_EQ(m->dynamicFriction, 0.05f);
  // Absent from the JSON, so it keeps its default.
  EXPECT_EQ(m->staticFriction, 0.6f);
  EXPECT_EQ(m->frictionCombine, Combine::Minimum);

  // `m` still holds Ice here: null has to empty it, not leave it as it was.
  ASSERT_TRUE(Codec::Read(Json(nullptr), m, ctx));
  EXPECT_FALSE(m.has_value());

  // An unknown field is refused rather than skipped, so a misspelt name in scene data shows up.
  auto bad = Codec::Read(Json::parse(R"({"friction": 1})"), m, ctx);
  ASSERT_FALSE(bad.Ok());
  EXPECT_EQ(bad.Message(), "physics material has no field \"friction\"");
  auto badMode = Codec::Read(Json::parse(R"({"bounceCombine": 7})"), m, ctx);
  ASSERT_FALSE(badMode.Ok());
  EXPECT_EQ(badMode.Message(), "bounceCombine: combine mode 7 is not 0..3");
}

}  // namespace
}  // namespace ct::test
