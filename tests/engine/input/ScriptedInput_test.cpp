/*
 * Checks the two halves of ScriptedInput: reading JSON into a list of events, and turning that
 * list into input state as time moves on. Bad scripts must fail with an exact message that starts
 * with the script's name and says where the trouble is. The sampling tests skip JSON and build the
 * events directly, then call Sample with rising times, since a script remembers what it has
 * already applied. The last test goes through real files, where the path takes the place of the
 * name.
 */
#include "engine/input/ScriptedInput.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/JsonParse.h"

namespace ct {
namespace {

namespace fs = std::filesystem;

// Compares whole messages, so changing the wording in the parser means changing it here too.
// Events are counted from 1 in them: with times 0.6, 0.6 and 0.4 the complaint is about event 3,
// and the equal times before it are accepted.
TEST(ScriptedInputTest, BadScriptsAreRejectedWithTheirPlace) {
  struct Case {
    std::string name;
    std::string json;
    std::string message;
  };
  // The column for deep nesting follows from the text: {"events": is 10 characters and its brace
  // is the first level, so bracket number kJsonMaxDepth, at column 10 + kJsonMaxDepth, is the
  // first one too deep. In the long wrong value the opening quote takes one byte of the excerpt,
  // which leaves room for kJsonExcerptBytes - 1 letters, and the cut drops the closing quote.
  const std::vector<Case> cases = {
      {"not JSON", "{\"events\":[\n{\"time\":0.5,}]}",
       "jump.json: malformed JSON at line 2, column 13: syntax error while parsing object key - "
       "unexpected '}'; expected string literal"},
      {"time too large for a double", R"({"events":[{"time":1e400,"tap":"Jump"}]})",
       "jump.json: malformed JSON at line 1, column 24: number 1e400 is out of range"},
      {"a field twice", R"({"events":[{"time":1,"tap":"Jump","time":2}]})",
       "jump.json: malformed JSON at line 1, column 40: duplicate key \"time\""},
      {"nested far too deep", "{\"events\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "jump.json: malformed JSON at line 1, column " + std::to_string(10 + kJsonMaxDepth) +
           ": arrays and objects nest deeper than " + std::to_string(kJsonMaxDepth) + " levels"},
      {"a long wrong value", "{\"events\":[{\"time\":1,\"tap\":\"" + std::string(5000, 'J') + "\"}]}",
       "jump.json: event 1: \"tap\" must be Jump, Grab or Escape, found \"" +
           std::string(kJsonExcerptBytes - 1, 'J') + "..."},
      {"top level is a list", "[]", "jump.json: the top level must be an object"},
      {"events missing", "{}", "jump.json: \"events\" is missing"},
      {"unknown top-level field", R"({"events":[],"loop":true})",
       "jump.json: unknown field \"loop\""},
      {"events not a list", R"({"events":{}})", "jump.json: \"events\" must be a list, found {}"},
      {"event not an object", R"({"events":[{"time":0,"tap":"Jump"},3]})",
       "jump.json: event 2: must be an object, found 3"},
      {"unknown field", R"({"events":[{"time":1,"axis":"Horizontal","valu":1}]})",
       "jump.json: event 1: unknown field \"valu\""},
      {"time missing", R"({"events":[{"tap":"Jump"}]})", "jump.json: event 1: \"time\" is missing"},
      {"time not a number", R"({"events":[{"time":"1","tap":"Jump"}]})",
       "jump.json: event 1: \"time\" must be a number of seconds, found \"1\""},
      {"negative time", R"({"events":[{"time":-0.5,"tap":"Jump"}]})",
       "jump.json: event 1: \"time\" must not be negative, found -0.5"},
      {"times going down",
       R"({"events":[{"time":0.6,"tap":"Jump"},{"time":0.6,"tap":"Grab"},{"time":0.4,"tap":"Jump"}]})",
       "jump.json: event 3: \"time\" 0.4 is earlier than the event before it (0.6)"},
      {"nothing to change", R"({"events":[{"time":1}]})",
       "jump.json: event 1: needs one of \"button\", \"tap\", \"axis\" or \"touches\""},
      {"two changes",
       R"({"events":[{"time":1,"button":"Jump","down":true,"axis":"Vertical","value":1}]})",
       "jump.json: event 1: has both \"button\" and \"axis\"; an event changes one thing"},
      {"unknown button", R"({"events":[{"time":1,"button":"jump","down":true}]})",
       "jump.json: event 1: \"button\" must be Jump, Grab or Escape, found \"jump\""},
      {"unknown tap", R"({"events":[{"time":1,"tap":"Fire"}]})",
       "jump.json: event 1: \"tap\" must be Jump, Grab or Escape, found \"Fire\""},
      {"down missing", R"({"events":[{"time":1,"button":"Jump"}]})",
       "jump.json: event 1: \"down\" is missing"},
      {"down not true or false", R"({"events":[{"time":1,"button":"Jump","down":1}]})",
       "jump.json: event 1: \"down\" must be true or false, found 1"},
      {"down on a tap", R"({"events":[{"time":1,"tap":"Jump","down":true}]})",
       "jump.json: event 1: \"down\" only goes with \"button\""},
      {"unknown axis", R"({"events":[{"time":1,"axis":"CamVertical","value":1}]})",
       "jump.json: event 1: \"axis\" must be Horizontal, Vertical or CamHorizontal, found "
       "\"CamVertical\""},
      {"value missing", R"({"events":[{"time":1,"axis":"Vertical"}]})",
       "jump.json: event 1: \"value\" is missing"},
      {"value past 1", R"({"events":[{"time":1,"axis":"Vertical","value":1.5}]})",
       "jump.json: event 1: \"value\" must be a number from -1 to 1, found 1.5"},
      {"value below -1", R"({"events":[{"time":1,"axis":"Vertical","value":-1.01}]})",
       "jump.json: event 1: \"value\" must be a number from -1 to 1, found -1.01"},
      {"value on a button", R"({"events":[{"time":1,"button":"Jump","down":true,"value":1}]})",
       "jump.json: event 1: \"value\" only goes with \"axis\""},
      {"negative touches", R"({"events":[{"time":1,"touches":-1}]})",
       "jump.json: event 1: \"touches\" must be a whole number from 0 to 10, found -1"},
      {"fractional touches", R"({"events":[{"time":1,"touches":1.5}]})",
       "jump.json: event 1: \"touches\" must be a whole number from 0 to 10, found 1.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument is only the name put in front of messages; no file called jump.json is
    // opened.
    const Result<ScriptedInput> script = ScriptedInput::Parse(c.json, "jump.json");
    // Fatal, because there is no error message to compare when a bad script is accepted. It ends
    // the whole test, so the cases after it don't run.
    ASSERT_FALSE(script.Ok());
    EXPECT_EQ(script.Message(), c.message);
  }
}

// One event of each kind, plus a button going up as well as down. Two pairs share a time, and they
// must come out in the order they were written.
TEST(ScriptedInputTest, EveryEventFormIsRead) {
  const Result<ScriptedInput> script = ScriptedInput::Parse(R"({"events":[
    {"time":0,"button":"Grab","down":true},
    {"time":0.5,"tap":"Escape"},
    {"time":0.5,"axis":"CamHorizontal","value":-1},
    {"time":2,"touches":10},
    {"time":2,"button":"Grab","down":false}
  ]})",
                                                            "all.json");
  ASSERT_TRUE(script.Ok()) << script.Message();
  const std::vector<ScriptEvent>& e = script->Events();
  // Must stop the test on a wrong count, as the lines below index up to e[4].
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].kind, ScriptEventKind::Button);
  EXPECT_EQ(e[0].button, InputButton::Grab);
  EXPECT_TRUE(e[0].down);
  EXPECT_EQ(e[1].kind, ScriptEventKind::Tap);
  EXPECT_EQ(e[1].button, InputButton::Escape);
  // An exact comparison is fine here, since 0.5 has an exact binary form.
  EXPECT_EQ(e[1].time, 0.5);
  EXPECT_EQ(e[2].kind, ScriptEventKind::Axis);
  EXPECT_EQ(e[2].axis, InputAxis::CamHorizontal);
  EXPECT_EQ(e[2].value, -1.0f);
  EXPECT_EQ(e[3].kind, ScriptEventKind::Touches);
  EXPECT_EQ(e[3].touches, 10);
  EXPECT_EQ(e[4].kind, ScriptEventKind::Button);
  EXPECT_FALSE(e[4].down);
}

