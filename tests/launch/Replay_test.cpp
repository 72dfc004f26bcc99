// Replays: a recorded headless run played back gives the same report byte for byte, a replay
// starts from the stored values it recorded, and damaged or newer files are refused with the
// file and the place.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "front_end/MainMenu.h"
#include "launch/Game.h"
#include "launch/HeadlessRunner.h"
#include "launch/Replay.h"
#include "support/PlayerFixture.h"

namespace ct {
namespace {

// Gives each test its own folder under the system's temporary directory, named after the running
// test, so that files of one test can't be taken for those of another.
class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("cubetown-replay-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before TearDown may have left, so a test never reads an older
    // recording.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // currentLvl is static and outlives the games a test creates. A replay of level 2 leaves it at
    // 2, so it goes back to 1 for the next test.
    MainMenu::currentLvl = 1;
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // file is complete before its path is returned. Binary mode keeps line ends as they are in the
    // text.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  std::filesystem::path dir_;
};

// Walks into the level, turns the camera, jumps with a tap shorter than a frame and a held
// press, so that every column of a frame matters to where the player ends up.
constexpr const char* kWalk = R"({"events": [
  {"time": 0.2, "axis": "Vertical", "value": 1.0},
  {"time": 0.5, "axis": "CamHorizontal", "value": -0.6},
  {"time": 0.9, "axis": "CamHorizontal", "value": 0},
  {"time": 1.0, "button": "Jump", "down": true},
  {"time": 1.005, "button": "Jump", "down": false},
  {"time": 1.6, "axis": "Horizontal", "value": -0.5},
  {"time": 2.0, "button": "Jump", "down": true},
  {"time": 2.3, "button": "Jump", "down": false},
  {"time": 2.5, "axis": "Vertical", "value": 0}
]})";

// 200 frames of 0.02 s make 4 s of play. The last event of kWalk comes at 2.5 s, so the report
// also covers 1.5 s in which no new input arrives.
HeadlessOptions WalkRun(const std::filesystem::path& script, const std::filesystem::path& record) {
  HeadlessOptions o;
  o.scene = "3D Demo Scene";
  o.frames = 200;
  o.frameSeconds = 1.0f / 50;
  o.inputFile = script;
  o.seed = 11;
  o.level = 2;
  o.recordFile = record;
  o.watchObjects = {"Player"};
  return o;
}

