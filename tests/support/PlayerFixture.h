#pragma once
// Small scenes around the shipped player template: a floor, boxes and slopes, a camera that
// steering follows, a pad the test drives frame by frame, and a component that runs a test's
// checks in every physics step or frame. Frames are a fixed 1/60 s, physics steps 0.02 s.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/InputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Tags.h"
#include "launch/Game.h"
#include "player/Player.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"
#include "support/PhysicsFixture.h"

namespace ct::test {

/// Controls the test sets directly: axes and held buttons stay as set; Tap presses a button
/// for the next frame only.
class TestPad final : public InputSource {
 public:
  void SetAxis(InputAxis axis, float value) { state_.Axis(axis) = value; }
  /// Fingers on the screen from the next frame on.
  void SetTouches(int touches) { state_.touches = touches; }
  /// Down in the next frame, up in the one after.
  void Tap(InputButton button) { tapped_.Button(button).pressed = true; }
  /// Holds a button from the next frame on (it goes down then), or lets it go (it goes up).
  void Hold(InputButton button, bool held) {
    ButtonSample& b = state_.Button(button);
    if (held && !b.held) tapped_.Button(button).pressed = true;
    b.held = held;
  }

  InputSample Sample(double) override {
    InputSample s = state_;
    for (std::size_t i = 0; i < s.buttons.size(); ++i) {
      if (tapped_.buttons[i].pressed) s.buttons[i] = {.held = true, .pressed = true};
    }
    tapped_ = {};
    return s;
  }

 private:
  InputSample state_;
  InputSample tapped_;
};

/// Runs a test's code in every physics step (before the simulation) and every frame update.
/// Made before the player, it runs before the player's own calls of the same kind.
class TestHooks final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<TestHooks>& t) { t.Name("TestHooks"); }
  /// Runs in every physics step, before the simulation.
  std::function<void()> everyStep;
  /// Runs in every frame update.
  std::function<void()> everyFrame;
  void OnPhysicsStep() override {
    if (everyStep) everyStep();
  }
  void OnFrame() override {
    if (everyFrame) everyFrame();
  }
};

/// A kinematic body (added when missing) that moves at a steady world velocity, by a
/// move-position in every physics step, so that what stands on it reads its velocity.
class TestCarrier final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<TestCarrier>& t) {
    t.Name("TestCarrier");
    t.Requires<RigidBody>();
  }
  /// World metres per second.
  Vec3 velocity{0, 0, 0};
  void OnCreate() override { Object().GetComponent<RigidBody>()->isKinematic = true; }
  void OnPhysicsStep() override {
    RigidBody& body = *Object().GetComponent<RigidBody>();
    body.MovePosition(body.CurrentPose().position + velocity * GetEngine().GetTime().DeltaTime());
  }
};

/// An engine with physics, a silent recording sound device, a pad, and the player template.
class PlayerWorld {
 public:
  PlayerWorld() : library_(GameAssetsDir()) {
    RegisterAllComponents(ComponentRegistry::Global());
    audio = &engine.AddSystem(std::make_unique<AudioSystem>(
        engine, AudioSettings{.assetRoot = GameAssetsDir(), .output = SoundOutput::Silent}));
    PhysicsWorld::Of(engine);
    pad = &engine.GetInput().AddSource(std::make_unique<TestPad>());
    hooks = &Place(Scene(), "Test Hooks", Vec3(0)).AddComponent<TestHooks>();
  }

  ct::Scene& Scene() { return engine.CurrentScene(); }

  /// The main camera: a camera tagged "MainCamera" with the given heading and pitch in degrees.
  SceneObject& Camera(float heading = 0, float pitch = 20) {
    SceneObject& cam = Place(Scene(), "Main Camera", {0, 5, -8});
    cam.tag = ct::kMainCameraTag;
    cam.AddComponent<ct::Camera>();
    cam.transform.SetEulerAngles({pitch, heading, 0});
    return cam;
  }

  /// A copy of a shipped template at a world position.
  SceneObject& Spawn(const std::string& templatePath, Vec3 position,
                     Quat rotation = IdentityRotation()) {
    auto t = library_.LoadTemplate(templatePath);
    EXPECT_TRUE(t.Ok()) << t.Message();
    SceneObject* o = Instantiate(Scene(), *t.Value(), position, rotation);
    EXPECT_NE(o, nullptr);
    return *o;
  }

