// Waypoint movers: the order of visits in each mode, arrival, waiting in game time, the end of a
// single pass, what is left behind at creation, and bodies carried on a moving platform.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/MoveToPoints.h"
#include "engine/render/RenderSystem.h"
#include "support/ExpectVec.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

using Mode = MoveToPoints::type;

/// A platform at `at` with one child tagged "Waypoint" per entry of `route` (world positions).
MoveToPoints& Platform(Scene& s, Vec3 at, const std::vector<Vec3>& route, Mode mode, float speed,
                       float delay) {
  SceneObject& platform = Place(s, "Platform", at);
  platform.tag = "MovingPlatform";
  for (std::size_t i = 0; i < route.size(); ++i) {
    SceneObject& wp = Place(s, fmt::format("Waypoint{}", i), route[i], IdentityRotation(), &platform);
    wp.tag = "Waypoint";
  }
  platform.AddComponent<BoxCollider>().size = {3, 0.5f, 3};
  MoveToPoints& mover = platform.AddComponent<MoveToPoints>();
  mover.movementType = mode;
  mover.speed = speed;
  mover.delay = delay;
  return mover;
}

/// The waypoints the mover came within the arrival distance of, in order, repeats folded.
std::vector<int> Visits(Engine& engine, const MoveToPoints& mover, const std::vector<Vec3>& route,
                        int frames) {
  std::vector<int> visits;
  for (int f = 0; f < frames; ++f) {
    engine.Frame(kFrame);
    const Vec3 p = mover.GetTransform().Position();
    for (std::size_t i = 0; i < route.size(); ++i) {
      if (glm::distance(p, route[i]) < 0.3f && (visits.empty() || visits.back() != int(i))) {
        visits.push_back(int(i));
      }
    }
  }
  return visits;
}

TEST(MoveToPoints, VisitsTheWaypointsInTheOrderOfItsMode) {
  // A triangle, so that no leg passes over a waypoint it is not heading for.
  const std::vector<Vec3> triangle = {{2, 1, 0}, {4, 1, 2}, {2, 1, 4}};
  struct Case {
    const char* name;
    Mode mode;
    int waypoints;
    std::vector<int> visits;  // the first visits; all of them for PlayOnce
    bool enabledAtEnd;
  };
  const Case cases[] = {
      {"once through one waypoint", Mode::PlayOnce, 1, {0}, false},
      {"once through two waypoints", Mode::PlayOnce, 2, {0, 1}, false},
      {"once through three waypoints", Mode::PlayOnce, 3, {0, 1, 2}, false},
      {"a loop of one waypoint waits there", Mode::Loop, 1, {0}, true},
      {"a loop of two waypoints", Mode::Loop, 2, {0, 1, 0, 1, 0, 1, 0}, true},
      {"a loop of three waypoints", Mode::Loop, 3, {0, 1, 2, 0, 1, 2, 0}, true},
      {"back and forth over one waypoint waits there", Mode::PingPong, 1, {0}, true},
      {"back and forth over two waypoints", Mode::PingPong, 2, {0, 1, 0, 1, 0, 1, 0}, true},
      {"back and forth over three waypoints", Mode::PingPong, 3, {0, 1, 2, 1, 0, 1, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    const std::vector<Vec3> route(triangle.begin(), triangle.begin() + c.waypoints);
    MoveToPoints* mover = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) { mover = &Platform(s, {0, 1, 0}, route, c.mode, 4, 0.25f); });
    std::vector<int> visits = Visits(engine, *mover, route, 14 * 60);
    if (c.mode != Mode::PlayOnce && visits.size() > c.visits.size()) visits.resize(c.visits.size());
    EXPECT_EQ(visits, c.visits);
    EXPECT_EQ(mover->enabled, c.enabledAtEnd);
    if (c.waypoints == 1) {
      // It never leaves its only waypoint once there.
      EXPECT_LT(glm::distance(mover->GetTransform().Position(), route[0]), 0.3f);
    }
    if (c.mode == Mode::PlayOnce) {
      EXPECT_LT(glm::distance(mover->GetTransform().Position(), route.back()), 0.3f);
    }
  }
}

