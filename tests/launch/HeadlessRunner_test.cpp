// Headless runs: the report, and the same run twice giving the same bytes.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "launch/Game.h"
#include "launch/HeadlessRunner.h"
#include "level_flow/StoredProgress.h"

namespace ct {
namespace {

// Runs a small fixture scene without a window and checks the JSON report, the failures and the
// saving. The first tests build a game in this process through PlayDrop, which makes a new one for
// each call, so two runs share no engine. The last two start the built executable through the
// shell and judge it by its exit status and the files it writes.
const std::filesystem::path kAssets = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "tests/fixtures/headless";

// The common starting point, 120 frames or two seconds of play. "Nowhere" is watched on purpose:
// an object that is not found must appear in the report and not fail the run.
HeadlessOptions DropRun() {
  HeadlessOptions o;
  o.scene = "Drop";
  o.frames = 120;
  o.watchObjects = {"Ball", "Crate2", "Nowhere"};
  o.watchFields = {{"Ball", "RigidBody", "mass"}};
  return o;
}

// The seed goes in when the game is made, the other options when it runs. A failure to create the
// game comes back through the same Result as a failed run.
Result<nlohmann::json> PlayDrop(const HeadlessOptions& o) {
  auto game = CreateGame({.assetsDir = kAssets, .headless = true, .seed = o.seed});
  if (!game) return game.GetError();
  return RunHeadless(**game, o);
}

TEST(HeadlessRunner, ReportsFramesTimeSceneAndWatchedObjects) {
  auto report = PlayDrop(DropRun());
  ASSERT_TRUE(report.Ok()) << report.Message();
  const nlohmann::json& r = report.Value();
  EXPECT_EQ(r["scene"], "Drop");
  EXPECT_EQ(r["frames"], 120);
  // 120 frames of 1/60 s, as the float frame time rounds it.
  EXPECT_NEAR(r["gameTime"].get<double>(), 2.0, 1e-6);
  EXPECT_EQ(r["objects"]["Nowhere"]["found"], false);
  float ballY = r["objects"]["Ball"]["position"][1].get<float>();
  EXPECT_LT(ballY, 3.5f) << "the ball has fallen";
  EXPECT_GT(ballY, 0.0f) << "onto the crates or the floor, not through them";
  EXPECT_EQ(r["objects"]["Ball"]["fields"]["RigidBody.mass"], 1.0);
}

TEST(HeadlessRunner, SameSceneInputAndSeedGiveTheSameReport) {
  auto first = PlayDrop(DropRun());
  auto second = PlayDrop(DropRun());
  ASSERT_TRUE(first.Ok() && second.Ok());
  // Comparing the whole dumped text means that a difference in any reported number fails the test.
  EXPECT_EQ(first->dump(), second->dump());
}

TEST(HeadlessRunner, FailuresNameWhatFailed) {
  struct Case {
    const char* name;
    HeadlessOptions options;
    std::string error;
  };
  // Each set of options starts from the working run and breaks one thing, so the error can have
  // only that cause.
  HeadlessOptions unknownScene = DropRun();
  unknownScene.scene = "Nowhere";
  HeadlessOptions badField = DropRun();
  badField.watchFields = {{"Ball", "RigidBody", "weight"}};
  HeadlessOptions missingInput = DropRun();
  missingInput.inputFile = kAssets / "no-such-script.json";
  const Case cases[] = {
      {"unknown scene", unknownScene, "Scene \"Nowhere\" is not in the build list"},
      {"unknown field", badField, "--field Ball:RigidBody.weight: RigidBody has no field \"weight\""},
      {"missing input script", missingInput, "no-such-script.json"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = PlayDrop(c.options);
    ASSERT_FALSE(r.Ok());
    // Searches for a part of the message, since the text around it may hold a path that depends on
    // the machine.
    EXPECT_NE(r.Message().find(c.error), std::string::npos) << r.Message();
  }
}

TEST(HeadlessRunner, ABadAdvertSwitchIsAnError) {
  // One letter short of "no-fill": a misspelt switch must stop the game from being made instead of
  // being ignored.
  auto game = CreateGame({.assetsDir = kAssets, .headless = true, .adsSwitch = "no-fil"});
  ASSERT_FALSE(game.Ok());
  EXPECT_NE(game.Message().find("--ads no-fil"), std::string::npos) << game.Message();
}

TEST(HeadlessRunner, StartsAsAFreshInstallAndSavesNothing) {
  auto game = CreateGame({.assetsDir = kAssets, .headless = true});
  ASSERT_TRUE(game.Ok()) << game.Message();
  auto* progress = StoredProgress::Of(**game);
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->IsFirstRun());
  // No preferences file was named, so the store lives in memory and a headless run leaves nothing
  // behind for the next one.
  EXPECT_FALSE(progress->Store().Persistent());
}

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error, so callers check for that themselves.
std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HeadlessRunner, TheExecutableWritesByteIdenticalReports) {
  // A folder of this process's own: other test runs may be going on at the same time.
  auto dir = std::filesystem::temp_directory_path() /
             ("cubetown-headless-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string reports[2];
  for (int i = 0; i < 2; ++i) {
    auto file = dir / ("report" + std::to_string(i) + ".json");
    // The single quotes keep paths with spaces together as one argument in the shell.
    std::string cmd = std::string("'") + CUBETOWN_BINARY + "' --headless --assets '" +
                      kAssets.string() + "' --scene Drop --frames 90 --seed 5 --watch Ball --report '" +
                      file.string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    reports[i] = ReadFile(file);
  }
  // Two missing or empty reports would also be equal, so this has to hold before the comparison
  // means anything.
  EXPECT_FALSE(reports[0].empty());
  EXPECT_EQ(reports[0], reports[1]);
  std::filesystem::remove_all(dir);
}

TEST(HeadlessRunner, AFailedFinalSaveEndsTheRunWithAFailure) {
  // The preferences would go below a regular file, which no one (not even root) can do.
  auto dir = std::filesystem::temp_directory_path() /
             ("cubetown-save-fails-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary and closes at the end of the statement, so the file is in place
  // before the executable starts.
  std::ofstream(dir / "blocker") << "a file, not a folder";
  const auto prefs = dir / "blocker" / "preferences.json";
  std::string cmd = std::string("'") + CUBETOWN_BINARY + "' --headless --assets '" +
                    kAssets.string() + "' --scene Drop --frames 5 --prefs '" + prefs.string() +
                    "' --report '" + (dir / "report.json").string() + "' 2>'" +
                    (dir / "errors.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code. WEXITSTATUS has a meaning only after a
  // normal exit, so a run ended by a signal stops here.
  ASSERT_TRUE(WIFEXITED(status)) << cmd;
  EXPECT_EQ(WEXITSTATUS(status), 1) << cmd;
  EXPECT_NE(ReadFile(dir / "errors.txt").find("Could not save preferences"), std::string::npos)
      << ReadFile(dir / "errors.txt");
  // The report of the run is still written.
  EXPECT_FALSE(ReadFile(dir / "report.json").empty());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ct