// Records a run in one game, loads the file, plays it in a second game and compares the two
// reports as text. Both games live side by side here, so nothing but the replay file and the watch
// list may carry the run over.
TEST_F(ReplayFiles, ARecordedRunReplaysToTheSameReport) {
  const auto recordFile = dir_ / "walk.replay.json";
  // One whole number and one text, so both kinds of stored value pass through the file.
  const StoredValues stored = {{"LvlCleared", 1}, {"firsttime", "false"}};
  auto recordedGame = CreateGame({.assetsDir = test::GameAssetsDir(), .storedValues = stored, .adsSwitch = "no-fill"});
  ASSERT_TRUE(recordedGame.Ok()) << recordedGame.Message();
  auto recorded = RunHeadless(**recordedGame, WalkRun(Write("walk.json", kWalk), recordFile), "no-fill");
  ASSERT_TRUE(recorded.Ok()) << recorded.Message();

  auto replay = LoadReplay(recordFile);
  ASSERT_TRUE(replay.Ok()) << replay.Message();
  EXPECT_EQ(replay->scene, "3D Demo Scene");
  EXPECT_EQ(replay->seed, 11u);
  EXPECT_EQ(replay->level, 2);
  EXPECT_EQ(replay->ads, "no-fill");
  EXPECT_EQ(replay->stored, stored);
  ASSERT_EQ(replay->frames.size(), 200u);
  EXPECT_EQ(replay->frames[0].seconds, 1.0f / 50);
  // The press of 5 ms falls inside one frame and is kept as one frame with Jump held; the
  // press of 0.3 s as 15 frames.
  std::vector<std::size_t> jumpHeld;
  // Collects the indices of the frames with Jump held: one from the short press and 0.3 / 0.02 =
  // 15 from the long one, 16 in all.
  for (std::size_t f = 0; f < replay->frames.size(); ++f) {
    if (replay->frames[f].input.buttons[std::size_t(InputButton::Jump)].held) jumpHeld.push_back(f);
  }
  ASSERT_EQ(jumpHeld.size(), 16u);
  // jumpHeld[0] is the short press and jumpHeld[1] the first frame of the long one. A gap of more
  // than one means that a frame with Jump released lies between them, so the game sees two
  // presses.
  EXPECT_GT(jumpHeld[1], jumpHeld[0] + 1) << "the short press is a frame of its own";

  // The recorded run played level 2. Starting again from 1 shows that the 2 expected below comes
  // from the replay.
  MainMenu::currentLvl = 1;
  HeadlessOptions watch;
  // The watch list isn't taken from the replay, so it has to match the one in WalkRun, or the
  // reports would differ in what they list.
  watch.watchObjects = {"Player"};
  watch.recordFile = dir_ / "again.replay.json";
  // The stored values and the advert switch are needed when the game is created, so they are taken
  // from the replay here, before ReplayHeadless runs.
  auto replayedGame = CreateGame({.assetsDir = test::GameAssetsDir(), .seed = replay->seed,
                                  .storedValues = replay->stored, .adsSwitch = replay->ads});
  ASSERT_TRUE(replayedGame.Ok()) << replayedGame.Message();
  auto replayed = ReplayHeadless(**replayedGame, *replay, watch);
  ASSERT_TRUE(replayed.Ok()) << replayed.Message();
  // Compares the printed reports, so a difference in a number's last printed digit or in the order
  // of fields fails too.
  EXPECT_EQ(recorded->dump(2), replayed->dump(2));
  EXPECT_EQ(MainMenu::currentLvl, 2) << "the replay plays the level it recorded";
  EXPECT_EQ(StoredProgress::Of(**replayedGame)->LvlCleared(), 1);

  // A replay recorded while replaying is the same file.
  std::ifstream first(recordFile, std::ios::binary), second(watch.recordFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}),
            std::string(std::istreambuf_iterator<char>(second), {}));
}

// Here the replay must also bring back the bot: the options for the second run set only what to
// watch, and the bot setting comes from the file.
TEST_F(ReplayFiles, ABotRunReplaysWithTheBotSayingTheSame) {
  HeadlessOptions o;
  o.scene = "3D Demo Scene";
  o.frames = 900;
  o.bot = true;
  o.recordFile = dir_ / "bot.replay.json";
  o.watchObjects = {"Player"};
  o.watchFields = {{"GUIManager", "GUIManager", "coinsCollected"}};
  const StoredValues tutorialDone = {{"firsttime", "false"}};
  auto recordedGame = CreateGame({.assetsDir = test::GameAssetsDir(), .storedValues = tutorialDone});
  ASSERT_TRUE(recordedGame.Ok()) << recordedGame.Message();
  auto recorded = RunHeadless(**recordedGame, o);
  ASSERT_TRUE(recorded.Ok()) << recorded.Message();
  // Two runs in which the bot achieved nothing could give equal reports. Requiring a coin shows
  // that there was real play to reproduce.
  EXPECT_GT((*recorded)["objects"]["GUIManager"]["fields"]["GUIManager.coinsCollected"].get<int>(), 0);
  // The first game is destroyed before the process-wide values are reset, so the second starts as
  // in a fresh process and with no other game alive.
  recordedGame->reset();
  ResetProcessWideValues();

  auto replay = LoadReplay(o.recordFile);
  ASSERT_TRUE(replay.Ok()) << replay.Message();
  EXPECT_TRUE(replay->bot);
  HeadlessOptions watch;
  watch.watchObjects = o.watchObjects;
  watch.watchFields = o.watchFields;
  auto replayedGame = CreateGame({.assetsDir = test::GameAssetsDir(), .storedValues = replay->stored});
  ASSERT_TRUE(replayedGame.Ok()) << replayedGame.Message();
  auto replayed = ReplayHeadless(**replayedGame, *replay, watch);
  ASSERT_TRUE(replayed.Ok()) << replayed.Message();
  EXPECT_EQ(recorded->dump(2), replayed->dump(2)) << "the bot's lines are in both reports";
  ResetProcessWideValues();
}

