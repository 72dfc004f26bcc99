// Goal volumes: the lift on every body inside, the player's time inside and the reload of the
// level that is loaded, asked for once; leaving, crates and a stopped clock; the demo level's
// updraft.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "level_objects/Goal.h"
#include "level_objects/LevelObjectsFixture.h"
#include "support/ExpectVec.h"

namespace ct::test {
namespace {

/// Writes the trigger reports its object gets into a list that outlives the scene.
class ReportLog final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<ReportLog>& t) { t.Name("ReportLog"); }
  std::vector<ReportRecorder::Line>* lines = nullptr;
  void OnTriggerEnter(Collider& o) override { Add("TriggerEnter", o); }
  void OnTriggerStay(Collider& o) override { Add("TriggerStay", o); }

 private:
  void Add(const char* kind, Collider& other) {
    lines->push_back({GetEngine().GetTime().FrameCount(), fmt::format("{} {}", kind, other.Object().name)});
  }
};

/// A level with a goal in it, second in a build list after a menu, so that a reload of the
/// level and a load of the goal's `nextLevelIndex` (0, the menu) tell apart. Each build of the
/// level counts; with `reloadFails` every build after the first fails, so the level stays.
struct GoalLevel {
  Engine engine;
  int builds = 0;
  // Of the level as first loaded.
  Goal* goal = nullptr;
  /// The trigger reports the goal has had, in every build of the level.
  std::vector<ReportRecorder::Line> reports;

  /// Builds the level with `build`, which also sets the goal up, every time it is loaded.
  void Load(std::function<void(Scene&, Goal&)> build, bool reloadFails = false) {
    auto catalog = std::make_unique<CodeSceneCatalog>();
    catalog->Add("Menu", [](Scene&) -> Result<void> { return Success(); });
    catalog->Add("Level", [this, build, reloadFails](Scene& s) -> Result<void> {
      ++builds;
      if (reloadFails && builds > 1) return Error{"the level cannot be built again"};
      // A capsule 6 m tall, 2 m round, standing on the origin.
      SceneObject& volume = Place(s, "Goal", {0, 3, 0});
      Goal& built = volume.AddComponent<Goal>();
      CapsuleCollider* capsule = volume.GetComponent<CapsuleCollider>();
      capsule->radius = 2;
      capsule->height = 6;
      volume.AddComponent<ReportLog>().lines = &reports;
      if (builds == 1) goal = &built;
      build(s, built);
      return Success();
    });
    engine.SetCatalog(std::move(catalog));
    Result<void> loaded = engine.LoadSceneNow("Level");
    ASSERT_TRUE(loaded.Ok()) << loaded.Message();
  }

  /// Runs frames of one physics step each until the level has been built again; the number of
  /// the frame in which that happened, or 0 if it did not within `frames`.
  int64_t RunUntilReloaded(int frames) {
    const int before = builds;
    for (int f = 0; f < frames; ++f) {
      StepPhysics(engine, 1);
      if (builds != before) return engine.GetTime().FrameCount();
    }
    return 0;
  }

  /// The frame of the first stay report of `name` since its last entry, or of its first ever.
  int64_t FirstStayOf(const std::string& name) const {
    int64_t first = 0;
    for (const auto& line : reports) {
      if (line.text == "TriggerEnter " + name) first = 0;
      if (line.text == "TriggerStay " + name && first == 0) first = line.frame;
    }
    return first;
  }
};

/// A stand-in for the player that only the test moves: a kinematic body tagged "Player".
RigidBody& PlayerBody(Scene& s, Vec3 at) {
  SceneObject& o = Place(s, "Player", at);
  o.tag = "Player";
  RigidBody& body = o.AddComponent<RigidBody>();
  body.isKinematic = true;
  o.AddComponent<CapsuleCollider>();
  return body;
}

/// A second collider of the player on a child object tagged "Player", as the player's feet.
void SecondPlayerCollider(RigidBody& player) {
  SceneObject& feet = Place(player.GetScene(), "Feet", player.GetTransform().Position() - Vec3(0, 0.8f, 0),
                            IdentityRotation(), &player.Object());
  feet.tag = "Player";
  feet.AddComponent<SphereCollider>().radius = 0.3f;
}

