// The town as it ships, played headless along the route a player takes through every gem and
// checkpoint (tests/fixtures/town-route.json, written with the town by
// tools/make-town-layout.py): each of the five levels is cleared on it, level 1 from every
// spawn point; the follow camera sees the player along it and never passes through water;
// nothing in the town moves, breaks or tints the screen by itself at the start; and every
// hazard's and enemy's hit is a hop of at most about 3 m that keeps the player in the town.
//
// The route driver walks the player along the route at running speed, putting him on each
// point of the way as a run would (the player's own steering, jumps and swimming are tested
// with the player); the gems, checkpoints, camera, enemies, hazards and movers all play as in
// the game. Enemies and hazards along the way hit him; the driver keeps his hit points up, so
// a level is judged on whether the route takes in what it needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "bot/NavGraph.h"
#include "combat/EnemyAI.h"
#include "combat/Hazard.h"
#include "combat/Health.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "front_end/MainMenu.h"
#include "launch/Game.h"
#include "level_flow/GUIManager.h"
#include "level_flow/LevelFixture.h"
#include "level_flow/StoredProgress.h"

namespace ct::test {
namespace {

constexpr float kRunSpeed = 8;  // metres per second along the route

std::vector<Vec3> Route() {
  std::ifstream in(std::string(CUBETOWN_SOURCE_DIR) + "/tests/fixtures/town-route.json");
  const nlohmann::json file = nlohmann::json::parse(in);
  std::vector<Vec3> route;
  for (const auto& p : file.at("route")) route.emplace_back(p[0].get<float>(), p[1].get<float>(), p[2].get<float>());
  return route;
}

/// The town at level `level`, the tutorial done, the player put on spawn point `spawn`.
class TownRoute : public ::testing::Test {
 protected:
  void TearDown() override {
    engine_.reset();
    ResetProcessWideValues();
    std::filesystem::remove_all(dir_);
  }

