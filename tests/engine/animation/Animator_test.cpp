// Animator parameters and the reactions that show them on the model.

#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/Animation.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

/// Dummy references: reactions name no objects by reference.
class NoReferences final : public FieldReadContext {
 public:
  // Fails whatever reference it is given, so a read that needed an object would show up as this
  // error. The reader still needs a context argument, which is why the class exists.
  Result<SceneObject*> ResolveObject(std::string_view) const override {
    return Error{"no references here"};
  }
};

// A scene with a Player and its child Body, where the reactions under test move the Body. The
// engine's scene holds both objects; the pointers here only borrow them and are valid as long as
// the model's own engine keeps that scene.
struct Model {
  Engine engine;
  SceneObject* root = nullptr;
  SceneObject* body = nullptr;
  Animator* animator = nullptr;

  // The order matters: the reactions name "Body" as their target, so the child and the reaction
  // list must be in place before the first frame starts the animator.
  explicit Model(std::vector<AnimatorReaction> reactions) {
    root = &engine.CurrentScene().CreateObject("Player");
    body = &engine.CurrentScene().CreateObject("Body", root);
    animator = &root->AddComponent<Animator>();
    animator->reactions = std::move(reactions);
    engine.Frame(kFrame);  // starts: rest poses taken
  }
  // Signed angle in degrees of the body's local rotation. Only the sign of the dot product with
  // the given axis is used, so the size is that of the whole rotation, whichever axis it is about.
  // Tests therefore bring other leans back to 0 before measuring one.
  float BodyAngleAbout(Vec3 axis) const {
    Quat q = body->transform.LocalRotation();
    // A quaternion may describe -80 about x as 80 about -x. The dot product is then negative and
    // turns the result back into -80. At rest the angle is 0, so the axis does not matter.
    return glm::degrees(glm::angle(q)) * (glm::dot(glm::axis(q), axis) < 0 ? -1.0f : 1.0f);
  }
};

// No frame runs here: writes must be readable at once, without the animator having started.
TEST(Animator, ParametersReadBackAndDefault) {
  Engine engine;
  Animator& a = engine.CurrentScene().CreateObject("A").AddComponent<Animator>();
  EXPECT_EQ(a.GetFloat("YVelocity"), 0.0f);
  EXPECT_FALSE(a.GetBool("Grounded"));
  a.SetFloat("YVelocity", -3.5f);
  a.SetBool("Grounded", true);
  a.SetTrigger("open");
  a.SetFloat("DistanceToTarget", 2);
  // Writes a name again after another float was added, so the store must find the earlier entry
  // and leave its neighbour at 2.
  a.SetFloat("YVelocity", -3.5f);
  EXPECT_EQ(a.GetFloat("YVelocity"), -3.5f);
  EXPECT_EQ(a.GetFloat("DistanceToTarget"), 2.0f) << "each name keeps its own value";
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_FALSE(a.GetBool("grounded")) << "names are case-sensitive";
  EXPECT_TRUE(a.IsTriggerSet("open"));
  a.ResetTrigger("open");
  EXPECT_FALSE(a.IsTriggerSet("open"));
  // Layer 0 counts fully from the start while layer 1 has to be raised first, which the tests that
  // use layer 1 rely on.
  EXPECT_EQ(a.GetLayerWeight(0), 1.0f);
  EXPECT_EQ(a.GetLayerWeight(1), 0.0f);
  a.SetLayerWeight(1, 3);
  EXPECT_EQ(a.GetLayerWeight(1), 1.0f) << "weights clamp to 0..1";
}

TEST(Animator, LeanFollowsAFloatWithinItsLimit) {
  // The angle is the parameter times the amount, held to the limit: 1 gives 10 degrees, while 5
  // would give 50 and stops at 15. The high rate lets the body reach its target within a single
  // frame.
  Model m({{.kind = ReactionKind::Lean, .parameter = "DistanceToTarget", .target = "Body",
            .axis = {1, 0, 0}, .amount = 10, .limit = 15, .rate = 1000}});
  m.animator->SetFloat("DistanceToTarget", 1);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 10, 0.01);
  m.animator->SetFloat("DistanceToTarget", 5);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 15, 0.01) << "clamped";
  m.animator->SetFloat("DistanceToTarget", 0);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 0, 0.01) << "back to rest";
}