TEST(Goal, ReloadsTheLoadedLevelOnceThePlayerHasStayedLongerThanTheDelay) {
  // Stay reports come once per physics step and player collider; the reload comes with the
  // first report that takes the time inside past the delay (strictly).
  struct Case {
    const char* name;
    float loadDelay;
    bool twoColliders;
    int steps;  // physics steps inside, the first stay report's included, until the reload
  };
  const Case cases[] = {
      {"no delay: the first step inside", 0, false, 1},
      {"a delay of two steps exactly is not yet past after two", 0.04f, false, 3},
      {"0.51 s: after 26 steps", 0.51f, false, 26},
      {"two colliders count twice: 0.51 s after 13 steps", 0.51f, true, 13},
      {"two colliders, two steps exactly: after the second step", 0.04f, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoalLevel level;
    level.Load([&](Scene& s, Goal& g) {
      g.loadDelay = c.loadDelay;
      g.nextLevelIndex = 0;
      RigidBody& player = PlayerBody(s, {0, 2, 0});
      if (c.twoColliders) SecondPlayerCollider(player);
    });
    const int64_t reloaded = level.RunUntilReloaded(120);
    ASSERT_NE(reloaded, 0) << "never reloaded";
    EXPECT_EQ(reloaded, level.FirstStayOf("Player") + c.steps - 1);
    EXPECT_EQ(level.engine.CurrentScene().Name(), "Level") << "the level that was loaded, whatever nextLevelIndex says";
    EXPECT_EQ(level.builds, 2);
  }
}

TEST(Goal, AsksForTheReloadOnlyOnce) {
  // The reload fails and the level stays, with the player (two colliders) still inside: the
  // goal does not ask again, so the level is built only the one more time.
  GoalLevel level;
  LogCapture log;
  level.Load(
      [&](Scene& s, Goal& g) {
        g.loadDelay = 0.1f;
        SecondPlayerCollider(PlayerBody(s, {0, 2, 0}));
      },
      /*reloadFails=*/true);
  StepPhysics(level.engine, 120);
  EXPECT_EQ(level.builds, 2);
  EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"the level cannot be built again"});
}

