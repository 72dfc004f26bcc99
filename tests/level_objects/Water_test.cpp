// Water volumes: the splash and its volume, drag taken and given back for the tags that count,
// several bodies and several colliders of one body, the lift and its fade at the surface, and
// the volume's own tag.

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/Water.h"
#include "engine/render/Renderer.h"
#include "support/ExpectVec.h"
#include "support/PlayerFixture.h"

namespace ct::test {
namespace {

constexpr const char* kSplash = "sounds/level_objects/splash.wav";
constexpr float kDragTolerance = 1e-6f;

/// A pool 10 × 4 × 10 m centred on the origin: its surface is at y = 2.
Water& Pool(Scene& s, const char* tag = "Water") {
  SceneObject& pool = Place(s, "Pool", {0, 0, 0});
  pool.tag = tag;
  pool.AddComponent<BoxCollider>().size = {10, 4, 10};
  Water& water = pool.AddComponent<Water>();
  water.splashSound = SoundClip{kSplash};
  return water;
}

/// A body that the test moves by hand: kinematic, so only the water changes its drag.
RigidBody& Crate(Scene& s, const char* name, Vec3 at, float drag, float angularDrag) {
  RigidBody& body = BoxBody(s, name, at);
  body.isKinematic = true;
  body.drag = drag;
  body.angularDrag = angularDrag;
  return body;
}

void ExpectDrag(const RigidBody& body, float drag, float angularDrag) {
  EXPECT_NEAR(body.drag, drag, kDragTolerance) << body.Object().name;
  EXPECT_NEAR(body.angularDrag, angularDrag, kDragTolerance) << body.Object().name;
}

TEST(Water, TakesAndGivesBackTheDragOfTheBodiesThatCount) {
  const std::string kNoEntry = "Object left water: couldn't get drag values, restored to defaults";
  struct Case {
    const char* name;
    const char* tag;
    bool effectPlayerDrag;
    float insideDrag, insideAngular;
  };
  const Case cases[] = {
      {"a crate", "Untagged", false, 0.4f, 0.2f},
      {"a gem", "Coin", false, 0.4f, 0.2f},
      {"the player keeps its drag", "Player", false, 1, 0.5f},
      {"the player when the water is told to", "Player", true, 0.4f, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log;
    RigidBody* body = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      Pool(s).effectPlayerDrag = c.effectPlayerDrag;
      body = &Crate(s, "Body", {0, 8, 0}, 1, 0.5f);
      body->Object().tag = c.tag;
    });
    RunFrames(engine, 10);
    body->MovePosition({0, 0, 0});
    RunFrames(engine, 10);
    ExpectDrag(*body, c.insideDrag, c.insideAngular);
    body->MovePosition({0, 8, 0});
    RunFrames(engine, 10);
    ExpectDrag(*body, 1, 0.5f);
    EXPECT_FALSE(log.Contains(LogLevel::Info, kNoEntry));
  }
}

TEST(Water, ABodyLeavingGetsItsOwnDragBackWhileAnotherStays) {
  Engine engine;
  RigidBody* first = nullptr;
  RigidBody* second = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    Pool(s);
    first = &Crate(s, "First", {-2, 0, 0}, 1, 0.5f);
    second = &Crate(s, "Second", {2, 0, 0}, 2, 0.1f);
  });
  RunFrames(engine, 10);
  ExpectDrag(*first, 0.4f, 0.2f);
  ExpectDrag(*second, 0.4f, 0.2f);
  first->MovePosition({-2, 8, 0});
  RunFrames(engine, 10);
  ExpectDrag(*first, 1, 0.5f);
  ExpectDrag(*second, 0.4f, 0.2f);
  second->MovePosition({2, 8, 0});
  RunFrames(engine, 10);
  ExpectDrag(*second, 2, 0.1f);
}