TEST(MoveToPoints, ArrivesWithinTheThresholdAndWaitsItsDelay) {
  // Standing still (speed 0), one waypoint, once through: arriving starts the wait, and the end
  // of the wait switches the mover off. Arrival is seen in frame 1 (game time 1/60 s), so a
  // delay of 0.51 s ends in frame 32, the first frame later than 1/60 + 0.51 s.
  struct Case {
    const char* name;
    float distance;
    bool arrives;
  };
  const Case cases[] = {
      {"just inside the arrival distance", 0.29f, true},
      {"just outside it", 0.31f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    MoveToPoints* mover = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      mover = &Platform(s, {0, 1, 0}, {{c.distance, 1, 0}}, Mode::PlayOnce, 0, 0.51f);
    });
    RunFrames(engine, 31);
    EXPECT_TRUE(mover->enabled) << "still waiting after frame 31";
    engine.Frame(kFrame);
    EXPECT_EQ(mover->enabled, !c.arrives) << "after frame 32";
    RunFrames(engine, 60);
    EXPECT_EQ(mover->enabled, !c.arrives);
    ExpectNear(mover->GetTransform().Position(), {0, 1, 0});
  }
}

TEST(MoveToPoints, StandsStillWhileGameTimeIsStopped) {
  // 2 m to the first waypoint at 2 m/s, a wait of 0.5 s, then 2 m on to the second.
  struct Case {
    const char* name;
    int stopAtFrame;  // time scale 0 from the end of this frame, for 120 frames
    Vec3 heldAt;
  };
  const Case cases[] = {
      // Steps done by frame 30: 25, at 0.04 m each.
      {"while travelling", 30, {1, 1, 0}},
      // Arrived in frame 52, 0.28 m short (after 43 steps); leaves 0.5 s later.
      {"while waiting", 70, {1.72f, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    MoveToPoints* mover = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      mover = &Platform(s, {0, 1, 0}, {{2, 1, 0}, {4, 1, 0}}, Mode::PlayOnce, 2, 0.5f);
    });
    RunFrames(engine, c.stopAtFrame);
    const Vec3 held = mover->GetTransform().Position();
    ExpectNear(held, c.heldAt, 0.05f);
    engine.GetTime().SetTimeScale(0);
    RunFrames(engine, 120);
    ExpectNear(mover->GetTransform().Position(), held);
    engine.GetTime().SetTimeScale(1);
    RunFrames(engine, 240);
    EXPECT_FALSE(mover->enabled) << "went on to finish after time ran again";
    EXPECT_LT(glm::distance(mover->GetTransform().Position(), Vec3(4, 1, 0)), 0.3f);
  }
}

TEST(MoveToPoints, LeavesItsChildrenInTheWorld) {
  // A rail hanging under the platform is scenery, not a waypoint: it stays where it was, solid.
  Engine engine;
  MoveToPoints* mover = nullptr;
  SceneObject* rail = nullptr;
  SceneObject* waypoint = nullptr;
  RigidBody* box = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    mover = &Platform(s, {0, 1, 0}, {{6, 1, 0}}, Mode::PlayOnce, 3, 0);
    SceneObject& platform = mover->Object();
    waypoint = platform.Children().front().get();
    rail = &Place(s, "Rail", {0, -1, 0}, IdentityRotation(), &platform);
    rail->AddComponent<BoxCollider>().size = {2, 0.2f, 2};
    box = &BoxBody(s, "Box", {0, -0.3f, 0}, Vec3(0.4f));
  });
  EXPECT_EQ(rail->Parent(), nullptr);
  EXPECT_EQ(waypoint->Parent(), nullptr);
  RunFrames(engine, 120);
  ExpectNear(rail->transform.Position(), {0, -1, 0});
  ExpectNear(waypoint->transform.Position(), {6, 1, 0});
  EXPECT_GT(mover->GetTransform().Position().x, 5.7f);
  // The box dropped from just above the rail rests on its top face at y = -0.9.
  EXPECT_NEAR(box->GetTransform().Position().y, -0.9f + 0.2f, 0.02f);
}

