// Keyboard, gamepad and touch controls: device events to the game's named axes and buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/GamepadSource.h"
#include "engine/input/Input.h"
#include "engine/input/KeyboardSource.h"
#include "engine/input/TouchControls.h"

namespace ct {
namespace {

constexpr float kFrameTime = 1.0f / 60;
constexpr float kAxisTolerance = 1e-4f;
const Vec2 kScreen{1280, 720};

/// Every device source on one Input, fed the way the window feeds them.
struct Devices {
  // Members initialise in the order they are declared, so input has to stay first: the three lines
  // below it call AddSource on it. The sources are handed over as unique_ptr, and the references
  // kept here let a test feed events to the same objects that input samples.
  Input input;
  KeyboardSource& keyboard = input.AddSource(std::make_unique<KeyboardSource>());
  GamepadSource& gamepad = input.AddSource(std::make_unique<GamepadSource>());
  TouchControls& touch = input.AddSource(std::make_unique<TouchControls>(kScreen));
  double gameTime = 0;

  void Feed(const std::vector<DeviceEvent>& events) {
    for (const DeviceEvent& e : events) {
      // The window offers each event to the touch controls first.
      if (touch.HandleEvent(e)) continue;
      // The first source to return true keeps the event, so whatever the touch controls take never
      // reaches the keyboard source or the gamepad. The gamepad is last in line, so its answer is
      // not needed.
      if (keyboard.HandleEvent(e)) continue;
      gamepad.HandleEvent(e);
    }
  }
  // The events go in before BeginFrame, so a press listed for a frame already shows in that
  // frame's flags. Game time advances first too, which puts the first frame at 1/60 s and not at
  // 0.
  void Frame(const std::vector<DeviceEvent>& events) {
    Feed(events);
    gameTime += kFrameTime;
    input.BeginFrame(kFrameTime, gameTime);
  }
};

/// '.' up, 'D' went down (and held), 'H' held, 'U' went up, '?' any other mix.
char ButtonFrame(const Input& input, std::string_view button) {
  const bool down = input.GetButtonDown(button), held = input.GetButton(button), up = input.GetButtonUp(button);
  if (!down && !held && !up) return '.';
  if (down && held && !up) return 'D';
  if (!down && held && !up) return 'H';
  if (!down && !held && up) return 'U';
  // Down without held lands here, for instance, so a source that reports a press but loses the
  // hold shows up in the timeline instead of passing as 'D'.
  return '?';
}

// The event's third field, left at its default here, marks a key repeat; the repeat case below
// sets it by hand.
KeyEvent Press(Key k) { return {k, true}; }
KeyEvent Release(Key k) { return {k, false}; }
GamepadButtonEvent PadDown(GamepadButton b, int pad = 0) { return {pad, b, true}; }
GamepadButtonEvent PadUp(GamepadButton b, int pad = 0) { return {pad, b, false}; }
GamepadAxisEvent Stick(GamepadAxis a, float v, int pad = 0) { return {pad, a, v}; }
// The touch flag is what sets a finger apart from the mouse, which leaves it at its default and
// uses id 0. Two fingers in one case need different ids, so that each keeps the control it went
// down on.
PointerEvent Finger(int id, PointerPhase phase, Vec2 at) { return {.id = id, .phase = phase, .position = at, .touch = true}; }
PointerEvent Mouse(PointerPhase phase, Vec2 at) { return {.id = 0, .phase = phase, .position = at}; }

struct ButtonCase {
  const char* name;
  std::string button;
  /// Events of each frame, in order.
  std::vector<std::vector<DeviceEvent>> frames;
  /// One character per frame (see ButtonFrame).
  std::string expected;
};

// Plays each case's frames and compares the whole timeline. With F and Left Shift on Grab, F goes
// down (D), Shift joins (H), F lets go while Shift still holds (H), and Shift lets go (U), which
// gives "DHHU".
TEST(DeviceSources, ButtonsGoDownAreHeldAndGoUp) {
  // The positions come from a throwaway TouchControls of the same size as the one in Devices; with
  // another size the fingers could miss the buttons.
  const TouchControlsView touchView = TouchControls(kScreen).View();
  const Vec2 jump = touchView.jumpCentre, grab = touchView.grabCentre;
  const ButtonCase cases[] = {
      {"Space: down, held, up", "Jump", {{Press(Key::Space)}, {}, {Release(Key::Space)}, {}}, "DHU."},
      {"a tap within one frame: down and held, then up", "Jump", {{Press(Key::Space), Release(Key::Space)}, {}}, "DU"},
      {"key repeat does not press again", "Jump", {{Press(Key::Space)}, {KeyEvent{Key::Space, true, true}}}, "DH"},
      {"Left Shift grabs", "Grab", {{Press(Key::LeftShift)}, {Release(Key::LeftShift)}}, "DU"},
      {"F grabs too; either key holds", "Grab",
       {{Press(Key::F)}, {Press(Key::LeftShift)}, {Release(Key::F)}, {Release(Key::LeftShift)}}, "DHHU"},
      {"Escape is the back key", "Escape", {{Press(Key::Escape)}, {Release(Key::Escape)}}, "DU"},
      {"pad South jumps", "Jump", {{PadDown(GamepadButton::South)}, {}, {PadUp(GamepadButton::South)}}, "DHU"},
      {"pad West grabs", "Grab", {{PadDown(GamepadButton::West)}, {PadUp(GamepadButton::West)}}, "DU"},
      {"pad Start and Back are the back key", "Escape",
       {{PadDown(GamepadButton::Start)}, {PadUp(GamepadButton::Start)}, {PadDown(GamepadButton::Back)}}, "DUD"},
      {"a pad pulled out lets go", "Jump",
       {{GamepadConnectionEvent{0, true}, PadDown(GamepadButton::South)}, {GamepadConnectionEvent{0, false}}}, "DU"},
      {"two sources at once press once", "Jump",
       {{Press(Key::Space), PadDown(GamepadButton::South)}, {Release(Key::Space)}, {PadUp(GamepadButton::South)}},
       "DHU"},
      {"touch Jump button", "Jump",
       {{Finger(1, PointerPhase::Down, jump)}, {}, {Finger(1, PointerPhase::Up, jump)}}, "DHU"},
      {"touch Grab held while the finger slides off", "Grab",
       {{Finger(1, PointerPhase::Down, grab)}, {Finger(1, PointerPhase::Move, {10, 10})}, {Finger(1, PointerPhase::Up, {10, 10})}},
       "DHU"},
      {"mouse clicks the touch Jump button", "Jump",
       {{Mouse(PointerPhase::Down, jump)}, {Mouse(PointerPhase::Up, jump)}}, "DU"},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new set of devices for each case, so a key left held at the end of one, such as the
    // repeated Space, can't leak into the next.
    Devices d;
    d.touch.SetVisible(true);
    std::string timeline;
    for (const auto& events : c.frames) {
      d.Frame(events);
      // Adds one character per frame, so a case's expected string has to be as long as its list of
      // frames.
      timeline += ButtonFrame(d.input, c.button);
    }
    EXPECT_EQ(timeline, c.expected);
  }
}

// All the events of a case fall in a single frame, and the four numbers at the end are what must
// be read in that frame.
struct AxisCase {
  const char* name;
  std::vector<DeviceEvent> events;
  bool touchShown;
  float horizontal, vertical, camera;
  int touches;
};

TEST(DeviceSources, AxesAndTouches) {
  const TouchControlsView v = TouchControls(kScreen).View();
  const Vec2 stick = v.stickCentre;
  const float r = v.stickRadius;
  const Vec2 strip = v.stripMin + v.stripSize * 0.5f;
  // The finger travel that turns the camera at full rate, for a screen 720 high. A drag of a
  // quarter of it to the left reads -0.25, and one of the whole length to the right reads 1.
  const float stripTravel = TouchControls::kStripTravel * 720;
  // Screen y grows downwards, so a finger r / 2 above the stick's centre reads Vertical 0.5 and
  // one r below it reads -1. A push of 2 * r still reads 1. The pad's 0.6 reading 0.5 fits a dead
  // zone of 0.2: (0.6 - 0.2) / (1 - 0.2) = 0.5.
  const AxisCase cases[] = {
      {"W steers forward", {Press(Key::W)}, false, 0, 1, 0, 0},
      {"arrows steer", {Press(Key::Left), Press(Key::Down)}, false, -1, -1, 0, 0},
      {"opposite keys cancel", {Press(Key::A), Press(Key::D)}, false, 0, 0, 0, 0},
      {"a key and its arrow count once", {Press(Key::D), Press(Key::Right)}, false, 1, 0, 0, 0},
      {"E turns the camera right", {Press(Key::E)}, false, 0, 0, 1, 0},
      {"Q turns the camera left", {Press(Key::Q)}, false, 0, 0, -1, 0},
      {"mouse drag turns the camera by its travel",
       {Mouse(PointerPhase::Down, {600, 300}), Mouse(PointerPhase::Move, {606, 300})}, false, 0, 0, 0.5f, 0},
      {"mouse moving without a button turns nothing", {Mouse(PointerPhase::Move, {700, 300})}, false, 0, 0, 0, 0},
      {"stick inside the dead zone reads 0", {Stick(GamepadAxis::LeftX, 0.15f), Stick(GamepadAxis::LeftY, 0.1f)}, false, 0, 0, 0, 0},
      {"stick past the dead zone is stretched", {Stick(GamepadAxis::LeftX, 0.6f)}, false, 0.5f, 0, 0, 0},
      {"stick pushed up steers forward", {Stick(GamepadAxis::LeftY, 1)}, false, 0, 1, 0, 0},
      {"right stick turns the camera", {Stick(GamepadAxis::RightX, -1)}, false, 0, 0, -1, 0},
      {"the larger of two sources wins", {Press(Key::D), Stick(GamepadAxis::LeftX, -0.6f)}, false, 1, 0, 0, 0},
      {"two pads: the larger wins", {Stick(GamepadAxis::LeftX, 0.6f, 0), Stick(GamepadAxis::LeftX, -1, 1)}, false, -1, 0, 0, 0},
      {"touch stick pushed right", {Finger(1, PointerPhase::Down, stick), Finger(1, PointerPhase::Move, stick + Vec2(2 * r, 0))}, true, 1, 0, 0, 1},
      {"touch stick pushed up half way", {Finger(1, PointerPhase::Down, stick), Finger(1, PointerPhase::Move, stick - Vec2(0, r / 2))}, true, 0, 0.5f, 0, 1},
      {"touch strip dragged left", {Finger(2, PointerPhase::Down, strip), Finger(2, PointerPhase::Move, strip - Vec2(stripTravel / 4, 0))}, true, 0, 0, -0.25f, 1},
      {"stick and strip with two fingers",
       {Finger(1, PointerPhase::Down, stick), Finger(1, PointerPhase::Move, stick + Vec2(0, r)),
        Finger(2, PointerPhase::Down, strip), Finger(2, PointerPhase::Move, strip + Vec2(stripTravel, 0))}, true, 0, -1, 1, 2},
      {"hidden controls still count touches", {Finger(1, PointerPhase::Down, stick), Finger(1, PointerPhase::Move, stick + Vec2(r, 0))}, false, 0, 0, 0, 1},
      {"a touch away from the controls counts", {Finger(3, PointerPhase::Down, {640, 100})}, true, 0, 0, 0, 1},
      {"the mouse counts as a touch only while the controls show", {Mouse(PointerPhase::Down, {640, 100})}, false, 0, 0, 0, 0},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    Devices d;
    // Set before the events are fed, because it decides whether the controls react: with them
    // hidden, the same push on the stick leaves the axes at 0 and only adds to the touch count.
    d.touch.SetVisible(c.touchShown);
    d.Frame(c.events);
    // Raw values, because GetAxis eases CamHorizontal in at three per second and would show only
    // about 0.05 after a single frame of 1/60 s.
    EXPECT_NEAR(d.input.GetAxisRaw("Horizontal"), c.horizontal, kAxisTolerance);
    EXPECT_NEAR(d.input.GetAxisRaw("Vertical"), c.vertical, kAxisTolerance);
    EXPECT_NEAR(d.input.GetAxisRaw("CamHorizontal"), c.camera, kAxisTolerance);
    EXPECT_EQ(d.input.TouchCount(), c.touches);
  }
}

// In the table above 6 pixels in one frame read 0.5, so 24 pixels would come to 2 and are held at
// 1. The second frame has no move, and the axis must drop to 0 although the mouse button was never
// released.
TEST(DeviceSources, MouseDragStopsTurningWhenTheMouseRests) {
  Devices d;
  d.Frame({Mouse(PointerPhase::Down, {600, 300}), Mouse(PointerPhase::Move, {624, 300})});
  EXPECT_NEAR(d.input.GetAxisRaw("CamHorizontal"), 1, kAxisTolerance);
  d.Frame({});
  EXPECT_NEAR(d.input.GetAxisRaw("CamHorizontal"), 0, kAxisTolerance);
}

TEST(DeviceSources, TouchControlsFollowTheScreenSize) {
  struct Case {
    const char* name;
    Vec2 screen;
  };
  const Case cases[] = {{"landscape window", {1280, 720}}, {"portrait phone", {1080, 2340}}, {"small", {320, 240}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TouchControls t(c.screen);
    TouchControlsView v = t.View();
    // True when the whole circle round p lies on the screen, not just its centre; touching the
    // edge still counts as inside.
    auto inside = [&](Vec2 p, float radius) {
      return p.x - radius >= 0 && p.y - radius >= 0 && p.x + radius <= c.screen.x && p.y + radius <= c.screen.y;
    };
    EXPECT_TRUE(inside(v.stickCentre, v.stickRadius));
    EXPECT_TRUE(inside(v.jumpCentre, v.buttonRadius));
    EXPECT_TRUE(inside(v.grabCentre, v.buttonRadius));
    // The centres are more than two radii apart, so the Jump and Grab circles can't overlap and a
    // finger is never on both.
    EXPECT_GT(glm::length(v.jumpCentre - v.grabCentre), 2 * v.buttonRadius);
    EXPECT_LT(v.stickCentre.x, v.grabCentre.x);
  }
}

}  // namespace
}  // namespace ct