// Guards the link between a reaction and its parameter when the name is still unknown as the
// animator starts. Two reactions on different axes show whether one picks up the other's value.
TEST(Animator, ReactionsFollowParametersFirstWrittenAfterTheStart) {
  Model m({{.kind = ReactionKind::Lean, .parameter = "Tilt", .target = "Body", .axis = {1, 0, 0},
            .amount = 10, .limit = 90, .rate = 1000},
           {.kind = ReactionKind::Lean, .parameter = "Roll", .target = "Body", .axis = {0, 0, 1},
            .amount = 10, .limit = 90, .rate = 1000}});
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 0, 0.01) << "unwritten parameters read 0";
  // Written in the other order than the reactions, after unrelated ones.
  m.animator->SetFloat("Speed", 3);
  // Roll 2 times amount 10 gives 20 degrees about z, while Tilt is still unwritten and adds
  // nothing.
  m.animator->SetFloat("Roll", 2);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({0, 0, 1}), 20, 0.01);
  // Takes the roll out again so that the measured angle comes from the tilt alone: 4 times 10
  // gives 40, well under the limit of 90.
  m.animator->SetFloat("Roll", 0);
  m.animator->SetFloat("Tilt", 4);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 40, 0.01);
  m.animator->SetFloat("Tilt", 1);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 10, 0.01) << "later writes reach the reaction";
}

// The reaction answers the change from false to true, not the value itself, and works on the scale
// instead of the rotation.
TEST(Animator, SquashOnLandingSpringsBack) {
  Model m({{.kind = ReactionKind::SquashOnRise, .parameter = "Grounded", .target = "Body",
            .axis = {0, 1, 0}, .amount = 0.3f, .duration = 0.25f}});
  m.animator->SetBool("Grounded", true);
  m.engine.Frame(kFrame);
  float squashed = m.body->transform.LocalScale().y;
  // With an amount of 0.3 the height drops towards 0.7 on the very frame of the landing, and the
  // width grows past 1 meanwhile.
  EXPECT_LT(squashed, 0.8f);
  EXPECT_GT(m.body->transform.LocalScale().x, 1.0f);
  // Must outlast the 0.25 s duration; raise the frame count if the duration grows.
  RunFrames(m.engine, 30);
  EXPECT_FLOAT_EQ(m.body->transform.LocalScale().y, 1.0f) << "springs back after its duration";
  // Staying grounded does not squash again; only a new landing does.
  RunFrames(m.engine, 5);
  EXPECT_FLOAT_EQ(m.body->transform.LocalScale().y, 1.0f);
  m.animator->SetBool("Grounded", false);
  // The frame in between lets the reaction see the bool as false, so that the next true is a new
  // rise.
  m.engine.Frame(kFrame);
  m.animator->SetBool("Grounded", true);
  m.engine.Frame(kFrame);
  EXPECT_LT(m.body->transform.LocalScale().y, 0.8f);
}

TEST(Animator, TriggersOpenAndCloseOneLid) {
  // Both reactions turn the same body, and the amount is the angle to end at, not a step to add:
  // "open" ends at -100 and "close" at 0.
  Model m({{.kind = ReactionKind::TurnOnTrigger, .parameter = "open", .target = "Body",
            .axis = {1, 0, 0}, .amount = -100, .duration = 0.5f},
           {.kind = ReactionKind::TurnOnTrigger, .parameter = "close", .target = "Body",
            .axis = {1, 0, 0}, .amount = 0, .duration = 0.5f}});
  m.animator->SetTrigger("open");
  // 40 frames have to cover the 0.5 s turn, since the check below wants the end angle.
  RunFrames(m.engine, 40);
  // The animator clears the trigger itself; the test makes no call to ResetTrigger.
  EXPECT_FALSE(m.animator->IsTriggerSet("open")) << "used up";
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), -100, 0.01);
  m.animator->SetTrigger("close");
  RunFrames(m.engine, 40);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 0, 0.01);
}

TEST(Animator, LayerWeightScalesItsReactions) {
  // The layer weight multiplies the turn: 0 times -80 leaves the body at rest, 1 times -80 shows
  // it in full. The bool is set before the weight, so the reaction has to notice a change of
  // weight alone.
  Model m({{.kind = ReactionKind::TurnWhileTrue, .parameter = "HoldingPickup", .target = "Body",
            .axis = {1, 0, 0}, .amount = -80, .rate = 1000, .layer = 1}});
  m.animator->SetBool("HoldingPickup", true);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), 0, 0.01) << "layer 1 starts at weight 0";
  m.animator->SetLayerWeight(1, 1);
  m.engine.Frame(kFrame);
  EXPECT_NEAR(m.BodyAngleAbout({1, 0, 0}), -80, 0.01);
}