TEST(MoveToPoints, WithoutWaypointsItWritesAnErrorAndStaysPut) {
  const std::string kError =
      "No waypoints found for 'MoveToPoints' script. To add waypoints: add child sceneObjects with "
      "the tag 'Waypoint'";
  struct Case {
    const char* name;
    const char* childTag;
    bool asGrandchild;
  };
  const Case cases[] = {
      {"a child with another tag", "Untagged", false},
      {"a waypoint one level too deep", "Waypoint", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log;
    MoveToPoints* mover = nullptr;
    SceneObject* marker = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      mover = &Platform(s, {0, 1, 0}, {}, Mode::Loop, 3, 0);
      SceneObject* parent = &mover->Object();
      if (c.asGrandchild) parent = &Place(s, "Group", {0, 3, 0}, IdentityRotation(), parent);
      marker = &Place(s, "Marker", {5, 1, 0}, IdentityRotation(), parent);
      marker->tag = c.childTag;
    });
    RunFrames(engine, 60);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{kError});
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front().context, "Platform");
    ExpectNear(mover->GetTransform().Position(), {0, 1, 0});
    EXPECT_TRUE(mover->Object().Children().empty()) << "its children are let go all the same";
    ExpectNear(marker->transform.Position(), {5, 1, 0});
  }
}

TEST(MoveToPoints, ItsBodyMovesAtItsSpeedAndStopsWhileWaiting) {
  // The velocity the player's ground test reads from a platform it stands on.
  Engine engine;
  MoveToPoints* mover = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    mover = &Platform(s, {0, 1, 0}, {{0, 1, 0}, {3, 1, 0}}, Mode::PingPong, 2, 1);
  });
  RigidBody& body = *mover->Object().GetComponent<RigidBody>();
  RunFrames(engine, 30);
  ExpectNear(body.Velocity(), {0, 0, 0}, 1e-4f);
  ExpectNear(mover->GetTransform().Position(), {0, 1, 0}, 1e-4f);
  RunFrames(engine, 60);
  ExpectNear(body.Velocity(), {2, 0, 0}, 1e-3f);
}

TEST(MoveToPoints, CarriesABodyStandingOnThePlatform) {
  // A loose box on a platform 3 m across, carried by the platform's motion alone.
  struct Case {
    const char* name;
    Vec3 to;
  };
  const Case cases[] = {
      {"sideways", {4, 1, 0}},
      {"up, as a lift", {0, 4, 0}},
      {"down, as a lift", {0, -2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    MoveToPoints* mover = nullptr;
    RigidBody* box = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      mover = &Platform(s, {0, 1, 0}, {{0, 1, 0}, c.to}, Mode::PlayOnce, 1.5f, 1.5f);
      box = &BoxBody(s, "Box", {0.3f, 1.5f, 0.2f}, Vec3(0.5f), 2);
    });
    RunFrames(engine, 60);  // settled on the platform, waiting at the first waypoint
    const Vec3 offset = box->GetTransform().Position() - mover->GetTransform().Position();
    const Vec3 heading = glm::normalize(c.to - Vec3(0, 1, 0));
    // Half a second after setting off, the box moves with the platform.
    RunFrames(engine, 60);
    ExpectNear(box->Velocity(), heading * 1.5f, 0.1f);
    RunFrames(engine, 240);
    ExpectNear(mover->GetTransform().Position(), c.to, 0.3f);
    ExpectNear(box->GetTransform().Position() - mover->GetTransform().Position(), offset, 0.05f);
  }
}

