// The keyboard and gamepad focus: which buttons it reaches, how arrows, Tab, the D-pad and the
// stick move it, what presses it, and that keys stay the game's on canvases without it.

#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"

namespace ct::test {
namespace {

/// Counts the presses of each of its buttons.
class Presses : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Presses>& t) {
    t.Name("Presses");
    // The buttons find the method by this name, so it must match the operation set on them in
    // SetUp.
    t.Operation("Press", &Presses::Press);
  }
  std::vector<int> pressed;
  void Press(int which) { pressed.push_back(which); }
};

// A 1280 x 720 canvas with buttons in a cross: 0 in the middle, 1 right, 2 left, 3 below, and
// 4 above but covered by a panel drawn over it.
class UiFocusTest : public ::testing::Test {
 protected:
  // Builds the scene and runs one frame, so the canvas has been through a frame before a test
  // sends its first event.
  void SetUp() override {
    engine_.AddSystem(std::make_unique<RenderSystem>(engine_, RenderSettings{}));
    ui_ = &engine_.AddSystem(std::make_unique<UiSystem>(
        engine_, UiSettings{.fontPath = GameFontPath()}));
    Scene& s = engine_.CurrentScene();
    SceneObject& canvasObject = s.CreateObject("Canvas");
    canvas_ = &canvasObject.AddComponent<Canvas>();
    canvas_->navigation = true;
    presses_ = &s.CreateObject("Receiver").AddComponent<Presses>();
    // Offsets from the middle of the canvas, with y growing downwards.
    const Vec2 at[] = {{0, 0}, {300, 0}, {-300, 0}, {0, 250}, {0, -250}};
    for (int i = 0; i < 5; ++i) {
      SceneObject& o = s.CreateObject("Button " + std::to_string(i), &canvasObject);
      o.AddComponent<UiRect>().position = at[i];
      o.AddComponent<UiPanel>();
      UiButton& b = o.AddComponent<UiButton>();
      b.target = Handle<SceneObject>(&presses_->Object());
      b.component = "Presses";
      b.operation = "Press";
      // Serves twice: it is what Press records, and it is the number by which Focused tells the
      // buttons apart.
      b.argument = i;
    }
    // Made after the buttons, so it is drawn over button 4, which the focus must then never reach.
    SceneObject& cover = s.CreateObject("Cover", &canvasObject);
    UiRect& r = cover.AddComponent<UiRect>();
    r.position = at[4];
    r.size = {200, 200};
    cover.AddComponent<UiPanel>();
    engine_.Frame(kFrame);
  }
  // The result tells whether the UI took the event; false leaves it to the game.
  bool Key(Key k, bool down = true) { return ui_->HandleEvent(KeyEvent{.key = k, .down = down}); }
  bool Pad(GamepadButton b, bool down = true) { return ui_->HandleEvent(GamepadButtonEvent{.button = b, .down = down}); }
  /// The focused button's number, or -1 when the focus is hidden.
  int Focused() {
    // Runs a frame first, so the answer reflects the events sent before the call; each call
    // therefore moves the engine on.
    engine_.Frame(kFrame);
    const FocusCandidate* f = ui_->Focus().Shown();
    return f ? f->button.Get()->argument : -1;
  }

  Engine engine_;
  UiSystem* ui_ = nullptr;  // owned by engine_
  Canvas* canvas_ = nullptr;
  Presses* presses_ = nullptr;
};

TEST_F(UiFocusTest, ArrowsTabAndTheDpadMoveTheFocusToUncoveredButtons) {
  EXPECT_EQ(Focused(), -1) << "hidden until a navigation key";
  EXPECT_TRUE(Key(Key::Right));
  EXPECT_EQ(Focused(), 0) << "the first key only shows the focus";
  struct Step {
    const char* name;
    std::function<void()> act;
    int focused;
  };
  // The steps share one focus, each starting where the last one ended, so their order matters. Tab
  // goes 0, 1, 2, 3 and back to 0, leaving out the covered 4: from 1, two presses reach 3.
  const Step steps[] = {
      {"right", [&] { Key(Key::Right); }, 1},
      {"right again: nothing further", [&] { Key(Key::Right); }, 1},
      {"left passes the middle first", [&] { Key(Key::Left); }, 0},
      {"d-pad left", [&] { Pad(GamepadButton::DpadLeft); }, 2},
      {"down", [&] { Key(Key::Down); }, 3},
      {"up skips the covered button", [&] { Key(Key::Up); Key(Key::Up); }, 0},
      {"stick right, once per push", [&] {
         // The stick does not return to the centre between the two events, so together they are
         // one push.
         ui_->HandleEvent(GamepadAxisEvent{.axis = GamepadAxis::LeftX, .value = 0.9f});
         ui_->HandleEvent(GamepadAxisEvent{.axis = GamepadAxis::LeftX, .value = 1.0f});
       }, 1},
      {"tab goes on in drawing order", [&] { Key(Key::Tab); Key(Key::Tab); }, 3},
      {"and wraps round", [&] { Key(Key::Tab); }, 0},
      {"shift tab goes back", [&] { Key(Key::LeftShift); Key(Key::Tab); Key(Key::LeftShift, false); }, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.act();
    EXPECT_EQ(Focused(), s.focused);
  }
}

TEST_F(UiFocusTest, EnterSpaceAndTheSouthButtonPressTheFocusedButton) {
  // The focus is still hidden, so this Enter only shows it on button 0; the next one presses it.
  Key(Key::Enter);
  engine_.Frame(kFrame);
  EXPECT_TRUE(presses_->pressed.empty()) << "a press while hidden only shows the focus";
  Key(Key::Enter);
  engine_.Frame(kFrame);
  // No frame runs between the move and the press, so the move must take effect at once for Space
  // to press button 1.
  Key(Key::Right);
  Key(Key::Space);
  engine_.Frame(kFrame);
  Pad(GamepadButton::DpadLeft);
  Pad(GamepadButton::South);
  engine_.Frame(kFrame);
  // Enter on 0, Space on 1 after moving right, and South on 0 after moving back left.
  EXPECT_EQ(presses_->pressed, (std::vector<int>{0, 1, 0}));
  // The mouse hides the ring again.
  ui_->HandleEvent(PointerEvent{.phase = PointerPhase::Down, .position = {10, 10}});
  EXPECT_EQ(Focused(), -1);
}

TEST_F(UiFocusTest, WithoutNavigationOrOnReleasesTheKeysStayTheGames) {
  // Shows the focus first, so the refusals below are checked while the UI is taking navigation
  // keys.
  Key(Key::Right);
  EXPECT_FALSE(Key(Key::Right, /*down=*/false)) << "releases always reach the game";
  EXPECT_FALSE(Pad(GamepadButton::DpadRight, /*down=*/false));
  EXPECT_FALSE(Key(Key::Escape)) << "the back key is the game's";
  // The same presses that the UI took before must now pass through, and the focus shown earlier
  // must be gone.
  canvas_->navigation = false;
  engine_.Frame(kFrame);
  EXPECT_FALSE(Key(Key::Right));
  EXPECT_FALSE(Key(Key::Space));
  EXPECT_FALSE(Pad(GamepadButton::South));
  EXPECT_EQ(Focused(), -1);
}

}  // namespace
}  // namespace ct::test