// Writes a replay, parses it and writes it again. Equal texts also cover fields that aren't
// compared one by one below, such as the held button and the touches.
TEST_F(ReplayFiles, TextReadsBackExactly) {
  Replay r;
  r.scene = "Drop";
  // The largest 64-bit unsigned value, 2^64 - 1. A parser that went through a double would round
  // it to 2^64 and lose the seed.
  r.seed = 18446744073709551615u;
  r.level = 3;
  // A negative number and a text with a quote in it, which has to be escaped in JSON and restored
  // on reading.
  r.stored = {{"LvlCleared", -4}, {"MusicOn", "tr\"ue"}};
  ReplayFrame odd;
  odd.seconds = 0.0173f;
  // 0.1 and one third have no exact binary form, so they come back equal only if enough digits are
  // written. -1 is the lower end of the allowed range.
  odd.input.axes = {0.1f, -1.0f, 0.33333334f};
  odd.input.buttons[std::size_t(InputButton::Escape)].held = true;
  odd.input.touches = 2;
  // A window's first frame on a busy machine, after the level has loaded, may last seconds.
  r.frames = {odd, ReplayFrame{.seconds = 1.0f / 3}, ReplayFrame{.seconds = 2.1929533f}};
  const std::string text = ReplayText(r);
  auto back = ParseReplay(text, "odd.json");
  ASSERT_TRUE(back.Ok()) << back.Message();
  EXPECT_EQ(ReplayText(*back), text);
  EXPECT_EQ(back->seed, r.seed);
  EXPECT_EQ(back->stored, r.stored);
  EXPECT_EQ(back->frames[0].input.axes, odd.input.axes) << "floats read back bit for bit";
  EXPECT_EQ(back->frames[1].seconds, 1.0f / 3);
  EXPECT_EQ(back->frames[2].seconds, 2.1929533f);

  // A replay without frames is valid and reads back as an empty list, not as an error.
  auto empty = ParseReplay(ReplayText(Replay{.scene = "Drop"}), "empty.json");
  ASSERT_TRUE(empty.Ok()) << empty.Message();
  EXPECT_TRUE(empty->frames.empty());
}