  void Play(int level, std::size_t spawn = 0) {
    ResetProcessWideValues();
    MainMenu::currentLvl = level;
    dir_ = std::filesystem::temp_directory_path() /
           ("cubetown-town-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            std::to_string(level) + "-" + std::to_string(spawn));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto game = CreateGame({.assetsDir = GameAssetsDir(), .headless = true, .prefsFile = dir_ / "prefs.json"});
    ASSERT_TRUE(game.Ok()) << game.Message();
    engine_ = std::move(game.Value());
    StoredProgress::Of(*engine_)->CompleteTutorial();
    AdsManager::defaultManager();
    ASSERT_TRUE(engine_->LoadSceneNow("3D Demo Scene").Ok());
    engine_->Frame(kFrame);
    gui_ = Scene().FindComponent<GUIManager>();
    ASSERT_NE(gui_, nullptr);
    player_ = Scene().FindWithTag("Player");
    camera_ = Scene().FindWithTag("MainCamera");
    ASSERT_TRUE(player_ && camera_);
    ASSERT_LT(spawn, gui_->spawnPoint.size());
    Put(gui_->spawnPoint[spawn]->transform.Position());
  }

  ct::Scene& Scene() { return engine_->CurrentScene(); }
  bool Cleared() { return Scene().FindByPath("HUD/Level Cleared")->ActiveInScene(); }

  void Put(Vec3 at) {
    player_->transform.SetPosition(at);
    if (RigidBody* body = player_->GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
  }

  /// Whether a hit is solid scenery: not a trigger, not the player, not something loose
  /// (a crate, an enemy) that moves out of the way.
  static bool Solid(const RaycastHit& hit) {
    if (hit.collider->isTrigger || hit.collider->Object().tag == "Player") return false;
    return !hit.rigidBody || hit.rigidBody->isKinematic;
  }

  /// The first piece of solid scenery on the straight way from `a` to `b`, either way round
  /// (a ray does not see a collider it starts in); null if the way is clear.
  SceneObject* InTheWay(Vec3 a, Vec3 b) {
    if (glm::length(b - a) < 1e-3f) return nullptr;
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
      for (const RaycastHit& hit : PhysicsWorld::Of(*engine_).RaycastAll(from, to - from, glm::length(to - from))) {
        if (Solid(hit)) return &hit.collider->Object();
      }
    }
    return nullptr;
  }

  /// Whether solid scenery stands between the player and the camera.
  bool CameraBlocked() {
    const Vec3 from = player_->transform.Position(), to = camera_->transform.Position();
    for (const RaycastHit& hit : PhysicsWorld::Of(*engine_).RaycastAll(from, to - from, glm::length(to - from))) {
      if (Solid(hit)) return true;
    }
    return false;
  }

  /// Whether the camera is inside a water volume (where it tints the screen).
  bool CameraInWater() {
    const Vec3 eye = camera_->transform.Position();
    bool inside = false;
    for (SceneObject* water : Scene().FindAllWithTag("Water")) {
      const Bounds b = water->GetComponent<Collider>()->WorldBounds();
      inside = inside || (glm::all(glm::greaterThan(eye, b.Min())) && glm::all(glm::lessThan(eye, b.Max())));
    }
    return inside;
  }

  /// Runs from where the player stands along `route`, until the level is cleared or the
  /// route ends. Counts the frames in which the camera's view of the player was blocked and
  /// in which the camera was in water.
  void Run(const std::vector<Vec3>& route) {
    Vec3 at = player_->transform.Position();
    Health& health = *player_->GetComponent<Health>();
    for (const Vec3& next : route) {
      while (!Cleared()) {
        const float left = glm::length(next - at);
        const float step = kRunSpeed * kFrame;
        at = left <= step ? next : at + (next - at) * (step / left);
        Put(at);
        health.currentHealth = 3;
        engine_->Frame(kFrame);
        ++frames_;
        blocked_ += CameraBlocked();
        inWater_ += CameraInWater();
        if (at == next) break;
      }
    }
    for (int f = 0; f < 30 && !Cleared(); ++f) engine_->Frame(kFrame);
  }

  /// Put at `start`: the highest the player rises above where the first hit found him, within
  /// two seconds of it, and whether he stayed inside the town wall meanwhile; a rise of -1
  /// when nothing hit him within ten seconds.
  struct Hop {
    float rise = -1;
    bool inTown = true;
  };
  Hop HitBy(Vec3 start) {
    Health& health = *player_->GetComponent<Health>();
    // Hit points count again once the last hit's flashing is over.
    for (int f = 0; f < 600 && health.flashing; ++f) engine_->Frame(kFrame);
    Put(start);
    health.currentHealth = 3;
    Hop hop;
    float hitAt = 0;
    int after = -1;
    for (int f = 0; f < 600 && after < 120; ++f) {
      engine_->Frame(kFrame);
      const Vec3 at = player_->transform.Position();
      if (after < 0 && health.currentHealth < 3) {
        after = 0;
        hitAt = at.y;
        hop.rise = 0;
      }
      if (after >= 0) {
        ++after;
        hop.rise = std::max(hop.rise, at.y - hitAt);
        hop.inTown = hop.inTown && std::abs(at.x) < 46 && at.z > -66 && at.z < 36 && at.y > -1;
      }
    }
    return hop;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Engine> engine_;
  GUIManager* gui_ = nullptr;
  SceneObject* player_ = nullptr;
  SceneObject* camera_ = nullptr;
  int frames_ = 0, blocked_ = 0, inWater_ = 0;
};

TEST_F(TownRoute, EveryLevelIsClearedAlongTheRouteAndTheCameraSeesThePlayer) {
  for (int level = 1; level <= 5; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    Run(Route());
    EXPECT_TRUE(Cleared());
    EXPECT_EQ(gui_->coinsCollected, level * 10);
    EXPECT_EQ(gui_->chkPcleared, 3);
    if (level == 5) {
      // The whole route: the camera's view of the player and the water it keeps out of.
      const float seen = 100.0f * float(frames_ - blocked_) / float(frames_);
      RecordProperty("camera_sees_player_percent", std::to_string(seen));
      std::cout << "camera sees the player in " << seen << " % of " << frames_ << " frames\n";
      EXPECT_GE(seen, 95);
      EXPECT_EQ(inWater_, 0);
    }
    TearDown();
    frames_ = blocked_ = inWater_ = 0;
  }
}

TEST_F(TownRoute, NothingMovesBreaksOrTintsTheScreenByItselfAtTheStart) {
  // Five seconds with the player standing on his spawn point: every loose body of the town
  // (crates, barrels, blocks; not the enemies) stays where it was put and whole, and the
  // camera stays out of water.
  Play(5);
  struct Loose {
    Handle<SceneObject> object;
    Vec3 at;
  };
  std::vector<Loose> loose;
  Scene().ForEachObject([&](SceneObject& o) {
    const RigidBody* body = o.GetComponent<RigidBody>();
    if (body && !body->isKinematic && o.ActiveInScene() && o.tag != "Player" && !o.GetComponent<EnemyAI>()) {
      loose.push_back({Handle<SceneObject>(&o), o.transform.Position()});
    }
  });
  ASSERT_GE(loose.size(), 8u) << "the carry yard's crates, barrel, blocks and breakable crates";
  for (int f = 0; f < 300; ++f) {
    engine_->Frame(kFrame);
    inWater_ += CameraInWater();
  }
  for (const Loose& l : loose) {
    ASSERT_TRUE(l.object) << "broke";
    EXPECT_LT(glm::length(l.object->transform.Position() - l.at), 0.05f) << l.object->name;
  }
  EXPECT_EQ(inWater_, 0);
}

TEST_F(TownRoute, NeverGoesThroughSolidScenery) {
  // Climbs and drops are straight up and down beside what is climbed, so no leg of the way
  // cuts through a wall, a roof or the ground.
  Play(5);
  const std::vector<Vec3> route = Route();
  for (std::size_t i = 1; i < route.size(); ++i) {
    SceneObject* wall = InTheWay(route[i - 1], route[i]);
    EXPECT_EQ(wall, nullptr) << "from point " << i - 1 << " to " << i << ": " << (wall ? wall->name : "")
                             << " under " << (wall && wall->Parent() ? wall->Parent()->name : "");
  }
}

TEST_F(TownRoute, TheBotsWalkingLinksGoThroughNoSolidScenery) {
  // The bot walks its graph's walking links straight, at the capsule's middle above the feet;
  // its jumps climb stairs step by step, so only walking links are checked. A link down from a
  // roof walks off its edge: across at the roof's height, then straight down.
  constexpr float kDrop = 1.2f;
  Play(1);
  std::vector<std::string> problems;
  const NavGraph graph = NavGraph::Build(Scene(), problems);
  EXPECT_EQ(problems, std::vector<std::string>{});
  ASSERT_GT(graph.Count(), 0);
  const Vec3 middle(0, 1.05f, 0);
  for (int n = 0; n < graph.Count(); ++n) {
    for (const NavEdge& link : graph.Links(n)) {
      if (link.kind != NavLink::Walk) continue;
      const Vec3 from = graph.Position(n) + middle, to = graph.Position(link.to) + middle;
      const Vec3 edge = to.y < from.y - kDrop ? Vec3(to.x, from.y, to.z) : to;
      SceneObject* wall = InTheWay(from, edge);
      if (!wall) wall = InTheWay(edge, to);
      EXPECT_EQ(wall, nullptr) << graph.Name(n) << " to " << graph.Name(link.to) << ": " << (wall ? wall->name : "")
                               << " under " << (wall && wall->Parent() ? wall->Parent()->name : "");
    }
  }
}

TEST_F(TownRoute, EveryHitIsAHopOfAtMostThreeMetresThatStaysInTheTown) {
  // The player dropped onto each hazard from a little above, just off its middle, and put
  // beside each enemy until it strikes.
  constexpr float kMostRise = 3.2f;
  // Where the player starts for each hazard and enemy of the town, by name; each is tried in
  // a fresh level.
  auto starts = [&] {
    std::vector<std::pair<std::string, Vec3>> found;
    Scene().ForEachObject([&](SceneObject& o) {
      if (!o.ActiveInScene()) return;
      if (o.GetComponent<Hazard>()) {
        const Bounds b = o.GetComponent<Collider>()->WorldBounds();
        found.emplace_back(o.name, Vec3(b.center.x + 0.4f, b.Max().y + 1.5f, b.center.z + 0.6f * b.extents.z));
      }
      // Enemies come at the player from behind, where his own body meets them first (his
      // grab box reaches out in front).
      if (o.GetComponent<EnemyAI>()) found.emplace_back(o.name, o.transform.Position() + Vec3(0, 0.6f, -2.5f));
    });
    return found;
  };
  Play(5);
  const std::size_t count = starts().size();
  ASSERT_GE(count, 6u) << "lava, two spikes, three enemies";
  for (std::size_t i = 0; i < count; ++i) {
    TearDown();
    Play(5);
    const auto [name, start] = starts()[i];
    SCOPED_TRACE(name);
    const Hop hop = HitBy(start);
    std::cout << name << ": the hit lifts the player " << hop.rise << " m\n";
    EXPECT_GE(hop.rise, 0) << "hit";
    EXPECT_LE(hop.rise, kMostRise);
    EXPECT_TRUE(hop.inTown);
  }
}

TEST_F(TownRoute, LevelOneIsClearedFromEverySpawnPoint) {
  for (std::size_t spawn = 0; spawn < 3; ++spawn) {
    SCOPED_TRACE("spawn point " + std::to_string(spawn + 1));
    Play(1, spawn);
    // From the spawn point straight to the route's first gem, then on.
    std::vector<Vec3> route = Route();
    route.erase(route.begin());
    Run(route);
    EXPECT_TRUE(Cleared());
    TearDown();
  }
}

}  // namespace
}  // namespace ct::test
