// Fixed joints: holding to the world and to another body, breaking under force or torque, and
// what a broken joint looks like to game code.

#include <gtest/gtest.h>

#include "engine/assets/AssetLibrary.h"
#include "support/PhysicsFixture.h"

namespace ct::test {
namespace {

TEST(PhysicsFixedJoint, BreaksWhenTheLoadExceedsItsLimit) {
  // A 2 kg box held to the world in mid-air; gravity loads the joint with 19.62 N. A torque
  // of 10 N m about y is added in every step when the case asks for it.
  struct Case {
    const char* name;
    float breakForce;
    float breakTorque;
    bool twist;
    bool expectBroken;
  };
  const std::vector<Case> cases = {
      {"unbreakable", kUnbreakable, kUnbreakable, true, false},
      {"force limit above the weight holds", 25, kUnbreakable, false, false},
      {"force limit below the weight breaks", 15, kUnbreakable, false, true},
      {"torque limit above the twist holds", kUnbreakable, 12, true, false},
      {"torque limit below the twist breaks", kUnbreakable, 8, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    Scene& s = engine.CurrentScene();
    RigidBody& box = BoxBody(s, "Box", {0, 5, 0}, Vec3(1), 2);
    FixedJoint& joint = box.Object().AddComponent<FixedJoint>();
    joint.breakForce = c.breakForce;
    joint.breakTorque = c.breakTorque;
    Handle<FixedJoint> handle(&joint);
    FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
    if (c.twist) script.everyStep = [&box] { box.AddTorque({0, 10, 0}); };
    StepPhysics(engine, 30);
    EXPECT_EQ(!handle, c.expectBroken);
    if (c.expectBroken) {
      // It fell once the joint was gone.
      EXPECT_LT(box.GetTransform().Position().y, 4.5f);
    } else {
      EXPECT_NEAR(box.GetTransform().Position().y, 5, 0.01f);
      EXPECT_NEAR(glm::length(joint.CurrentForce()), 2 * kGravity, 0.1f);
      EXPECT_NEAR(glm::length(box.AngularVelocity()), 0, 0.01f);
    }
  }
}

TEST(PhysicsFixedJoint, BrokenJointIsGoneAfterItsFrame) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  RigidBody& box = BoxBody(s, "Box", {0, 5, 0});
  FixedJoint& joint = box.Object().AddComponent<FixedJoint>();
  joint.breakForce = 1;
  Handle<FixedJoint> handle(&joint);
  FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
  bool brokenInFrame = false;
  script.atFrame[1] = [&] { brokenInFrame = handle && handle->IsBroken(); };
  StepPhysics(engine, 1);
  // Broken in the first step: the frame's own updates still see it, flagged as broken...
  EXPECT_TRUE(brokenInFrame);
  // ...and from the end of that frame its handles read as gone.
  EXPECT_FALSE(handle);
}

TEST(PhysicsFixedJoint, HoldsABodyToAMovingOne) {
  Engine engine;
  Scene& s = engine.CurrentScene();
  RigidBody& carrier = BoxBody(s, "Carrier", {0, 2, 0});
  carrier.isKinematic = true;
  RigidBody& load = BoxBody(s, "Load", {0, 3.5f, 0});
  FixedJoint& joint = load.Object().AddComponent<FixedJoint>();
  joint.connectedBody = &carrier;
  FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
  script.everyStep = [&carrier] {
    carrier.MovePosition(carrier.GetTransform().Position() + Vec3(0.05f, 0, 0));
  };
  StepPhysics(engine, 60);
  Vec3 offset = load.GetTransform().Position() - carrier.GetTransform().Position();
  EXPECT_NEAR(carrier.GetTransform().Position().x, 3, 1e-3f);
  EXPECT_NEAR(glm::length(offset - Vec3(0, 1.5f, 0)), 0, 0.05f);

  // Once the carrier is gone the load hangs where it was, held to the world.
  script.everyStep = nullptr;
  s.Destroy(carrier.Object());
  StepPhysics(engine, 30);
  EXPECT_NEAR(load.GetTransform().Position().x, 3, 0.05f);
  EXPECT_NEAR(load.GetTransform().Position().y, 3.5f, 0.05f);
}

}  // namespace
}  // namespace ct::test

namespace ct {
namespace {

TEST(PhysicsFixedJoint, ConnectedBodyComesFromSceneData) {
  RegisterPhysicsComponents(ComponentRegistry::Global());
  AssetLibrary library(std::filesystem::path(CUBETOWN_SOURCE_DIR) / "tests/fixtures/headless");
  Engine engine;
  const char* text = R"({"objects": [
    {"name": "Gem", "components": [{"RigidBody": {}}, {"SphereCollider": {}},
                                   {"FixedJoint": {"connectedBody": "Holder", "breakForce": 50}}]},
    {"name": "Holder", "components": [{"RigidBody": {"isKinematic": true}}]},
    {"name": "Bare"}
  ]})";
  auto loaded = library.LoadSceneText(engine, text, "scenes/Joint.json", "Joint");
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();
  Scene& s = *loaded->scene;
  FixedJoint* joint = s.FindObject("Gem", true)->GetComponent<FixedJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_EQ(joint->connectedBody.Get(), s.FindObject("Holder", true)->GetComponent<RigidBody>());

  // Naming an object without a body is an error that says so.
  std::string broken = text;
  broken.replace(broken.find("\"Holder\", \"breakForce\""), 8, "\"Bare\"");
  auto refused = library.LoadSceneText(engine, broken, "scenes/Joint.json", "Joint");
  ASSERT_FALSE(refused.Ok());
  EXPECT_NE(refused.Message().find("\"Bare\" has no RigidBody"), std::string::npos)
      << refused.Message();
}

}  // namespace
}  // namespace ct
