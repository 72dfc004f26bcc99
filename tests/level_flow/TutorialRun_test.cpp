// A fresh install played headless through the shipped scenes: the splash, the menu, level 1,
// which opens on the tutorial; a scripted player steers, jumps at the pushable block while
// holding it (and lets it go), collects two gems, walks into the pickup crate, looks at the
// platform and the spikes and touches the checkpoint; then the launch, with the enemies still,
// and level 1 proper, with "firsttime" stored and on disk after a normal end.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "front_end/FrontEndFixture.h"
#include "level_flow/GUIManager.h"
#include "player/Throwing.h"

namespace ct {
namespace {

using TutorialRun = test::FrontEndFixture;


TEST_F(TutorialRun, AFreshInstallPlaysTheTutorialThenLevelOne) {
  StartGame("delay=0");
  Load("Splash");
  RunSeconds(0.25);
  ASSERT_EQ(SceneName(), "MainMenu");
  Click("Canvas/Play");
  Click("Canvas/LevelPanel/Card/Level 1");
  RunSeconds(0.1);
  if (Network().View().fullScreenShown) Network().PressClose();
  RunSeconds(2.0);
  ASSERT_EQ(SceneName(), "3D Demo Scene");
  RunSeconds(0.1);

  Scene& scene = engine_->CurrentScene();
  SceneObject* player = scene.FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR(glm::length(player->transform.Position() - Find("Tutorial/spawDemo")->transform.Position()), 0, 0.2f);
  EXPECT_TRUE(Shown("Tutorial"));
  EXPECT_FALSE(Shown("HUD/Play/Top Panel"));
  const double t0 = engine_->GetTime().GameTime();
  auto at = [&](double seconds) { return fmt::format("{:.3f}", t0 + seconds); };
  auto place = [&](Vec3 where, float heading) {
    player->transform.SetPositionAndRotation(where, AngleAxis(heading, kWorldUp));
    if (RigidBody* body = player->GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
  };
  const Vec3 spawn = Find("Tutorial/spawDemo")->transform.Position();

  // Steering: forward for half a second; the story opens meanwhile.
  Script(R"({"time": )" + at(0.2) + R"(, "axis": "Vertical", "value": 1},
            {"time": )" + at(0.7) + R"(, "axis": "Vertical", "value": 0})");
  RunSeconds(1.5);
  EXPECT_TRUE(GUIManager::moveJoy);
  EXPECT_FALSE(Shown("Tutorial/Screen/Steer Prompt"));
  EXPECT_TRUE(Shown("Tutorial/Screen/Text Box"));

  // The pushable block: taken by Grab, then Jump while facing it; the tutorial untags it while
  // it is held, and letting go of Grab still lets it go.
  SceneObject* block = Find("Tutorial/Pushable Block");
  ASSERT_NE(block, nullptr);
  place(block->transform.Position() + Vec3(0, 0.3f, 1.6f), 180);
  RunSeconds(0.2);
  EXPECT_TRUE(Shown("Tutorial/Screen/Jump Prompt"));
  const double t1 = engine_->GetTime().GameTime() - t0;
  Script(R"({"time": )" + at(t1 + 0.05) + R"(, "button": "Grab", "down": true},
            {"time": )" + at(t1 + 0.3) + R"(, "button": "Jump", "down": true},
            {"time": )" + at(t1 + 0.4) + R"(, "button": "Jump", "down": false},
            {"time": )" + at(t1 + 0.6) + R"(, "button": "Grab", "down": false})");
  Throwing* hands = player->GetComponent<Throwing>();
  ASSERT_NE(hands, nullptr);
  RunSeconds(0.2);
  EXPECT_TRUE(hands->HoldsPushable());
  RunSeconds(0.25);
  EXPECT_EQ(block->tag, "Untagged");
  EXPECT_FALSE(Shown("Tutorial/Screen/Jump Prompt"));
  RunSeconds(0.4);
  EXPECT_FALSE(hands->HoldsPushable()) << "let go although it no longer reads as a pushable";

  // Two gems, then the pickup crate.
  GUIManager* gui = scene.FindComponent<GUIManager>();
  ASSERT_NE(gui, nullptr);
  for (const char* gem : {"Tutorial/Gem 1", "Tutorial/Gem 2", "Tutorial/Gem 3"}) {
    SceneObject* g = Find(gem);
    if (!g || gui->coinsCollected >= 2) continue;  // taken on the way
    place(g->transform.Position(), 180);
    RunSeconds(0.3);
  }
  EXPECT_GE(gui->coinsCollected, 2);
  place(Find("Tutorial/Pickup Crate")->transform.Position() + Vec3(1.2f, 0.6f, 0), -90);
  RunSeconds(0.3);
  EXPECT_TRUE(GUIManager::onFloor);

  // The platform and the spikes, looked at from 3 m; then the checkpoint, touched.
  for (const char* name : {"Tutorial/Moving Platform", "Tutorial/Spikes Corner"}) {
    SceneObject* o = Find(name);
    ASSERT_NE(o, nullptr) << name;
    const Vec3 target = o->transform.Position();
    place(Vec3(target.x, spawn.y, target.z + 3), 180);
    RunSeconds(0.2);
    EXPECT_EQ(o->tag, "Untagged") << name;
  }
  EXPECT_FALSE(GUIManager::isCheck);
  place(Find("Tutorial/Checkpoint")->transform.Position(), 180);
  RunSeconds(0.2);
  EXPECT_TRUE(GUIManager::isCheck);
  EXPECT_EQ(Progress().Store().GetString("firsttime"), "false");

  // The launch, 4 s later: the enemies stand still until play begins.
  place(spawn, 180);
  for (int f = 0; f < 5 * 60 && !GUIManager::tutComplete; ++f) engine_->Frame(test::kFrame);
  ASSERT_TRUE(GUIManager::tutComplete);
  std::vector<std::pair<Handle<SceneObject>, Vec3>> enemies;
  for (SceneObject* e : scene.FindAllWithTag("Enemy")) enemies.emplace_back(e, e->transform.Position());
  RunSeconds(1.5);
  for (auto& [e, was] : enemies) {
    if (e) {
      EXPECT_NEAR(glm::length(e->transform.Position() - was), 0, 0.05f) << e->name;
    }
  }
  for (int f = 0; f < 3 * 60 && GUIManager::tutComplete; ++f) engine_->Frame(test::kFrame);
  RunSeconds(0.1);

  // Level 1 proper.
  EXPECT_FALSE(GUIManager::tutComplete);
  EXPECT_FALSE(Shown("Tutorial"));
  EXPECT_TRUE(Shown("Level"));
  EXPECT_TRUE(Shown("HUD/Play/Top Panel"));
  bool atSpawn = false;
  for (const auto& s : Find("Level/Spawn Points")->Children()) {
    atSpawn = atSpawn || glm::length(s->transform.Position() - player->transform.Position()) < 0.3f;
  }
  EXPECT_TRUE(atSpawn);
  EXPECT_EQ(Find("HUD/Play/Top Panel/Gems/Text")->GetComponent<UiText>()->text, "0/10");
  EXPECT_EQ(Find("HUD/Play/Top Panel/Checkpoints/Text")->GetComponent<UiText>()->text, "0/4");
  EXPECT_EQ(Find("HUD/Play/Top Panel/Health/Text")->GetComponent<UiText>()->text, "15");
  int gems = 0;
  for (const auto& g : Find("Level/Gems")->Children()) gems += g->ActiveSelf();
  EXPECT_EQ(gems, 10);
  EXPECT_FALSE(Progress().IsFirstRun());
  ASSERT_TRUE(EndGame(*engine_).Ok());
  EXPECT_EQ(OnDisk().GetString("firsttime"), "false");
}

}  // namespace
}  // namespace ct