TEST(Animator, AHeldTurnFollowsEachChangeOfWhatItIsMadeOf) {
  // A part leans about z and turns about x while a bool holds; once both have settled, one of
  // the turn's inputs changes and the part must show it in the next frames.
  struct Case {
    const char* name;
    // Applied once to an animator that has settled; an empty change checks that the pose simply
    // holds.
    std::function<void(Animator&)> change;
    Quat expected;  // the body's local rotation after the change has settled
  };
  // Index 1 is the turn, as the lean is listed first. Half weight makes -80 into -40. For the
  // tilt, 1 times 10 leans the body about z, and the turn about x is applied on top of that lean,
  // hence the order of the product.
  const Case cases[] = {
      {"nothing changes", [](Animator&) {}, AngleAxis(-80, {1, 0, 0})},
      {"the layer weight", [](Animator& a) { a.SetLayerWeight(1, 0.5f); }, AngleAxis(-40, {1, 0, 0})},
      {"the axis", [](Animator& a) { a.reactions[1].axis = {0, 1, 0}; }, AngleAxis(-80, {0, 1, 0})},
      {"the rotation it turns from", [](Animator& a) { a.SetFloat("Tilt", 1); },
       AngleAxis(10, {0, 0, 1}) * AngleAxis(-80, {1, 0, 0})},
      {"the angle", [](Animator& a) { a.SetBool("Hold", false); }, IdentityRotation()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Model m({{.kind = ReactionKind::Lean, .parameter = "Tilt", .target = "Body", .axis = {0, 0, 1},
              .amount = 10, .rate = 1000},
             {.kind = ReactionKind::TurnWhileTrue, .parameter = "Hold", .target = "Body",
              .axis = {1, 0, 0}, .amount = -80, .rate = 1000, .layer = 1}});
    // Layer 1 starts at weight 0, so without this the turn would not show and most changes would
    // have nothing to act on.
    m.animator->SetLayerWeight(1, 1);
    m.animator->SetBool("Hold", true);
    RunFrames(m.engine, 10);
    c.change(*m.animator);
    RunFrames(m.engine, 10);
    const Quat q = m.body->transform.LocalRotation();
    // q and -q are the same rotation, so the sign of the dot product is dropped. A tolerance of
    // 1e-5 allows about half a degree of difference.
    EXPECT_NEAR(std::abs(glm::dot(q, c.expected)), 1.0f, 1e-5f) << "the body's rotation shows the change";
  }
}

TEST(Animator, ReactionsFromSceneData) {
  struct Case {
    const char* name;
    Json json;
    std::string error;  // empty: reads
  };
  // Each faulty entry breaks one thing only, so the expected message can come from no other fault.
  const Case cases[] = {
      {"a full reaction",
       {{"kind", "lean"}, {"parameter", "YVelocity"}, {"axis", {0, 0, 1}}, {"amount", 2}}, ""},
      {"unknown kind", {{"kind", "wobble"}, {"parameter", "X"}},
       "kind: \"wobble\" is none of lean, stretch, squashOnRise, turnWhileTrue, turnOnTrigger"},
      {"no parameter", {{"kind", "lean"}}, "parameter: a reaction needs the name of a parameter"},
      {"zero axis", {{"kind", "lean"}, {"parameter", "X"}, {"axis", {0, 0, 0}}},
       "axis: must not be zero"},
      {"misspelt field", {{"kind", "lean"}, {"parameter", "X"}, {"amout", 2}},
       "unknown field \"amout\""},
      {"wrong type", {{"kind", "lean"}, {"parameter", "X"}, {"amount", "two"}},
       "amount: expected a number, got a string"},
  };
  NoReferences refs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh for each case, so that the comparison with a default reaction below proves the failed
    // read wrote nothing. The wrong-type case has a valid parameter beside its bad amount, which
    // must not get through either.
    AnimatorReaction r;
    auto result = FieldCodec<AnimatorReaction>::Read(c.json, r, refs);
    if (c.error.empty()) {
      ASSERT_TRUE(result.Ok()) << result.Message();
      EXPECT_EQ(r.kind, ReactionKind::Lean);
      EXPECT_EQ(r.amount, 2);
    } else {
      ASSERT_FALSE(result.Ok());
      EXPECT_EQ(result.Message(), c.error);
      EXPECT_EQ(r, AnimatorReaction{}) << "nothing half-applied";
    }
  }
}

}  // namespace
}  // namespace ct::test