  /// The shipped player, standing with its feet at `feet` (its capsule is 2 m tall).
  PlayerMove& Player(Vec3 feet = {0, 0, 0}, Quat rotation = IdentityRotation()) {
    SceneObject& o = Spawn("templates/Player.json", feet + Vec3(0, 1, 0), rotation);
    return *o.GetComponent<PlayerMove>();
  }

  /// A player built in code rather than from the template: a 2 m capsule (radius 0.5) on a
  /// 1 kg body, with floor checkers at `checkers` (offsets from its centre, in order; none
  /// leaves `floorChecks` unset). It is made inactive, `configure` may change it, and then
  /// it is switched on, which runs its creation.
  PlayerMove& BarePlayer(Vec3 feet, const std::vector<Vec3>& checkers,
                         const std::function<void(PlayerMove&)>& configure = {}) {
    SceneObject& o = Place(Scene(), "Hero", feet + Vec3(0, 1, 0));
    o.SetActive(false);
    o.tag = "Player";
    o.AddComponent<RigidBody>();
    CapsuleCollider& capsule = o.AddComponent<CapsuleCollider>();
    capsule.material = PhysicsMaterial{.name = "Frictionless",
                                       .dynamicFriction = 0,
                                       .staticFriction = 0,
                                       .frictionCombine = PhysicsMaterialCombine::Multiply,
                                       .bounceCombine = PhysicsMaterialCombine::Multiply};
    PlayerMove& player = o.AddComponent<PlayerMove>();
    if (!checkers.empty()) {
      SceneObject& checks = Scene().CreateObject("FloorChecks", &o);
      for (std::size_t i = 0; i < checkers.size(); ++i) {
        Scene().CreateObject("Check" + std::to_string(i + 1), &checks)
            .transform.SetLocalPosition(checkers[i]);
      }
      player.floorChecks = &checks;
    }
    if (configure) configure(player);
    o.SetActive(true);
    return player;
  }

  /// The shipped camera rig following `target`, at `position`. Its creation runs after the
  /// target is set, as it does in a scene file.
  CameraFollow& CameraRig(SceneObject* target, Vec3 position,
                          const std::function<void(CameraFollow&)>& configure = {}) {
    SceneObject& holder = Place(Scene(), "Rig Holder", Vec3(0));
    holder.SetActive(false);
    auto t = library_.LoadTemplate("templates/CameraRig.json");
    EXPECT_TRUE(t.Ok()) << t.Message();
    SceneObject* rig = Instantiate(Scene(), *t.Value(), position, IdentityRotation(), &holder);
    CameraFollow& follow = *rig->GetComponent<CameraFollow>();
    follow.target = target;
    if (configure) configure(follow);
    holder.SetActive(true);
    return follow;
  }

  /// Runs `frames` frames of 1/60 s.
  void Run(int frames) { RunFrames(engine, frames); }
  /// Runs frames of 1/60 s until `steps` physics steps have run.
  void RunSteps(int steps) {
    int seen = 0;
    auto before = hooks->everyStep;
    hooks->everyStep = [&] {
      if (before) before();
      ++seen;
    };
    while (seen < steps) engine.Frame(kFrame);
    hooks->everyStep = before;
  }
  /// Runs frames of 1/60 s until `done` holds after a frame, at most `limit` of them; false
  /// when it never held.
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      engine.Frame(kFrame);
      if (done()) return true;
    }
    return false;
  }

  Engine engine;
  AudioSystem* audio = nullptr;
  TestPad* pad = nullptr;
  TestHooks* hooks = nullptr;

 private:
  AssetLibrary library_;
};

/// Static ground tilted about world X by `degrees` (its surface rises towards −z), a 20 m
/// square board whose top surface passes through the world origin.
inline SceneObject& TiltedGround(Scene& s, float degrees, std::string tag = "Untagged",
                                 bool withBody = false) {
  Quat tilt = AngleAxis(degrees, kWorldRight);
  SceneObject& o = Place(s, "Slope", tilt * Vec3(0, -0.5f, 0), tilt);
  o.tag = std::move(tag);
  if (withBody) o.AddComponent<RigidBody>().isKinematic = true;
  o.AddComponent<BoxCollider>().size = {20, 1, 20};
  return o;
}

/// Where a standing player's feet touch a slope of `degrees` made by TiltedGround, right above
/// the origin: the capsule's lower sphere rests on the surface.
inline Vec3 FeetOnSlope(float degrees) {
  float lift = 0.5f / std::cos(glm::radians(degrees)) - 0.5f;
  return {0, lift + 0.01f, 0};
}

}  // namespace ct::test
