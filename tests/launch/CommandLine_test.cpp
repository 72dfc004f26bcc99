// The executable's arguments.

#include <gtest/gtest.h>

#include "launch/CommandLine.h"

namespace ct {
namespace {

// Feeds argument lists straight to ParseCommandLine and looks at the result, which holds either a
// filled LaunchOptions or a message. This test reads the options field by field, including
// defaults for switches left out; the other one expects a failure for each list and compares the
// whole message. Scene, frames, seed, level and the record and replay files sit in the headless
// part of the options even when the mode is Window.
TEST(CommandLine, GoodArguments) {
  auto r = ParseCommandLine({"--headless", "--scene", "3D Demo Scene", "--frames", "120",
                             "--input", "walk.json", "--seed", "7", "--report", "out.json",
                             "--watch", "Player", "--field", "Level/Player:PlayerMove.maxSpeed"});
  ASSERT_TRUE(r.Ok()) << r.Message();
  const LaunchOptions& o = *r;
  EXPECT_EQ(o.mode, LaunchMode::Headless);
  EXPECT_EQ(o.headless.scene, "3D Demo Scene");
  EXPECT_EQ(o.headless.frames, 120);
  EXPECT_EQ(o.headless.inputFile, "walk.json");
  EXPECT_EQ(o.headless.seed, 7u);
  EXPECT_EQ(o.headless.reportFile, "out.json");
  // No --frame-time was given, so this is the default of 60 frames a second.
  EXPECT_FLOAT_EQ(o.headless.frameSeconds, 1.0f / 60);
  ASSERT_EQ(o.headless.watchFields.size(), 1u);
  // The text is split at the colon and then at the dot, so the slash stays part of the object's
  // path: "Level/Player", "PlayerMove", "maxSpeed".
  EXPECT_EQ(o.headless.watchFields[0].object, "Level/Player");
  EXPECT_EQ(o.headless.watchFields[0].component, "PlayerMove");
  EXPECT_EQ(o.headless.watchFields[0].field, "maxSpeed");

  // Without a switch that picks another mode the game opens a window.
  EXPECT_EQ(ParseCommandLine({}).Value().mode, LaunchMode::Window);
  EXPECT_EQ(ParseCommandLine({"--ads", "no-fill"}).Value().adsSwitch, "no-fill");
  // --scene and --frames are accepted without --headless too; here the frame count tells the
  // screenshot when to be taken.
  auto shot = ParseCommandLine({"--scene", "3D Demo Scene", "--frames", "90", "--screenshot",
                                "demo.png", "--inspector"});
  ASSERT_TRUE(shot.Ok()) << shot.Message();
  EXPECT_EQ(shot->mode, LaunchMode::Window);
  EXPECT_EQ(shot->screenshot, "demo.png");
  EXPECT_TRUE(shot->inspector);
  auto phone = ParseCommandLine({"--window-size", "2340x1080", "--until-scene", "MainMenu"});
  ASSERT_TRUE(phone.Ok()) << phone.Message();
  EXPECT_EQ(phone->windowWidth, 2340);
  EXPECT_EQ(phone->windowHeight, 1080);
  EXPECT_EQ(phone->untilScene, "MainMenu");
  // Height may exceed width: the two numbers are kept in the order given and not sorted.
  auto upright = ParseCommandLine({"--window-size", "1080x2340"});
  ASSERT_TRUE(upright.Ok()) << upright.Message();
  EXPECT_EQ(upright->windowWidth, 1080);
  EXPECT_EQ(upright->windowHeight, 2340);
  // Neither tool switch was among the arguments of this earlier result, so both must be off by
  // default.
  EXPECT_FALSE(shot->debugDraw);
  EXPECT_FALSE(shot->watchAssets);
  auto tools = ParseCommandLine({"--debug-draw", "--watch-assets"});
  ASSERT_TRUE(tools.Ok()) << tools.Message();
  EXPECT_EQ(tools->mode, LaunchMode::Window);
  EXPECT_TRUE(tools->debugDraw);
  EXPECT_TRUE(tools->watchAssets);
  EXPECT_EQ(ParseCommandLine({"--check-assets"}).Value().mode, LaunchMode::CheckAssets);

  // Recording needs no --headless: a run in a window can be recorded as well.
  auto recorded = ParseCommandLine({"--scene", "3D Demo Scene", "--level", "2", "--record", "run.json"});
  ASSERT_TRUE(recorded.Ok()) << recorded.Message();
  EXPECT_EQ(recorded->headless.level, 2);
  EXPECT_EQ(recorded->headless.recordFile, "run.json");
  auto replayed = ParseCommandLine({"--headless", "--replay", "run.json", "--report", "r.json"});
  ASSERT_TRUE(replayed.Ok()) << replayed.Message();
  EXPECT_EQ(replayed->mode, LaunchMode::Headless) << "a replay needs neither --scene nor --frames";
  EXPECT_EQ(replayed->headless.replayFile, "run.json");
  // A replay does not choose the mode; the same file plays in a window unless --headless is given.
  EXPECT_EQ(ParseCommandLine({"--replay", "run.json"}).Value().mode, LaunchMode::Window);
}

TEST(CommandLine, BadArgumentsNameTheOption) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  // A value beginning with two dashes is taken for a forgotten value, so "--scene --frames" names
  // both options. A single dash is not: "-3" reaches the number check and fails there. Numbers
  // must use up the whole text, so "12abc" is refused instead of being read as 12. Ranges differ
  // at their ends: a frame time of 0 is refused though 1 is allowed, and in "10x720" the width
  // alone is below 64.
  const Case cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"--headless", "--frames", "10"}, "--headless needs --scene NAME"},
      {{"--headless", "--scene", "MainMenu"}, "--headless needs --frames N"},
      {{"--headless", "--scene"}, "--scene needs a value"},
      {{"--headless", "--scene", "--frames", "10"},
       "--scene needs a value, got the option --frames"},
      {{"--prefs", "--ads", "no-fill"}, "--prefs needs a value, got the option --ads"},
      {{"--frames", "-3"}, "--frames -3: expected a whole number of frames, 0 or more"},
      {{"--frames", "12abc"}, "--frames 12abc: expected a whole number of frames, 0 or more"},
      {{"--seed", "x"}, "--seed x: expected a whole number, 0 or more"},
      {{"--frame-time", "0"}, "--frame-time 0: expected seconds above 0 and at most 1"},
      {{"--field", "Player.speed"}, "--field Player.speed: expected Object:Component.field"},
      {{"--field", "Player:Move."}, "--field Player:Move.: expected Object:Component.field"},
      {{"--headless", "--check-assets"}, "--headless and --check-assets cannot be combined"},
      {{"--level", "0"}, "--level 0: expected a level number, 1 or more"},
      {{"--headless", "--replay", "run.json", "--seed", "3"},
       "--replay brings its own scene, frames, seed, level, adverts, stored values and input: leave out --seed"},
      {{"--replay", "run.json", "--input", "walk.json"},
       "--replay brings its own scene, frames, seed, level, adverts, stored values and input: leave out --input"},
      {{"--touch-controls", "sometimes"}, "--touch-controls sometimes: expected auto, always or never"},
      {{"--window-size", "1080"}, "--window-size 1080: expected WIDTHxHEIGHT in pixels, 64 to 8192 each"},
      {{"--window-size", "10x720"}, "--window-size 10x720: expected WIDTHxHEIGHT in pixels, 64 to 8192 each"},
      {{"--window-size", "800x"}, "--window-size 800x: expected WIDTHxHEIGHT in pixels, 64 to 8192 each"},
      {{"--screenshot", "a.png"}, "--screenshot needs --frames N (above 0) to know when to take it"},
      {{"--headless", "--scene", "X", "--frames", "2", "--screenshot", "a.png"},
       "--screenshot needs a window: leave out --headless"},
      {{"--headless", "--scene", "X", "--frames", "2", "--until-scene", "MainMenu"},
       "--until-scene needs a window: leave out --headless"},
      {{"--headless", "--scene", "X", "--frames", "2", "--debug-draw"},
       "--debug-draw needs a window: leave out --headless and --check-assets"},
      {{"--check-assets", "--watch-assets"}, "--watch-assets needs a window: leave out --headless and --check-assets"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto r = ParseCommandLine(c.args);
    ASSERT_FALSE(r.Ok());
    // Compares the full text, so rewording a message in the parser means changing the table as
    // well.
    EXPECT_EQ(r.Message(), c.error);
  }
}

}  // namespace
}  // namespace ct
