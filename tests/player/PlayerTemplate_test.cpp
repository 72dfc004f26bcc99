// The shipped player and the demo level: the model's reactions to the animator parameters, the
// level's start, a carried pickup never hiding the player, and two runs with the same input
// ending the same.

#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "level_flow/StoredProgress.h"
#include "player/Throwing.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

RigidBody& BodyOf(PlayerMove& p) { return *p.Object().GetComponent<RigidBody>(); }

TEST(PlayerTemplate, ModelLeansWhenSteeredAndSquashesOnLanding) {
  struct Case {
    const char* name;
    std::function<void(PlayerWorld&, PlayerMove&)> act;
    float leanMin, leanMax;     // degrees forward, about the model's own X
    float heightMin, heightMax; // of the model's scale along Y
  };
  const std::vector<Case> cases = {
      {"standing", [](PlayerWorld& w, PlayerMove&) { w.Run(60); }, 0, 0.01f, 0.999f, 1.001f},
      {"running", [](PlayerWorld& w, PlayerMove&) {
         w.pad->SetAxis(InputAxis::Vertical, 1);
         w.Run(60);
       }, 9, 10.01f, 0.99f, 1.01f},
      {"rising after a jump", [](PlayerWorld& w, PlayerMove&) {
         w.Run(30);
         w.pad->Tap(InputButton::Jump);
         w.Run(12);
       }, 0, 0.01f, 1.03f, 1.1f},
      {"just landed", [](PlayerWorld& w, PlayerMove& p) {
         p.GetTransform().SetPosition({0, 4, 0});
         w.RunUntil([&] { return p.Grounded(); });
         w.Run(3);
       }, 0, 0.01f, 0.7f, 0.85f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    StaticBox(w.Scene(), "Floor", {0, -0.5f, 0}, {200, 1, 200});
    w.Camera(0);
    PlayerMove& p = w.Player();
    c.act(w, p);
    const Transform& model = *p.GetTransform().Find("Model");
    const Vec3 forward = model.LocalRotation() * kWorldForward;
    const float lean = glm::degrees(std::atan2(-forward.y, forward.z));
    EXPECT_GE(lean, c.leanMin);
    EXPECT_LE(lean, c.leanMax);
    EXPECT_GE(model.LocalScale().y, c.heightMin);
    EXPECT_LE(model.LocalScale().y, c.heightMax);
  }
}

/// The game as it ships, in the demo level, with `events` as its input.
std::unique_ptr<Engine> DemoLevel(std::vector<ScriptEvent> events) {
  auto game = CreateGame({.assetsDir = GameAssetsDir(), .headless = true});
  EXPECT_TRUE(game.Ok()) << game.Message();
  std::unique_ptr<Engine> engine = std::move(game.Value());
  // The level itself, as every run after the first-run tutorial sees it.
  StoredProgress::Of(*engine)->CompleteTutorial();
  engine->GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(events)));
  auto loaded = engine->LoadSceneNow("3D Demo Scene");
  EXPECT_TRUE(loaded.Ok()) << loaded.Message();
  return engine;
}

TEST(PlayerDemoScene, StartsStandingWithTheCameraBehindAndSteersAwayFromIt) {
  LogCapture log;
  std::unique_ptr<Engine> engine = DemoLevel({
      {.time = 1.5, .kind = ScriptEventKind::Axis, .axis = InputAxis::Vertical, .value = 1},
  });
  // The level puts the player on one of its spawn points, some metres apart; the camera
  // glides in from where the scene left it and is behind him within a second and a half.
  RunFrames(*engine, 90);
  PlayerMove* p = engine->CurrentScene().FindComponent<PlayerMove>();
  CameraFollow* camera = engine->CurrentScene().FindComponent<CameraFollow>();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
  EXPECT_TRUE(p->Grounded());
  const Vec3 start = p->GetTransform().Position();
  EXPECT_NEAR(glm::length(camera->GetTransform().Position() - (start + Vec3(0, 3.5f, 7))), 0, 0.01f);

  RunFrames(*engine, 60);
  // "Forward" on the stick is away from the camera, which looks along −z.
  const Vec3 moved = p->GetTransform().Position() - start;
  EXPECT_LT(moved.z, -5);
  EXPECT_NEAR(moved.x, 0, 0.01f);
}

