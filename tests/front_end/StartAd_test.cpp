// The splash scene: no advert on a first start, the advert manager woken, the menu 0.2 s later.

#include "front_end/StartAd.h"

#include <gtest/gtest.h>

#include "front_end/FrontEndFixture.h"

namespace ct {
namespace {

using StartAdTest = test::FrontEndFixture;

TEST_F(StartAdTest, SplashWakesTheAdvertManagerShowsNoAdvertAndLoadsTheMenuAfterAFifthOfASecond) {
  StartGame("delay=0");
  Load("Splash");
  RunSeconds(0.15);
  EXPECT_EQ(SceneName(), "Splash");
  EXPECT_TRUE(Network().Loads().empty()) << "the manager is not made before 0.2 s";
  RunSeconds(0.1);
  EXPECT_EQ(SceneName(), "MainMenu");
  EXPECT_FALSE(Network().InitializedAppId().empty()) << "the network was started";
  EXPECT_FALSE(Network().Loads().empty()) << "the first adverts are loading";
  EXPECT_FALSE(Network().View().fullScreenShown) << "nothing had loaded when the splash asked";
  RunSeconds(1.0);
  EXPECT_FALSE(Network().View().fullScreenShown) << "the menu start shows no interstitial";
}

}  // namespace
}  // namespace ct
