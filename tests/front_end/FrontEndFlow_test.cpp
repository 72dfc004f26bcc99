// The front end end to end through the shipped scenes, headless: the splash, the menu with its
// banner, a level chosen and loaded, and the way back to a menu that opens on its level panel.

#include <gtest/gtest.h>

#include "front_end/FrontEndFixture.h"

namespace ct {
namespace {

using FrontEndFlowTest = test::FrontEndFixture;

TEST_F(FrontEndFlowTest, SplashMenuAndLevelOne) {
  // Adverts load at once, so the banner is already there when the menu asks for it.
  StartGame("delay=0");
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
  RunSeconds(2.0);
  ASSERT_EQ(SceneName(), "3D Demo Scene");
  EXPECT_EQ(MainMenu::currentLvl, 1);
  // Next from the level: the menu opens on the level panel.
  MainMenu::isNext = true;
  engine_->LoadScene("MainMenu");
  RunSeconds(0.1);
  EXPECT_TRUE(Shown("Canvas/LevelPanel"));
}

}  // namespace
}  // namespace ct