TEST(Water, ASecondColliderOfABodyInsideKeepsTheDragFirstRecorded) {
  // A crate with a box and, 1.5 m ahead of it, a sphere of its own, slid sideways into the pool
  // (its side wall at x = 5) and back out: the sphere goes in first and comes out last.
  Engine engine;
  LogCapture log;
  RigidBody* crate = nullptr;
  float dx = -0.1f;
  LoadBuiltScene(engine, [&](Scene& s) {
    Pool(s);
    crate = &Crate(s, "Crate", {8, 0, 0}, 1, 0.5f);
    SphereCollider& nose = crate->Object().AddComponent<SphereCollider>();
    nose.center = {-1.5f, 0, 0};
    nose.radius = 0.3f;
    FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
    script.everyStep = [&] { crate->MovePosition(crate->GetTransform().Position() + Vec3(dx, 0, 0)); };
  });
  auto runUntil = [&](auto done) {
    for (int f = 0; f < 600 && !done(crate->GetTransform().Position().x); ++f) engine.Frame(kFrame);
  };
  runUntil([](float x) { return x <= 4; });
  ExpectDrag(*crate, 0.4f, 0.2f);
  dx = 0.1f;
  runUntil([](float x) { return x >= 6.2f; });  // the box is out, the sphere still in
  ExpectDrag(*crate, 1, 0.5f);
  EXPECT_TRUE(log.Lines().empty());
  runUntil([](float x) { return x >= 8; });
  // The sphere leaves with nothing recorded for the crate any more: the defaults of a new body.
  ExpectDrag(*crate, 0, 0.05f);
  EXPECT_EQ(log.Texts(LogLevel::Info),
            std::vector<std::string>{"Object left water: couldn't get drag values, restored to defaults"});
}

TEST(Water, SplashesLouderTheFasterABodyComesIn) {
  struct Case {
    const char* name;
    float speed;  // metres per second, straight down into the pool
    bool ownBody;  // false: the collider sits on a child of the body's object
    float volume;
  };
  const Case cases[] = {
      {"at 2.5 m/s, half volume", 2.5f, true, 0.5f},
      {"at 5 m/s, full volume", 5, true, 1},
      {"at 8 m/s, still full volume", 8, true, 1},
      {"at rest, silent", 0, true, 0},
      {"a collider without a body of its own, full volume", 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    AudioSystem& audio = AddRecordingAudio(engine);
    RigidBody* body = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      Pool(s);
      // At rest: already inside. Moving: its bottom 0.06 m above the surface.
      const Vec3 at = c.speed == 0 ? Vec3(1, 0, 0) : Vec3(1, 2.56f, 0);
      SceneObject& o = Place(s, "Body", at);
      body = &o.AddComponent<RigidBody>();
      body->useGravity = false;
      SceneObject& shape = c.ownBody ? o : Place(s, "Shape", at, IdentityRotation(), &o);
      shape.AddComponent<BoxCollider>();
    });
    body->SetVelocity({0, -c.speed, 0});
    RunFrames(engine, 12);
    std::vector<SoundRecord> plays;
    for (const SoundRecord& r : audio.Record()) {
      if (r.kind == SoundEventKind::Play) plays.push_back(r);
    }
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, kSplash);
    EXPECT_TRUE(plays[0].oneShot);
    EXPECT_NEAR(plays[0].volume, c.volume, 1e-4f);
    EXPECT_NEAR(plays[0].position.x, 1, 1e-4f) << "played where the collider is";
    if (!c.ownBody) {
      EXPECT_NEAR(body->drag, 0, kDragTolerance) << "not slowed";
      EXPECT_NEAR(body->Velocity().y, -c.speed, 1e-4f) << "not lifted";
    }
  }
}

TEST(Water, WithoutASplashSoundItIsSilent) {
  Engine engine;
  AudioSystem& audio = AddRecordingAudio(engine);
  LoadBuiltScene(engine, [&](Scene& s) {
    Pool(s).splashSound = SoundClip{};
    BoxBody(s, "Box", {0, 3, 0});
  });
  RunFrames(engine, 60);
  EXPECT_TRUE(audio.Record().empty());
}

