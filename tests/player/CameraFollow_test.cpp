// The cameras: the follow camera's pull-in against scenery and its return to the exact offset,
// the orbit by "CamHorizontal", the water overlay, the snap of a long frame, its look at the
// target and its set-up error; the chase camera's short way round.

#include <gtest/gtest.h>

#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

constexpr float kNear = 1e-4f;

/// The angle between two headings in degrees, the short way: 0..180.
float Arc(float a, float b) {
  float d = std::fmod(std::abs(a - b), 360.0f);
  return d > 180 ? 360 - d : d;
}

/// A target (an empty object at the origin) and the shipped camera rig on its goal.
struct CameraSetup {
  PlayerWorld w;
  SceneObject* target = nullptr;
  CameraFollow* follow = nullptr;

  explicit CameraSetup(const std::function<void(CameraFollow&)>& configure = {},
                       Vec3 offset = {0, 3.5f, 7}) {
    target = &Place(w.Scene(), "Target", Vec3(0));
    follow = &w.CameraRig(target, offset, configure);
  }
  Vec3 Goal() const { return follow->FollowTarget()->transform.Position(); }
  /// Heading of the goal around the target, degrees (0 along +z, 90 along +x).
  float OrbitAngle() const {
    Vec3 g = Goal() - target->transform.Position();
    return glm::degrees(std::atan2(g.x, g.z));
  }
};

TEST(CameraPullIn, TheDebugOverlayShowsThePullInSphereAndItsState) {
  // The rig's trigger sphere (radius 0.5) is drawn on the way from the target to the camera,
  // at minDistance from the target; white while free, pink while pulled in.
  CameraSetup s;
  RenderSystem& render = s.w.engine.AddSystem(std::make_unique<RenderSystem>(s.w.engine, RenderSettings{}));
  render.SetDebugDrawOn(true);
  auto shapes = [&](Color color) {
    std::vector<Vec3> out;
    for (const DebugVertex& v : render.DebugShapes().Vertices()) {
      if (v.color == color) out.push_back(v.position);
    }
    return out;
  };
  for (bool pulled : {false, true}) {
    SCOPED_TRACE(pulled ? "pulled in" : "free");
    if (pulled) StaticBox(s.w.Scene(), "Wall", s.follow->GetTransform().Position(), Vec3(3));
    s.w.Run(pulled ? 30 : 5);
    ASSERT_EQ(s.follow->Colliding(), pulled);
    EXPECT_TRUE(shapes(pulled ? kDebugCamera : kDebugCameraPulled).empty());
    const std::vector<Vec3> drawn = shapes(pulled ? kDebugCameraPulled : kDebugCamera);
    ASSERT_GT(drawn.size(), 2u);
    const Vec3 eye = s.follow->GetTransform().Position();
    const Vec3 centre = glm::normalize(eye) * s.follow->minDistance;
    // The first line joins the target and the eye; every other point lies on the sphere.
    EXPECT_NEAR(glm::length(drawn[0]), 0, kNear);
    EXPECT_NEAR(glm::distance(drawn[1], eye), 0, 1e-3f);
    for (std::size_t i = 2; i < drawn.size(); ++i) EXPECT_NEAR(glm::distance(drawn[i], centre), 0.5f, 1e-3f);
  }
}

