/*
 * Drives Input frame by frame and checks what the game reads from it by name: button edges,
 * smoothed and raw axes, and the touch count. Scripts written as JSON test the timing of presses,
 * while a fake source with hand-set samples tests smoothing and how several sources combine. In
 * either case the source must hold its state before BeginFrame is called, and the reads come after
 * it. The last tests cover misspelled names and check that one script played twice gives identical
 * frames.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"

namespace ct {
namespace {

// A double, so that adding it up frame after frame stays close to i/60; it is narrowed to float
// only for the frame's length.
constexpr double kFrameTime = 1.0 / 60;
// Only the smoothed camera axis needs this, as it is built up from float steps; the other axis
// values are compared exactly.
constexpr float kAxisTolerance = 1e-5f;

// A source whose next sample the test sets directly.
class FakeSource final : public InputSource {
 public:
  // Stays as it is until the test changes it, so a pressed flag left set would be reported again
  // in the next frame.
  InputSample next;
  InputSample Sample(double) override { return next; }
};

// One character per frame for a button: '.' up, 'D' went down (and held), 'H' held,
// 'U' went up, '?' any other mix of flags.
char ButtonFrame(const Input& input, std::string_view button) {
  const bool down = input.GetButtonDown(button);
  const bool held = input.GetButton(button);
  const bool up = input.GetButtonUp(button);
  if (!down && !held && !up) return '.';
  if (down && held && !up) return 'D';
  if (!down && held && !up) return 'H';
  if (!down && !held && up) return 'U';
  return '?';
}

// Runs `frames` frames of 1/60 s, adding up game time the way the frame loop does, and returns
// Jump's timeline.
std::string JumpTimeline(Input& input, int frames) {
  std::string timeline;
  double gameTime = 0;
  for (int i = 0; i < frames; ++i) {
    input.BeginFrame(float(kFrameTime), gameTime);
    timeline += ButtonFrame(input, "Jump");
    // Added after BeginFrame, so the first frame starts at exactly 0 and a press scripted for time
    // 0 lands in it.
    gameTime += kFrameTime;
  }
  return timeline;
}

// Parses the script and moves it to the heap, since AddSource takes over a unique_ptr. The name
// test.json is only a label for parse errors.
std::unique_ptr<ScriptedInput> Script(const std::string& json) {
  Result<ScriptedInput> script = ScriptedInput::Parse(json, "test.json");
  EXPECT_TRUE(script.Ok()) << script.Message();
  return std::make_unique<ScriptedInput>(std::move(*script));
}

// An event takes effect in the first frame that starts at or after its time. A press at 0.05 shows
// in frame 3 and a release at 0.1 in frame 6, hence "...DHHU...". A press at 0.051 and a release
// at 0.06 both wait for frame 4, which still reads as down and held; the up follows in frame 5.
TEST(InputTest, ButtonFlagsPerFrameFollowTheScript) {
  // Frame i starts at game time i/60: 0, 0.0167, 0.0333, 0.05, 0.0667, 0.0833, 0.1, ...
  struct Case {
    std::string name;
    // The inside of the events list without its brackets, which are added when the script is
    // built.
    std::string events;
    std::string timeline;
  };
  const std::vector<Case> cases = {
      {"press and release over several frames",
       R"({"time":0.05,"button":"Jump","down":true},{"time":0.1,"button":"Jump","down":false})",
       "...DHHU..."},
      {"press and release inside one frame",
       R"({"time":0.051,"button":"Jump","down":true},{"time":0.06,"button":"Jump","down":false})",
       "....DU...."},
      {"tap", R"({"time":0.05,"tap":"Jump"})", "...DU....."},
      {"press at time zero applies in the first frame", R"({"time":0,"button":"Jump","down":true})",
       "DHHHHHHHHH"},
      {"second press while held is no new press",
       R"({"time":0.02,"button":"Jump","down":true},{"time":0.05,"button":"Jump","down":true},)"
       R"({"time":0.1,"button":"Jump","down":false})",
       "..DHHHU..."},
      {"release without a press", R"({"time":0.05,"button":"Jump","down":false})", ".........."},
      {"tap while held",
       R"({"time":0,"button":"Jump","down":true},{"time":0.05,"tap":"Jump"},)"
       R"({"time":0.1,"button":"Jump","down":false})",
       "DHHHHHU..."},
      {"release and press again inside one frame reads as held",
       R"({"time":0,"button":"Jump","down":true},{"time":0.051,"button":"Jump","down":false},)"
       R"({"time":0.06,"button":"Jump","down":true})",
       "DHHHHHHHHH"},
      {"other buttons leave Jump alone",
       R"({"time":0.05,"tap":"Grab"},{"time":0.05,"tap":"Escape"})", ".........."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    input.AddSource(Script(R"({"events":[)" + c.events + "]}"));
    // Ten frames, so every expected timeline has ten characters.
    EXPECT_EQ(JumpTimeline(input, 10), c.timeline);
  }
}

// Taps one button and reads all three, so two names mapped to the same button, or swapped, would
// fail. The tap is at time 0 because only the first frame is run.
TEST(InputTest, EveryButtonNameReadsItsOwnButton) {
  const std::vector<std::string> names = {"Jump", "Grab", "Escape"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    Input input;
    input.AddSource(Script(R"({"events":[{"time":0,"tap":")" + name + R"("}]})"));
    input.BeginFrame(float(kFrameTime), 0);
    for (const std::string& other : names) {
      EXPECT_EQ(input.GetButtonDown(other), other == name) << other;
    }
  }
}

TEST(InputTest, CamHorizontalFollowsItsRawValue) {
  // At 0.1 s per frame the camera axis moves 0.3 per frame.
  constexpr float kStepTime = 0.1f;
  struct Case {
    std::string name;
    // Both lists need the same length: the loop runs over raw and uses the same index for
    // smoothed.
    std::vector<float> raw;       // per frame
    std::vector<float> smoothed;  // per frame
  };
  // A step never passes its target: on the way to 0.5 the second step would reach 0.6 and stops at
  // 0.5, and on the way back 0.1 goes to 0, not -0.2. When raw changes sign the value first drops
  // to 0 and then steps in the same frame, so 1 becomes -0.3 and not 0.7.
  const std::vector<Case> cases = {
      {"rises at three per second", {1, 1, 1, 1, 1}, {0.3f, 0.6f, 0.9f, 1, 1}},
      {"stops at a partial value", {0.5f, 0.5f, 0.5f}, {0.3f, 0.5f, 0.5f}},
      {"returns to zero at the same rate",
       {1, 1, 1, 1, 0, 0, 0, 0},
       {0.3f, 0.6f, 0.9f, 1, 0.7f, 0.4f, 0.1f, 0}},
      {"eases down to a smaller value",
       {1, 1, 1, 1, 0.5f, 0.5f},
       {0.3f, 0.6f, 0.9f, 1, 0.7f, 0.5f}},
      {"reversing snaps to zero first", {1, 1, 1, 1, -1, -1}, {0.3f, 0.6f, 0.9f, 1, -0.3f, -0.6f}},
      {"reversing from the left", {-1, -1, 0.5f}, {-0.3f, -0.6f, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    FakeSource& source = input.AddSource(std::make_unique<FakeSource>());
    for (std::size_t i = 0; i < c.raw.size(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      source.next.Axis(InputAxis::CamHorizontal) = c.raw[i];
      // Steering gets the same input as the camera, so any difference between the two readings
      // comes from the smoothing alone.
      source.next.Axis(InputAxis::Horizontal) = c.raw[i];
      input.BeginFrame(kStepTime, kStepTime * double(i));
      EXPECT_NEAR(input.GetAxis("CamHorizontal"), c.smoothed[i], kAxisTolerance);
      EXPECT_EQ(input.GetAxisRaw("CamHorizontal"), c.raw[i]);
      // The steering axes are never smoothed.
      EXPECT_EQ(input.GetAxis("Horizontal"), c.raw[i]);
    }
  }
}

// The value furthest from 0 wins with its sign, so 0.5 against -0.8 gives -0.8; values are not
// added up. Touch counts are not added either: 1 and 2 give 2, as two sources may be seeing the
// same fingers.
TEST(InputTest, AxesAndTouchesCombineAcrossSources) {
  struct Case {
    std::string name;
    float first, second;
    int firstTouches, secondTouches;
    float horizontal;
    int touches;
  };
  const std::vector<Case> cases = {
      {"larger magnitude wins", 0.5f, -0.8f, 0, 0, -0.8f, 0},
      {"a tie goes to the earlier source", 0.5f, -0.5f, 0, 0, 0.5f, 0},
      {"an idle source does not pull to zero", 0, 0.3f, 0, 0, 0.3f, 0},
      {"values past the end are clamped", 1.7f, 0, 0, 0, 1, 0},
      {"touches take the larger count", 0, 0, 1, 2, 0, 2},
      {"touches from either source", 0, 0, 1, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    // The order of these two calls matters: in a tie such as 0.5 against -0.5 the source added
    // first wins.
    FakeSource& a = input.AddSource(std::make_unique<FakeSource>());
    FakeSource& b = input.AddSource(std::make_unique<FakeSource>());
    a.next.Axis(InputAxis::Horizontal) = c.first;
    b.next.Axis(InputAxis::Horizontal) = c.second;
    a.next.touches = c.firstTouches;
    b.next.touches = c.secondTouches;
    input.BeginFrame(float(kFrameTime), 0);
    EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
    EXPECT_EQ(input.TouchCount(), c.touches);
    // Neither source sets Vertical, so a value here would mean that one axis had spilled into
    // another.
    EXPECT_EQ(input.GetAxis("Vertical"), 0);
  }
}

// Input sees one button, however many sources press it: down comes with the first hold and up once
// the last source lets go. Taps in frames 2 and 3 from different sources join into one press,
// "..DHU.", because the button still counts as held when the second arrives.
TEST(InputTest, ButtonIsHeldWhileAnySourceHoldsIt) {
  // Per frame and source: '.' up, 'X' held, 't' pressed and released since the last frame.
  struct Case {
    std::string name;
    std::string first, second;
    std::string timeline;
  };
  const std::vector<Case> cases = {
      {"overlapping holds make one press", ".XXX....", "..XXXX..", ".DHHHHU."},
      {"one source lets go while the other holds", "XXXXXX..", "..XX....", "DHHHHHU."},
      {"a tap on one while the other holds", "XXXXXX", "..t...", "DHHHHHU"},
      {"taps on both in the same frame", "..t...", "..t...", "..DU.."},
      {"taps in following frames", "..t...", "...t..", "..DHU."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Input input;
    FakeSource& a = input.AddSource(std::make_unique<FakeSource>());
    FakeSource& b = input.AddSource(std::make_unique<FakeSource>());
    std::string timeline;
    // Runs for the length of the timeline, which may be longer than the scripts; past its end a
    // script counts as released. That is how six held frames get their 'U' in the seventh.
    for (std::size_t i = 0; i < c.timeline.size(); ++i) {
      for (auto [source, script] : {std::pair{&a, &c.first}, std::pair{&b, &c.second}}) {
        const char now = i < script->size() ? (*script)[i] : '.';
        const char before = i > 0 && i - 1 < script->size() ? (*script)[i - 1] : '.';
        ButtonSample& jump = source->next.Button(InputButton::Jump);
        jump.held = now == 'X';
        // Pressed is set on a tap or on the first frame of a hold, never on later ones. A tap
        // leaves held false, which is how a source says that the button went down and up again
        // between two frames.
        jump.pressed = now == 't' || (now == 'X' && before != 'X');
      }
      input.BeginFrame(float(kFrameTime), kFrameTime * double(i));
      timeline += ButtonFrame(input, "Jump");
    }
    EXPECT_EQ(timeline, c.timeline);
  }
}

// Names are matched exactly, including case, and an axis name is no button name. The source holds
// Horizontal and Jump, so a lenient match would return something other than 0 or false.
TEST(InputTest, UnknownNamesReadNothingAndAreReportedOnce) {
  Input input;
  FakeSource& source = input.AddSource(std::make_unique<FakeSource>());
  source.next.Axis(InputAxis::Horizontal) = 1;
  source.next.Button(InputButton::Jump) = {.held = true, .pressed = true};
  input.BeginFrame(float(kFrameTime), 0);

  LogCapture log;
  // The second pass must add no warnings. Within one pass "horizontal" is read through both
  // GetAxis and GetAxisRaw, and that too makes a single warning.
  for (int read = 0; read < 2; ++read) {
    EXPECT_EQ(input.GetAxis("horizontal"), 0);
    EXPECT_EQ(input.GetAxisRaw("horizontal"), 0);
    EXPECT_EQ(input.GetAxis("Jump"), 0);
    EXPECT_FALSE(input.GetButton("jump"));
    EXPECT_FALSE(input.GetButtonDown("jump"));
    EXPECT_FALSE(input.GetButtonUp("Horizontal"));
  }
  // The whole list is compared, so the warnings must come in the order in which the names were
  // first read.
  EXPECT_EQ(
      log.Texts(LogLevel::Warning),
      (std::vector<std::string>{
          "Unknown input axis \"horizontal\" reads as 0 (axes: Horizontal, Vertical, "
          "CamHorizontal)",
          "Unknown input axis \"Jump\" reads as 0 (axes: Horizontal, Vertical, CamHorizontal)",
          "Unknown input button \"jump\" reads as not pressed (buttons: Jump, Grab, Escape)",
          "Unknown input button \"Horizontal\" reads as not pressed (buttons: Jump, Grab, Escape)",
      }));
  EXPECT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
}

// Everything the game can read in one frame.
struct FrameReadout {
  // Two values per axis, smoothed then raw, in the order Horizontal, Vertical, CamHorizontal;
  // index 0 is therefore the smoothed Horizontal.
  std::vector<float> axes;
  std::string buttons;
  int touches = 0;
  bool operator==(const FrameReadout&) const = default;
};

// Each call parses the script again into a new Input, so nothing carries over from one run to the
// next.
std::vector<FrameReadout> PlayScript(const std::string& json, int frames) {
  Input input;
  input.AddSource(Script(json));
  std::vector<FrameReadout> readouts;
  double gameTime = 0;
  for (int i = 0; i < frames; ++i) {
    input.BeginFrame(float(kFrameTime), gameTime);
    FrameReadout r;
    for (const char* axis : {"Horizontal", "Vertical", "CamHorizontal"}) {
      r.axes.push_back(input.GetAxis(axis));
      r.axes.push_back(input.GetAxisRaw(axis));
    }
    for (const char* button : {"Jump", "Grab", "Escape"}) r.buttons += ButtonFrame(input, button);
    r.touches = input.TouchCount();
    readouts.push_back(r);
    gameTime += kFrameTime;
  }
  return readouts;
}

TEST(InputTest, SameScriptGivesTheSameFrames) {
  const std::string script = R"({"events":[
    {"time":0.1,"axis":"Horizontal","value":0.75},
    {"time":0.2,"axis":"CamHorizontal","value":-1},
    {"time":0.25,"button":"Jump","down":true},
    {"time":0.3,"tap":"Grab"},
    {"time":0.4,"axis":"CamHorizontal","value":0.6},
    {"time":0.45,"button":"Jump","down":false},
    {"time":0.5,"touches":2},
    {"time":0.6,"axis":"Vertical","value":-0.25},
    {"time":0.7,"tap":"Escape"},
    {"time":0.9,"touches":0}
  ]})";
  // 90 frames reach about 1.48 s, past the last event at 0.9 s, so the whole script is played.
  const std::vector<FrameReadout> first = PlayScript(script, 90);
  const std::vector<FrameReadout> second = PlayScript(script, 90);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(first[i] == second[i]) << "frame " << i;
  }
  // The run did something: the last frames still carry the script's final axis values.
  EXPECT_EQ(first.back().axes[0], 0.75f);
}

}  // namespace
}  // namespace ct
