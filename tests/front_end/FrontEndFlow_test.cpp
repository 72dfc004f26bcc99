// The front end end to end through the shipped scenes, headless: the splash, the menu with its
// banner, level 1 chosen, loaded and cleared, and the level's Next back to a menu that opens on
// its level panel, with level 2 unlocked.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/physics/RigidBody.h"
#include "front_end/FrontEndFixture.h"

namespace ct {
namespace {

using FrontEndFlowTest = test::FrontEndFixture;

TEST_F(FrontEndFlowTest, SplashMenuLevelOneClearedAndNextBackToTheLevelPanel) {
  // Adverts load at once, so the banner is already there when the menu asks for it. A player
  // who has done the tutorial before.
  StartGame("delay=0");
  Progress().CompleteTutorial();
  Load("Splash");
  RunSeconds(0.25);
  ASSERT_EQ(SceneName(), "MainMenu");
  EXPECT_FALSE(Network().View().bannerShown) << "asked for 0.2 s after the menu starts";
  RunSeconds(0.25);
  EXPECT_TRUE(Network().View().bannerShown);
  // The splash's request has loaded an interstitial by now: the level button shows it.
  Click("Canvas/Play");
  Click("Canvas/LevelPanel/Card/Level 1");
  RunSeconds(0.1);
  EXPECT_TRUE(Network().View().fullScreenShown);
  Network().PressClose();
  RunSeconds(2.0);
  ASSERT_EQ(SceneName(), "3D Demo Scene");
  EXPECT_EQ(MainMenu::currentLvl, 1);

  // Level 1: the player is put on each of its gems, then on each checkpoint.
  RunSeconds(0.5);
  SceneObject* player = engine_->CurrentScene().FindWithTag("Player");
  ASSERT_NE(player, nullptr);
  // The active gems, then three checkpoints, which clear level 1.
  auto visit = [&](const char* group, std::size_t most) {
    std::vector<Handle<SceneObject>> targets;
    for (const auto& o : Find(group)->Children()) {
      if (o->ActiveSelf() && targets.size() < most) targets.emplace_back(o.get());
    }
    ASSERT_FALSE(targets.empty()) << group;
    for (Handle<SceneObject>& t : targets) {
      player->transform.SetPosition(t->transform.Position());
      if (RigidBody* body = player->GetComponent<RigidBody>()) body->SetVelocity(Vec3(0));
      for (int f = 0; f < 30 && t; ++f) engine_->Frame(test::kFrame);
      ASSERT_FALSE(t) << group << ": taken";
    }
  };
  visit("Level/Gems", 10);
  visit("Level/Checkpoints", 3);
  RunSeconds(0.1);
  ASSERT_TRUE(Shown("HUD/Level Cleared"));
  EXPECT_EQ(Progress().LvlCleared(), 1);

  // Next: back to the menu, which opens on its level panel with level 2 unlocked.
  Click("HUD/Level Cleared/Box/Next Button");
  RunSeconds(0.1);
  ASSERT_EQ(SceneName(), "MainMenu");
  EXPECT_TRUE(MainMenu::isNext);
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
  EXPECT_FALSE(Find("Canvas/LevelPanel/Card/Level 2/Lock")->ActiveSelf());
  EXPECT_TRUE(Find("Canvas/LevelPanel/Card/Level 3/Lock")->ActiveSelf());
  EXPECT_FLOAT_EQ(engine_->GetTime().TimeScale(), 1) << "the menu starts time again";
}

}  // namespace
}  // namespace ct