// Each case damages a good replay in one place and expects a message that begins with the file's
// path and names the place.
TEST_F(ReplayFiles, DamagedOrNewerFilesNameTheFileAndThePlace) {
  Replay r;
  r.scene = "Drop";
  r.frames = {ReplayFrame{.seconds = 0.02f}, ReplayFrame{.seconds = 0.02f}};
  const std::string good = ReplayText(r);
  // Replaces the last occurrence, found with rfind. The two frames are written alike, so an edit
  // of a frame lands in the second, which is why the messages say frame 2. If the text to replace
  // is absent, the EXPECT names it before replace throws std::out_of_range.
  auto edit = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    const std::size_t at = text.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  struct Case {
    const char* name;
    std::string text;
    // The start of the expected message, without the folder. It may stop early where the rest
    // depends on details, such as the line number after "malformed JSON at line ".
    std::string error;
  };
  // The frame edits count on the column order. The last four of the 8 values are Jump, Grab,
  // Escape and touches, so turning "0, 0, 0, 0]" into "0, 0, 2, 0]" damages Escape.
  const Case cases[] = {
      {"cut off while written", good.substr(0, good.size() / 2 + 7),
       "run.json: malformed JSON at line "},
      {"newer version", edit("\"version\": 1", "\"version\": 2"),
       "run.json: version 2 is newer than this game reads (up to 1)"},
      {"no version", edit("\"version\": 1,", ""), "run.json: not a replay: \"version\" is missing"},
      {"not an object", "[1, 2]", "run.json: not a replay: the top level must be an object"},
      {"field missing", edit("  \"ads\": \"\",\n", ""), "run.json: \"ads\" is missing"},
      {"unknown field", edit("\"ads\"", "\"adverts\""), "run.json: unknown field \"adverts\""},
      {"stored key", edit("\"stored\": {}", "\"stored\": {\"lvlcleared\": 2}"),
       "run.json: \"stored\": unknown key \"lvlcleared\" (keys: LvlCleared, firsttime, SoundOn, MusicOn)"},
      {"stored value", edit("\"stored\": {}", "\"stored\": {\"LvlCleared\": 2.5}"),
       "run.json: \"stored\": \"LvlCleared\" must be a text or a whole number, found 2.5"},
      {"columns", edit("\"touches\"]", "\"fingers\"]"), "run.json: \"columns\" must be [\"seconds\", "},
      {"short frame", edit("[0.02, 0, 0, 0, 0, 0, 0, 0]", "[0.02, 0, 0]"),
       "run.json: frame 2: must be a list of 8 values (seconds, Horizontal, Vertical, CamHorizontal, "
       "Jump, Grab, Escape, touches), found [0.02,0,0]"},
      {"axis out of range", edit("[0.02, 0, 0, 0,", "[0.02, 0, 1.5, 0,"),
       "run.json: frame 2: \"Vertical\" must be a number from -1 to 1, found 1.5"},
      {"button", edit("0, 0, 0, 0]\n  ]", "0, 0, 2, 0]\n  ]"), "run.json: frame 2: \"Escape\" must be 0 or 1, found 2"},
      {"frame length", edit("[0.02,", "[0,"),
       "run.json: frame 2: \"seconds\" must be a number of seconds above 0 and at most 60, found 0"},
      {"frame too long", edit("[0.02,", "[60.5,"),
       "run.json: frame 2: \"seconds\" must be a number of seconds above 0 and at most 60, found 60.5"},
      {"touches", edit("0, 0]\n  ]", "0, -1]\n  ]"), "run.json: frame 2: \"touches\" must be a whole number from 0 to 10, found -1"},
      {"seed", edit("\"seed\": 1", "\"seed\": -1"), "run.json: \"seed\" must be a whole number, 0 or more, found -1"},
      {"bot", edit("\"bot\": false", "\"bot\": \"no\""), "run.json: \"bot\" must be true or false, found \"no\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = LoadReplay(Write("run.json", c.text));
    ASSERT_FALSE(loaded.Ok());
    // Joining the folder and the error text gives the full path followed by the message, as
    // LoadReplay reports it.
    const std::string expected = (dir_ / c.error).string();
    EXPECT_EQ(loaded.Message().substr(0, expected.size()), expected);
  }
  auto missing = LoadReplay(dir_ / "none.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Message(), (dir_ / "none.json").string() + ": cannot read the replay (No such file or directory)");
}

// Runs the game's own program twice, in a window and headless, so the command line options are
// tested along with the recording.
TEST_F(ReplayFiles, ARunRecordedInAWindowReplaysHeadlessToTheSameReport) {
  // The window runs in real time, so its frames have whatever lengths the machine gave them.
  const std::string game = std::string("'") + CUBETOWN_BINARY + "' --assets '" + test::GameAssetsDir().string() + "'";
  const auto replay = dir_ / "window.replay.json";
  const auto windowReport = dir_ / "window.json", headlessReport = dir_ / "headless.json";
  const std::string watch = " --watch Player --field 'Player:Health.currentHealth'";
  // Its own preferences file, so the run neither reads nor writes this machine's progress. Under
  // the leak checker, the software GL driver's own leftovers at the end of a window run show as
  // a leak from an unknown module; the window's process does not check for leaks.
  const std::string window = "ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\" " + game + " --prefs '" + (dir_ / "prefs.json").string() +
                             "' --scene '3D Demo Scene' --frames 90 --record '" + replay.string() +
                             "' --report '" + windowReport.string() + "'" + watch + " 2>/dev/null";
  ASSERT_EQ(std::system(window.c_str()), 0) << window;
  // Neither scene nor frame count is passed here: both have to come from the replay. The watch
  // options are the same text as for the window run.
  const std::string headless = game + " --headless --replay '" + replay.string() + "' --report '" +
                               headlessReport.string() + "'" + watch + " 2>/dev/null";
  ASSERT_EQ(std::system(headless.c_str()), 0) << headless;
  // A file that can't be opened reads as an empty text.
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Makes sure that the window run wrote a report of all its 90 frames. Otherwise two missing
  // reports would compare equal below.
  EXPECT_NE(read(windowReport).find("\"frames\": 90"), std::string::npos) << read(windowReport);
  EXPECT_EQ(read(windowReport), read(headlessReport));
}

}  // namespace
}  // namespace ct
