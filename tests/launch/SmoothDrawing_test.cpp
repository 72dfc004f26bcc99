// What the window shows of a running player: the picture of the player and of the camera that
// follows it move together, every frame, although a frame of 1/60 s runs no physics step every
// sixth time (the steps are 0.02 s).

#include "launch/RigidBodyPoses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "player/CameraFollow.h"
#include "player/PlayerMove.h"
#include "player/SmoothFollowCSharp.h"
#include "support/PhysicsFixture.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

// The drawn gap between the player and the camera may change by this much from one frame to
// the next. A camera that follows the last physics step instead of the picture changes it by
// centimetres in each frame that runs no step.
constexpr float kOffsetChangePerFrame = 0.002f;
// Running at about 9 m/s, the player and the camera cover some 15 cm a frame; a frame in which
// either stands still shows as a jerk.
constexpr float kLeastMovePerFrame = 0.1f;
// At 1920x1080 the player's picture may wander this far from one frame to the next.
constexpr float kScreenPixelsPerFrame = 0.25f;

/// A kinematic body drawn between steps that drives round a circle about the origin, facing
/// the way it goes, at a steady speed.
class Roundabout final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Roundabout>& t) {
    t.Name("Roundabout");
    t.Requires<RigidBody>();
  }
  float radius = 8;
  /// Degrees per second, turning from +z towards +x.
  float turnRate = 40;
  void OnCreate() override {
    RigidBody& body = *Object().GetComponent<RigidBody>();
    body.isKinematic = true;
    body.interpolation = RigidBodyInterpolation::Interpolate;
  }
  void OnPhysicsStep() override {
    angle_ += turnRate * GetEngine().GetTime().DeltaTime();
    const Quat heading = EulerToRotation({0, angle_ + 90, 0});
    RigidBody& body = *Object().GetComponent<RigidBody>();
    body.MovePosition(EulerToRotation({0, angle_, 0}) * kWorldForward * radius);
    body.MoveRotation(heading);
  }

 private:
  float angle_ = 0;
};

TEST(SmoothDrawing, FollowCamerasMoveWithThePlayerAsDrawn) {
  struct Case {
    const char* name;
    std::function<SceneObject&(PlayerWorld&, PlayerMove&)> follow;
  };
  const Case cases[] = {
      {"the follow camera rig",
       [](PlayerWorld& w, PlayerMove& player) -> SceneObject& {
         return w.CameraRig(&player.Object(), {0, 3.5f, -7}).Object();
       }},
      {"the chase camera",
       [](PlayerWorld& w, PlayerMove& player) -> SceneObject& {
         SceneObject& cam = Place(w.Scene(), "Chase Camera", {0, 6, -10});
         cam.AddComponent<Camera>();
         cam.AddComponent<SmoothFollowCSharp>().target = &player.Object();
         return cam;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    RenderSystem& render = w.engine.AddSystem(std::make_unique<RenderSystem>(w.engine, RenderSettings{}));
    render.SetDrawnPoseFunction(RigidBodyDrawnPoses(w.engine));
    StaticBox(w.Scene(), "Ground", {0, -0.5f, 0}, {400, 1, 400});
    PlayerMove& player = w.Player({0, 0, 0});
    // Above the speed the push settles at, so the run is steady rather than a saw of pushes
    // and cuts.
    player.maxSpeed = 20;
    SceneObject& camera = c.follow(w, player);
    const Camera& lens = *camera.GetComponent<Camera>();
    // Running straight on until the speed and the camera's lag have settled.
    w.pad->SetAxis(InputAxis::Vertical, 1);
    w.Run(240);

    const Vec2 screen{1920, 1080};
    auto drawn = [&](const SceneObject& o) { return render.DrawnWorldPose(o).position; };
    auto onScreen = [&] { return Vec2(lens.WorldToScreenPoint(drawn(player.Object()), screen)); };
    Vec3 lastPlayer = drawn(player.Object());
    Vec3 lastCamera = drawn(camera);
    Vec2 lastPicture = onScreen();
    float largestOffsetChange = 0, largestPictureMove = 0;
    float leastPlayerMove = 1e9f, leastCameraMove = 1e9f;
    for (int frame = 0; frame < 120; ++frame) {
      w.Run(1);
      const Vec3 p = drawn(player.Object());
      const Vec3 cam = drawn(camera);
      const Vec2 picture = onScreen();
      largestOffsetChange = std::max(largestOffsetChange, glm::length((p - cam) - (lastPlayer - lastCamera)));
      largestPictureMove = std::max(largestPictureMove, glm::length(picture - lastPicture));
      leastPlayerMove = std::min(leastPlayerMove, glm::length(p - lastPlayer));
      leastCameraMove = std::min(leastCameraMove, glm::length(cam - lastCamera));
      lastPlayer = p;
      lastCamera = cam;
      lastPicture = picture;
    }
    EXPECT_GT(leastPlayerMove, kLeastMovePerFrame);
    EXPECT_GT(leastCameraMove, kLeastMovePerFrame);
    EXPECT_LT(largestOffsetChange, kOffsetChangePerFrame);
    EXPECT_LT(largestPictureMove, kScreenPixelsPerFrame);
  }
}

TEST(SmoothDrawing, TheChaseCameraTurnsWithABodyAsDrawn) {
  // Chasing a body that drives round a circle, the camera settles behind it at a steady
  // angle: the body's picture then stands still on the screen, although the body turns and
  // moves in every frame.
  PlayerWorld w;
  RenderSystem& render = w.engine.AddSystem(std::make_unique<RenderSystem>(w.engine, RenderSettings{}));
  render.SetDrawnPoseFunction(RigidBodyDrawnPoses(w.engine));
  SceneObject& car = Place(w.Scene(), "Car", {0, 0, 8});
  car.AddComponent<Roundabout>();
  SceneObject& camera = Place(w.Scene(), "Chase Camera", {0, 5, -2});
  const Camera& lens = camera.AddComponent<Camera>();
  camera.AddComponent<SmoothFollowCSharp>().target = &car;
  w.Run(300);

  const Vec2 screen{1920, 1080};
  auto picture = [&] { return Vec2(lens.WorldToScreenPoint(render.DrawnWorldPose(car).position, screen)); };
  Vec3 lastCamera = camera.transform.Position();
  Vec2 lastPicture = picture();
  float largestPictureMove = 0, leastCameraMove = 1e9f;
  for (int frame = 0; frame < 120; ++frame) {
    w.Run(1);
    largestPictureMove = std::max(largestPictureMove, glm::length(picture() - lastPicture));
    leastCameraMove = std::min(leastCameraMove, glm::distance(camera.transform.Position(), lastCamera));
    lastPicture = picture();
    lastCamera = camera.transform.Position();
  }
  // 40 degrees a second on a circle of 8 m is some 9 cm a frame.
  EXPECT_GT(leastCameraMove, 0.05f);
  EXPECT_LT(largestPictureMove, kScreenPixelsPerFrame);
}

}  // namespace
}  // namespace ct::test