TEST(MoveToPoints, CarriesThePlayerAtThePlatformsSpeed) {
  // The shipped platform (3 m across, its top 0.2 m above its centre) with the shipped player
  // standing still on it, away from the middle. The platform waits a second, then travels.
  struct Case {
    const char* name;
    Vec3 end;  // of the route, from the platform's start
    float speed;
  };
  const Case cases[] = {
      {"along z", {0, 0, 8}, 2},
      {"along x, faster", {9, 0, 0}, 3},
      {"up and across", {4, 3, 0}, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    w.Camera();
    const Vec3 start{0, 1, 0};
    SceneObject& platform = w.Spawn("templates/level_objects/MovingPlatform.json", start);
    MoveToPoints& mover = *platform.GetComponent<MoveToPoints>();
    mover.speed = c.speed;
    mover.movementType = MoveToPoints::type::PlayOnce;
    w.Scene().FindObject("End")->transform.SetPosition(start + c.end);
    PlayerMove& player = w.Player(start + Vec3(0.6f, 0.2f, -0.5f));
    const Transform& feet = player.GetTransform();
    w.Run(45);  // standing on the waiting platform
    const Vec3 offset = feet.Position() - platform.transform.Position();
    const Vec3 heading = glm::normalize(c.end);
    const float travel = glm::length(c.end) / c.speed;
    // Half way along: the player moves as fast as the platform, across the ground.
    w.Run(int((0.25f + travel / 2) * 60));
    const Vec3 v = player.Object().GetComponent<RigidBody>()->Velocity();
    EXPECT_NEAR(v.x, heading.x * c.speed, 0.1f);
    EXPECT_NEAR(v.z, heading.z * c.speed, 0.1f);
    // Arrived: still standing where it stood on the platform.
    w.Run(int((travel / 2 + 1) * 60));
    EXPECT_LT(glm::distance(platform.transform.Position(), start + c.end), 0.3f);
    ExpectNear(feet.Position() - platform.transform.Position(), offset, 0.15f);
  }
}

TEST(MoveToPoints, TheDebugOverlayMarksEveryWaypointWithACyanSphere) {
  // The route stays fixed in the world, so the spheres stay where the waypoints were placed
  // while the platform travels.
  const std::vector<Vec3> route = {{2, 1, 0}, {4, 1, 2}, {2, 3, 4}};
  Engine engine;
  RenderSystem& render = engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderSettings{}));
  LoadBuiltScene(engine, [&](Scene& s) { Platform(s, {0, 1, 0}, route, Mode::Loop, 4, 0); });
  RunFrames(engine, 20);
  EXPECT_EQ(render.DebugShapes().LineCount(), 0u) << "nothing is gathered while the overlay is off";

  render.SetDebugDrawOn(true);
  RunFrames(engine, 20);
  std::vector<Vec3> cyan;
  for (const DebugVertex& v : render.DebugShapes().Vertices()) {
    if (v.color == kDebugCyan) cyan.push_back(v.position);
  }
  ASSERT_FALSE(cyan.empty());
  constexpr float kOnSphere = 1e-4f;
  for (Vec3 p : cyan) {
    float nearest = 1e9f;
    for (Vec3 wp : route) nearest = std::min(nearest, std::abs(glm::distance(p, wp) - 0.7f));
    EXPECT_LT(nearest, kOnSphere) << "a cyan point off every waypoint's sphere";
  }
  for (Vec3 wp : route) {
    const auto on = std::count_if(cyan.begin(), cyan.end(),
                                  [&](Vec3 p) { return std::abs(glm::distance(p, wp) - 0.7f) < kOnSphere; });
    EXPECT_GE(on, 3 * DebugDraw::kCircleSegments) << "three circles around each waypoint";
  }
}

}  // namespace
}  // namespace ct::test