TEST(PlayerDemoScene, ACarriedPickupNeverHidesThePlayerFromTheCamera) {
  // Every pickup of the level, lifted in front of the start and carried while the player turns
  // and the camera orbits: the lines of sight from the camera to the cap, the face and the
  // chest never pass through it.
  for (const char* path : {"Level/Carry Yard/Crate 1", "Level/Carry Yard/Barrel",
                           "Level/Carry Yard/Throwable Breakable Crate"}) {
    SCOPED_TRACE(path);
    std::unique_ptr<Engine> engine = DemoLevel({
        {.time = 0.5, .kind = ScriptEventKind::Button, .button = InputButton::Grab, .down = true},
        {.time = 1.5, .kind = ScriptEventKind::Axis, .axis = InputAxis::CamHorizontal, .value = 1},
        {.time = 2, .kind = ScriptEventKind::Axis, .axis = InputAxis::Horizontal, .value = 0.4f},
        {.time = 3, .kind = ScriptEventKind::Axis, .axis = InputAxis::Horizontal, .value = -0.4f},
        {.time = 4, .kind = ScriptEventKind::Axis, .axis = InputAxis::Vertical, .value = -0.4f},
        {.time = 5, .kind = ScriptEventKind::Axis, .axis = InputAxis::Vertical, .value = 0},
    });
    Scene& scene = engine->CurrentScene();
    RunFrames(*engine, 20);
    PlayerMove& p = *scene.FindComponent<PlayerMove>();
    const Throwing& throwing = *p.Object().GetComponent<Throwing>();
    SceneObject& pickup = *scene.FindByPath(path);
    const Transform& self = p.GetTransform();
    // Into the grab box, on the ground, clear of the capsule.
    pickup.transform.SetPosition(self.Position() + self.Rotation() * Vec3(0, -0.5f, 1.2f));
    pickup.GetComponent<RigidBody>()->SetVelocity(Vec3(0));
    RunFrames(*engine, 30);
    ASSERT_EQ(throwing.heldObj.Get(), &pickup);

    const SceneObject& camera = *scene.FindWithTag("MainCamera");
    PhysicsWorld& physics = PhysicsWorld::Of(*engine);
    const Transform& cap = *self.Find("Model/Cap");
    const Transform& head = *self.Find("Model/Head");
    for (int frame = 0; frame < 300; ++frame) {
      RunFrames(*engine, 1);
      ASSERT_EQ(throwing.heldObj.Get(), &pickup) << "frame " << frame;
      const Vec3 eye = camera.transform.Position();
      for (Vec3 seen : {cap.Position(), head.Position(), self.Position()}) {
        const Vec3 toSeen = seen - eye;
        for (const RaycastHit& hit : physics.RaycastAll(eye, toSeen, glm::length(toSeen))) {
          ASSERT_NE(hit.object, &pickup) << "frame " << frame << ", looking at height "
                                         << seen.y - self.Position().y;
        }
      }
    }
  }
}

TEST(PlayerDeterminism, SameInputSameRun) {
  const std::vector<ScriptEvent> events = {
      {.time = 0.3, .kind = ScriptEventKind::Axis, .axis = InputAxis::Horizontal, .value = -0.8f},
      {.time = 0.8, .kind = ScriptEventKind::Tap, .button = InputButton::Jump},
      {.time = 1.2, .kind = ScriptEventKind::Axis, .axis = InputAxis::CamHorizontal, .value = 1},
      {.time = 1.9, .kind = ScriptEventKind::Tap, .button = InputButton::Jump},
      {.time = 2.5, .kind = ScriptEventKind::Axis, .axis = InputAxis::Vertical, .value = 1},
      {.time = 3.5, .kind = ScriptEventKind::Axis, .axis = InputAxis::CamHorizontal, .value = 0},
  };
  struct Pose {
    Vec3 position, velocity, camera;
    Quat rotation;
  };
  auto run = [&] {
    std::unique_ptr<Engine> engine = DemoLevel(events);
    RunFrames(*engine, 300);
    PlayerMove& p = *engine->CurrentScene().FindComponent<PlayerMove>();
    CameraFollow& camera = *engine->CurrentScene().FindComponent<CameraFollow>();
    return Pose{p.GetTransform().Position(), BodyOf(p).Velocity(),
                camera.GetTransform().Position(), p.GetTransform().Rotation()};
  };
  const Pose a = run(), b = run();
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.velocity, b.velocity);
  EXPECT_EQ(a.camera, b.camera);
  EXPECT_EQ(a.rotation, b.rotation);
  // The run went somewhere: it is not two runs standing still.
  EXPECT_GT(glm::length(a.position - Vec3(0, 1, 0)), 3);
}

}  // namespace
}  // namespace ct::test