TEST(CameraPullIn, ShrinksAgainstSceneryAndReturnsToTheExactOffset) {
  struct Case {
    const char* name;
    Vec3 offset;
    float minDistance;
  };
  const std::vector<Case> cases = {
      {"defaults", {0, 3.5f, 7}, 5},
      {"a shorter pull-in", {0, 3.5f, 7}, 7},
      {"a long low offset", {0, 1, 12}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraSetup s(
        [&](CameraFollow& f) {
          f.targetOffset = c.offset;
          f.minDistance = c.minDistance;
        },
        c.offset);
    // Scenery around the whole way the camera moves in, well clear of the target.
    const Vec3 along = glm::normalize(c.offset);
    const float full = glm::length(c.offset);
    const Vec3 mid = along * (full + c.minDistance) * 0.5f;
    const float reach = (full - c.minDistance) * 0.5f + 1.5f;
    SceneObject& wall = StaticBox(s.w.Scene(), "Wall", mid, Vec3(3) + glm::abs(along) * reach * 2.0f).Object();

    s.w.Run(400);
    ASSERT_TRUE(s.follow->Colliding());
    const float shortest = glm::length(s.follow->targetOffset);
    // It stops at the first length not above the minimum.
    EXPECT_LE(shortest, c.minDistance);
    EXPECT_GT(shortest, c.minDistance * 0.99f);
    EXPECT_NEAR(glm::length(glm::normalize(s.follow->targetOffset) - along), 0, kNear);

    wall.SetActive(false);
    s.w.Run(2);
    ASSERT_FALSE(s.follow->Colliding());
    const float growing = glm::length(s.follow->targetOffset);
    EXPECT_GT(growing, shortest);
    s.w.Run(1);
    EXPECT_NEAR(glm::length(s.follow->targetOffset), growing * 1.01f, kNear);
    s.w.Run(200);
    EXPECT_EQ(s.follow->targetOffset, c.offset);
  }
}

TEST(CameraPullIn, LeavingOneOfTwoSolidsEndsIt) {
  CameraSetup s;
  const Vec3 at = s.follow->GetTransform().Position();
  SceneObject& first = StaticBox(s.w.Scene(), "Rock", at + Vec3(0.5f, 0, 0), Vec3(1)).Object();
  StaticBox(s.w.Scene(), "Tree", at - Vec3(0.5f, 0, 0), Vec3(1));
  s.w.Run(3);
  ASSERT_TRUE(s.follow->Colliding());
  first.SetActive(false);
  s.w.Run(3);
  // One flag for all of them: the camera lets out although it still touches the tree.
  EXPECT_FALSE(s.follow->Colliding());
}

TEST(CameraOrbit, CamHorizontalTurnsTheOrbitWhichHoldsOnRelease) {
  struct Case {
    const char* name;
    float raw;
    float speed;  // inputRotationSpeed
    float turnInHalfSecond;
  };
  const std::vector<Case> cases = {
      {"full right", 1, 100, 50},
      {"full left", -1, 100, -50},
      {"half right", 0.5f, 100, 25},
      {"faster orbit", 1, 180, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraSetup s([&](CameraFollow& f) { f.inputRotationSpeed = c.speed; });
    s.w.Run(2);
    EXPECT_NEAR(s.OrbitAngle(), 0, kNear);
    s.w.pad->SetAxis(InputAxis::CamHorizontal, c.raw);
    // The axis is smoothed: a third of a second to full deflection.
    s.w.Run(30);
    const float before = s.OrbitAngle();
    s.w.Run(30);
    EXPECT_NEAR(s.OrbitAngle() - before, c.turnInHalfSecond, 0.01f);
    s.w.pad->SetAxis(InputAxis::CamHorizontal, 0);
    s.w.Run(30);
    const float released = s.OrbitAngle();
    s.w.Run(60);
    EXPECT_NEAR(s.OrbitAngle(), released, kNear);
    EXPECT_NEAR(glm::length(s.Goal() - s.target->transform.Position()), glm::length(Vec3(0, 3.5f, 7)), 1e-3f);
  }
}

TEST(CameraWater, OverlayShowsOnlyInsideWater) {
  struct Case {
    const char* name;
    std::string tag;
    bool trigger;
    bool filter;
    bool shown;
    bool colliding;
  };
  const std::vector<Case> cases = {
      {"water volume", "Water", true, true, true, false},
      {"solid water", "Water", false, true, true, false},
      {"another trigger", "Coin", true, true, false, false},
      {"solid scenery", "Untagged", false, true, false, true},
      {"water, no overlay linked", "Water", true, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraSetup s([&](CameraFollow& f) {
      if (!c.filter) f.waterFilter.Reset();
    });
    Renderer& overlay = *s.follow->GetTransform().Find("Water Filter")->Object().GetComponent<Renderer>();
    // Hidden from the start, whatever the scene says; an overlay the camera does not know of
    // is left alone throughout.
    const bool untouched = !c.filter;
    EXPECT_EQ(overlay.Visible(), untouched);
    SceneObject& volume = Place(s.w.Scene(), "Volume", s.follow->GetTransform().Position());
    volume.tag = c.tag;
    BoxCollider& box = volume.AddComponent<BoxCollider>();
    box.size = Vec3(4);
    box.isTrigger = c.trigger;
    s.w.Run(3);
    EXPECT_EQ(overlay.Visible(), c.shown || untouched);
    EXPECT_EQ(s.follow->Colliding(), c.colliding);
    volume.SetActive(false);
    s.w.Run(3);
    EXPECT_EQ(overlay.Visible(), untouched);
    EXPECT_FALSE(s.follow->Colliding());
  }
}

TEST(CameraFollow, EasesTowardsItsGoalAndLandsOnItInALongFrame) {
  struct Case {
    const char* name;
    float frameSeconds;
    float share;  // of the way to the goal covered in that frame
  };
  const std::vector<Case> cases = {
      {"a frame of 1/60 s", kFrame, 6 * kFrame},
      {"a frame of 0.1 s", 0.1f, 0.6f},
      {"a frame of 1/6 s: exactly on the goal", 1 / 6.0f, 1},
      {"a frame of 0.25 s: no overshoot", 0.25f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraSetup s;
    Transform& camera = s.follow->GetTransform();
    s.w.Run(1);
    camera.SetPosition({10, 0, 0});
    const Vec3 goal = s.Goal();
    s.w.engine.Frame(c.frameSeconds);
    EXPECT_NEAR(glm::length(camera.Position() - (Vec3(10, 0, 0) + (goal - Vec3(10, 0, 0)) * c.share)), 0, kNear);
  }
}

TEST(CameraFollow, LooksAtItsTargetWithDamping) {
  struct Case {
    const char* name;
    float rotateDamping;
    float share;  // of the turn made in one frame
  };
  const std::vector<Case> cases = {
      {"default damping: straight at it", 100, 1},
      {"slow damping", 3, 3 * kFrame},
      {"no damping: straight at it", 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CameraSetup s([&](CameraFollow& f) {
      f.rotateDamping = c.rotateDamping;
      f.followSpeed = 0;
    });
    Transform& camera = s.follow->GetTransform();
    camera.SetRotation(IdentityRotation());
    const Quat look = LookRotation(s.target->transform.Position() - camera.Position());
    s.w.Run(1);
    const float full = glm::degrees(glm::angle(look));
    const float turned = glm::degrees(glm::angle(camera.Rotation()));
    EXPECT_NEAR(turned, full * c.share, 0.01f);
  }
}

TEST(CameraFollow, WithoutATargetItSaysSoAndStaysPut) {
  struct Case {
    const char* name;
    bool target;
    std::vector<LogLine> lines;
  };
  const std::vector<Case> cases = {
      {"with a target", true, {}},
      {"without one", false,
       {{LogLevel::Error, "'CameraFollow script' has no target assigned to it", "Rig Holder/Main Camera"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    SceneObject& target = Place(w.Scene(), "Target", Vec3(0));
    LogCapture log;
    CameraFollow& follow = w.CameraRig(c.target ? &target : nullptr, {3, 3, 3});
    EXPECT_EQ(log.Lines(), c.lines);
    w.Run(10);
    if (!c.target) {
      EXPECT_EQ(follow.GetTransform().Position(), Vec3(3, 3, 3));
    } else {
      EXPECT_NE(follow.GetTransform().Position(), Vec3(3, 3, 3));
    }
  }
}

TEST(CameraSmoothFollow, FollowsTheTargetsHeadingTheShortWay) {
  struct Case {
    const char* name;
    float from, to;
    float afterOneFrame;
  };
  // rotationDamping 3: a twentieth of the way per frame.
  const std::vector<Case> cases = {
      {"350 to 10 through 0", 350, 10, 351},
      {"10 to 350 through 0", 10, 350, 9},
      {"170 to 190", 170, 190, 171},
      {"already there", 90, 90, 90},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    SceneObject& target = Place(w.Scene(), "Target", {4, 1, -2}, EulerToRotation({0, c.to, 0}));
    const Vec3 behind = target.transform.Position() - EulerToRotation({0, c.from, 0}) * kWorldForward * 10.0f;
    SceneObject& cam = Place(w.Scene(), "Chase Camera", behind + Vec3(0, 5, 0));
    cam.transform.LookAt(target.transform.Position());
    SmoothFollowCSharp& chase = cam.AddComponent<SmoothFollowCSharp>();
    chase.target = &target;
    w.Run(1);
    const float heading = cam.transform.EulerAngles().y;
    EXPECT_NEAR(heading, c.afterOneFrame, 0.01f);
    // On the way it never strays farther from where it began than the short way is long.
    float farthest = 0;
    for (int i = 0; i < 180; ++i) {
      w.Run(1);
      farthest = std::max(farthest, Arc(cam.transform.EulerAngles().y, c.from));
    }
    EXPECT_LE(farthest, Arc(c.from, c.to) + 0.01f);
    EXPECT_LT(Arc(cam.transform.EulerAngles().y, c.to), 0.05f);
    // Always 10 m behind in the horizontal plane, at the target's height + 5, looking at it.
    Vec3 d = target.transform.Position() - cam.transform.Position();
    EXPECT_NEAR(glm::length(Vec3(d.x, 0, d.z)), 10, 1e-3f);
    EXPECT_NEAR(cam.transform.Position().y, target.transform.Position().y + 5, 1e-3f);
    EXPECT_NEAR(glm::dot(glm::normalize(d), cam.transform.Forward()), 1, 1e-5f);
  }
}

}  // namespace
}  // namespace ct::test