TEST(ScriptedInputTest, SampleReportsTheStateAtEachTime) {
  const ScriptEvent press{
      .time = 0.5, .kind = ScriptEventKind::Button, .button = InputButton::Jump, .down = true};
  // Leaves down at its default, which makes it a release. It has the same time as the press, so
  // only its place in the list says that it comes second.
  const ScriptEvent release{
      .time = 0.5, .kind = ScriptEventKind::Button, .button = InputButton::Jump};
  const ScriptEvent steer{
      .time = 1, .kind = ScriptEventKind::Axis, .axis = InputAxis::Vertical, .value = -0.5f};
  const ScriptEvent touch{.time = 1, .kind = ScriptEventKind::Touches, .touches = 2};
  struct Case {
    std::string name;
    std::vector<ScriptEvent> events;
    // Sample is called once for each of these in order, but only the result of the last call is
    // checked; the earlier ones move the script along.
    std::vector<double> sampleTimes;
    // The last sample:
    bool held, pressed;
    float vertical;
    int touches;
    // True once every event has been applied, even if a button is still held or an axis is still
    // away from 0.
    bool finished;
  };
  // Frame times are sums of many small steps and can fall just short of the written time, so an
  // event due at 0.5 already counts at 0.4999999999999 but not at 0.4999. Sampling at 0.5 and then
  // 0.6 shows pressed only the first time, while axis and touch values stay until another event
  // changes them.
  const std::vector<Case> cases = {
      {"not yet due", {press}, {0.4999}, false, false, 0, 0, false},
      {"due a rounding error early", {press}, {0.4999999999999}, true, true, 0, 0, true},
      {"pressed is reported once", {press}, {0.5, 0.6}, true, false, 0, 0, true},
      {"press and release in one sample", {press, release}, {0.6}, false, true, 0, 0, true},
      {"axis and touches carry over", {steer, touch}, {1, 2, 3}, false, false, -0.5f, 2, true},
      {"a late frame applies everything due",
       {press, steer, touch},
       {5},
       true,
       true,
       -0.5f,
       2,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, because sampling uses up the events.
    ScriptedInput script(c.events);
    InputSample sample;
    for (double t : c.sampleTimes) sample = script.Sample(t);
    EXPECT_EQ(sample.Button(InputButton::Jump).held, c.held);
    EXPECT_EQ(sample.Button(InputButton::Jump).pressed, c.pressed);
    EXPECT_EQ(sample.Axis(InputAxis::Vertical), c.vertical);
    EXPECT_EQ(sample.touches, c.touches);
    EXPECT_EQ(script.Finished(), c.finished);
  }
}

TEST(ScriptedInputTest, LoadsAFileAndNamesItInErrors) {
  // The process id keeps test programs running at the same time out of each other's folder.
  const fs::path dir =
      fs::temp_directory_path() / ("cubetown-script-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path good = dir / "good.json";
  const fs::path bad = dir / "bad.json";
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before Load opens the file.
  std::ofstream(good) << R"({"events":[{"time":0.5,"tap":"Jump"}]})";
  std::ofstream(bad) << R"({"events":[{"time":0.5,"tap":"Jump","extra":1}]})";

  const Result<ScriptedInput> loaded = ScriptedInput::Load(good);
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();
  ASSERT_EQ(loaded->Events().size(), 1u);
  EXPECT_EQ(loaded->Events()[0].kind, ScriptEventKind::Tap);

  const Result<ScriptedInput> damaged = ScriptedInput::Load(bad);
  ASSERT_FALSE(damaged.Ok());
  // The same wording as from Parse, with the full path in front, so an error leads straight to the
  // file.
  EXPECT_EQ(damaged.Message(), bad.string() + ": event 1: unknown field \"extra\"");

  // This file is never written. A file that can't be read must come back as a failed result
  // carrying the system's reason, just as a malformed one does with its own.
  const Result<ScriptedInput> missing = ScriptedInput::Load(dir / "missing.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Message(),
            (dir / "missing.json").string() + ": cannot read (No such file or directory)");
  // Comes last, since the loads above need the folder.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ct