TEST(Goal, OnlyThePlayerLeavingStartsTheCountAgain) {
  // Delay 0.51 s (26 steps). The player stays 20 steps, or a crate leaves after 20 steps while
  // the player stays; a crate alone is lifted but never counts.
  struct Case {
    const char* name;
    bool playerLeaves;
    bool player;
    bool reloads;
  };
  const Case cases[] = {
      {"the player leaving after 0.4 s and coming back starts from 0", true, true, true},
      {"a crate leaving leaves the player's count alone", false, true, true},
      {"a crate alone never reloads", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoalLevel level;
    RigidBody* player = nullptr;
    RigidBody* crate = nullptr;
    level.Load([&](Scene& s, Goal& g) {
      g.loadDelay = 0.51f;
      if (c.player) player = &PlayerBody(s, {0, 2, 0});
      crate = &BoxBody(s, "Crate", {1, 1, 0});
      crate->isKinematic = true;
      FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
      RigidBody* mover = c.playerLeaves ? player : crate;
      script.atStep[20] = [mover] { mover->MovePosition({10, 2, 0}); };
      if (c.playerLeaves) script.atStep[30] = [mover] { mover->MovePosition({0, 2, 0}); };
    });
    const int64_t reloaded = level.RunUntilReloaded(150);
    if (!c.reloads) {
      EXPECT_EQ(reloaded, 0);
      continue;
    }
    ASSERT_NE(reloaded, 0) << "never reloaded";
    EXPECT_GE(level.FirstStayOf("Player"), c.playerLeaves ? 30 : 1) << "counted from the re-entry";
    EXPECT_EQ(reloaded, level.FirstStayOf("Player") + 25);
  }
}

TEST(Goal, LiftsEveryBodyWithARigidBodyInside) {
  // Bodies at rest with gravity off: the lift of the first step inside acts in the step after
  // it, Δv = lift / m × 0.02 s, and shows at the start of the third. A second crate is always
  // beside the first.
  struct Case {
    const char* name;
    float lift;
    float mass;
    const char* tag;
    bool ownBody;  // false: the collider sits on a child of the body's object
    float speedUp;  // m/s after one step
  };
  const Case cases[] = {
      {"a crate", 50, 1, "Untagged", true, 1},
      {"a heavier crate, the same force", 50, 2, "Untagged", true, 0.5f},
      {"the player too", 50, 1, "Player", true, 1},
      {"a collider without a body of its own is not lifted", 50, 1, "Untagged", false, 0},
      {"no lift by default", 0, 1, "Untagged", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GoalLevel level;
    RigidBody* body = nullptr;
    RigidBody* other = nullptr;
    std::vector<Vec3> velocities, otherVelocities;  // at the start of each physics step
    level.Load([&](Scene& s, Goal& g) {
      g.lift = c.lift;
      g.loadDelay = 100;
      SceneObject& o = Place(s, "Body", {0, 2, 0});
      o.tag = c.tag;
      body = &o.AddComponent<RigidBody>();
      body->useGravity = false;
      body->mass = c.mass;
      SceneObject& shape = c.ownBody ? o : Place(s, "Shape", {0, 2, 0}, IdentityRotation(), &o);
      shape.AddComponent<BoxCollider>();
      other = &BoxBody(s, "Other", {0, 4, 0});
      other->useGravity = false;
      FrameScript& script = s.CreateObject("Script").AddComponent<FrameScript>();
      script.everyStep = [&] {
        velocities.push_back(body->Velocity());
        otherVelocities.push_back(other->Velocity());
      };
    });
    StepPhysics(level.engine, 4);
    ASSERT_EQ(velocities.size(), 4u);
    ExpectNear(velocities[1], {0, 0, 0});
    ExpectNear(velocities[2], {0, c.speedUp, 0}, 1e-4f);
    ExpectNear(otherVelocities[2], {0, c.lift * kStep, 0}, 1e-4f);
  }
}

TEST(Goal, AStoppedClockNeitherLiftsNorCounts) {
  GoalLevel level;
  RigidBody* crate = nullptr;
  level.Load([&](Scene& s, Goal& g) {
    g.lift = 50;
    g.loadDelay = 0.11f;
    PlayerBody(s, {0, 2, 0});
    crate = &BoxBody(s, "Crate", {1, 1, 0});
    crate->useGravity = false;
  });
  level.engine.GetTime().SetTimeScale(0);
  RunFrames(level.engine, 120);
  EXPECT_EQ(level.builds, 1);
  ExpectNear(crate->Velocity(), {0, 0, 0});
  // Time going on again, the count starts where it stood: at 0.
  level.engine.GetTime().SetTimeScale(1);
  const int64_t reloaded = level.RunUntilReloaded(120);
  EXPECT_GT(level.FirstStayOf("Player"), 120);
  EXPECT_EQ(reloaded, level.FirstStayOf("Player") + 5);
}

TEST(Goal, MakesItsCapsuleATrigger) {
  GoalLevel level;
  level.Load([](Scene&, Goal&) {});
  const CapsuleCollider* capsule = level.goal->Object().GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_TRUE(capsule->isTrigger);
}

TEST(GoalDemoScene, TheUpdraftLiftsThePlayerOntoTheSkyPlatform) {
  // Put at the updraft with the camera behind, the player walks in, rises above the platform
  // beside it, steps across near the top and lands there; the level is not reloaded.
  auto forward = [](double time, float value) {
    return ScriptEvent{.time = time, .kind = ScriptEventKind::Axis, .axis = InputAxis::Vertical, .value = value};
  };
  std::unique_ptr<Engine> engine =
      ShippedScene("3D Demo Scene", {forward(0.5, 1), forward(0.85, 0), forward(2.9, 1), forward(3.2, 0)});
  ASSERT_NE(engine, nullptr);
  Scene& level = engine->CurrentScene();
  SceneObject* player = level.FindObject("Player");
  SceneObject* camera = level.FindObject("Main Camera");
  SceneObject* updraft = level.FindObject("Updraft");
  SceneObject* platform = level.FindObject("Sky Platform");
  ASSERT_TRUE(player && camera && updraft && platform);
  RunFrames(*engine, 1);  // the level has placed the player; move him to the updraft
  const Vec3 base = updraft->transform.Position();
  player->transform.SetPosition({base.x, 1.05f, base.z + 3});
  camera->transform.SetPosition({base.x, 4.5f, base.z + 10});

  constexpr float kFeet = 1;  // below the player's centre
  float highest = 0;
  for (int f = 0; f < 300; ++f) {
    engine->Frame(kFrame);
    ASSERT_EQ(&engine->CurrentScene(), &level) << "reloaded at frame " << f;
    highest = std::max(highest, player->transform.Position().y - kFeet);
  }
  const Vec3 top = platform->transform.Position() + Vec3(0, platform->transform.LocalScale().y / 2, 0);
  const Vec3 at = player->transform.Position();
  EXPECT_GT(highest, top.y + 0.5f);
  EXPECT_NEAR(at.y - kFeet, top.y, 0.05f) << "standing on the platform";
  EXPECT_LT(std::abs(at.x - top.x), platform->transform.LocalScale().x / 2);
  EXPECT_LT(std::abs(at.z - top.z), platform->transform.LocalScale().z / 2);
}

}  // namespace
}  // namespace ct::test