TEST(Water, LiftsWithAForceThatFadesNearTheSurface) {
  // A ball at rest, gravity off, water drag 0: the lift of its first step in the water shows as
  // the velocity after the next step, Δv = F / m × 0.02 s.
  struct Case {
    const char* name;
    float depth;  // of the ball's centre below the surface
    float mass;
    const char* tag;
    float liftFraction;  // of the volume's force
  };
  const Case cases[] = {
      {"deep down, the whole force", 1.5f, 1, "Untagged", 1},
      {"just below the fade, the whole force", 0.41f, 1, "Untagged", 1},
      {"in the fade, 0.2 below the surface", 0.2f, 1, "Untagged", 0.4f},
      {"above the surface, pushed down", -0.1f, 1, "Untagged", -0.2f},
      {"a heavier body, the same force", 1.5f, 2, "Untagged", 1},
      {"the player is lifted too", 1.5f, 1, "Player", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody* ball = nullptr;
    std::vector<Vec3> velocities;  // at the start of each physics step
    LoadBuiltScene(engine, [&](Scene& s) {
      Pool(s).resistance = 0;
      ball = &SphereBody(s, "Ball", {0, 2 - c.depth, 0}, 0.3f);
      ball->useGravity = false;
      ball->mass = c.mass;
      ball->Object().tag = c.tag;
      FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
      script.everyStep = [&] { velocities.push_back(ball->Velocity()); };
    });
    RunFrames(engine, 4);
    ASSERT_GE(velocities.size(), 3u);
    const float expected = 16.5f * c.liftFraction / c.mass * kStep;
    ExpectNear(velocities[1], {0, 0, 0});
    ExpectNear(velocities[2], {0, expected, 0}, 1e-4f);
  }
}

TEST(Water, ALightCrateFloatsAndAHeavyOneSinks) {
  // The lift of 16.5 N holds 1 kg where 2 × 16.5 × depth = 9.81: 0.297 m below the surface.
  // A thick water (drag 3) settles the bobbing within the run.
  struct Case {
    const char* name;
    float mass;
    float restingY;
  };
  const Case cases[] = {
      {"1 kg floats", 1, 2 - 9.81f / 33},
      {"2 kg sinks to the bottom", 2, -1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    RigidBody* crate = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      Pool(s).resistance = 3;
      StaticBox(s, "Bottom", {0, -2.5f, 0}, {10, 1, 10});
      crate = &BoxBody(s, "Crate", {0, 5, 0}, Vec3(1), c.mass);
    });
    RunFrames(engine, 20 * 60);
    EXPECT_NEAR(crate->GetTransform().Position().y, c.restingY, 0.02f);
  }
}

TEST(Water, TagsItselfAndBecomesATrigger) {
  const std::string kWarning =
      "'Water' script attached to an object not tagged 'Water', it been assigned the tag 'Water'";
  struct Case {
    const char* name;
    const char* tag;
    bool warning;
  };
  const Case cases[] = {{"tagged in the scene", "Water", false}, {"not tagged", "Untagged", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    LogCapture log;
    Water* water = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) { water = &Pool(s, c.tag); });
    EXPECT_EQ(water->Object().tag, "Water");
    EXPECT_EQ(log.Contains(LogLevel::Warning, kWarning), c.warning);
    if (c.warning) {
      EXPECT_EQ(log.Lines().front().context, "Pool");
    }
    EXPECT_TRUE(water->Object().GetComponent<BoxCollider>()->isTrigger);
  }
}

TEST(Water, TheCameraShowsItsOverlayWhileInsideThePool) {
  // The shipped pool at the origin (water 8 m across, from the ground to 2.5 m) and the shipped
  // camera rig, whose goal is 3.5 m above and 7 m behind its target: the target is moved so the
  // camera goes down into the water, and back up out of it.
  struct Step {
    const char* name;
    Vec3 goal;
    bool overlay;
  };
  const Step steps[] = {
      {"above the pool", {0, 5, 0}, false},
      {"under water", {0, 1.2f, 0}, true},
      {"beside the pool, at the same height", {8, 1.2f, 0}, false},
      {"back in through a side", {2, 1.2f, 0}, true},
      {"out over the top", {2, 6, 0}, false},
  };
  PlayerWorld w;
  w.Spawn("templates/level_objects/WaterPool.json", {0, 0, 0});
  const Vec3 offset{0, 3.5f, 7};
  SceneObject& target = Place(w.Scene(), "Target", steps[0].goal - offset);
  CameraFollow& camera = w.CameraRig(&target, steps[0].goal);
  const Renderer& overlay = *w.Scene().FindObject("Water Filter")->GetComponent<Renderer>();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    target.transform.SetPosition(step.goal - offset);
    w.Run(120);
    ASSERT_LT(glm::distance(camera.GetTransform().Position(), step.goal), 0.05f);
    EXPECT_EQ(overlay.Visible(), step.overlay);
  }
}

}  // namespace
}  // namespace ct::test
