// The retained UI and the immediate GUI, headless: layout, clicks, fill amounts, GUI drawing.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/GameAssets.h"
#include "support/GuiDrawer.h"

namespace ct::test {
namespace {

// Runs the UI systems without a window and checks what they leave behind. The click and focus
// tests build a scene in code, run one frame so that rectangles exist to hit, send events straight
// to the UiSystem, then run another frame before reading which operations a Receiver recorded. The
// layout tests compare rectangles in screen pixels, and the immediate GUI tests compare the
// corners and colours of the recorded draw commands. Tests that loop over cases with their own
// objects replace the whole scene for each case, so nothing carries over between them.
constexpr float kPixelTolerance = 1e-3f;

/// What a button called.
class Receiver : public Component {
 public:
  // Registers the operations under the strings that a UiButton holds in its operation field. A
  // name not registered here, such as "Fly", is what the wrong-target test uses to provoke its
  // error.
  static void Describe(ComponentTypeBuilder<Receiver>& t) {
    t.Name("Receiver");
    t.Operation("Loadlevel", &Receiver::Loadlevel);
    t.Operation("Quit", &Receiver::Quit);
  }
  // Calls in order, as text with their argument. Tests compare the whole list, so a call made
  // twice fails just as a missing one does.
  std::vector<std::string> calls;
  void Loadlevel(int level) { calls.push_back("Loadlevel(" + std::to_string(level) + ")"); }
  void Quit() { calls.push_back("Quit()"); }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render_ = &engine_.AddSystem(std::make_unique<RenderSystem>(engine_, RenderSettings{}));
    ui_ = &engine_.AddSystem(std::make_unique<UiSystem>(
        engine_, UiSettings{.fontPath = GameFontPath()}));
  }
  // Looks the scene up on each use, because the table tests replace it for every case.
  Scene& S() { return engine_.CurrentScene(); }

  SceneObject& AddCanvas() {
    SceneObject& o = S().CreateObject("Canvas");
    o.AddComponent<Canvas>();
    return o;
  }
  /// An element with a rectangle of `size` reference pixels centred at `position` from the
  /// parent's centre.
  SceneObject& AddElement(std::string name, SceneObject& parent, Vec2 position, Vec2 size) {
    SceneObject& o = S().CreateObject(std::move(name), &parent);
    UiRect& r = o.AddComponent<UiRect>();
    // y grows downwards, so {0, -100} lies above the parent's centre. Anchors and pivot keep their
    // defaults, which put both at the centre.
    r.position = position;
    r.size = size;
    return o;
  }
  // Sends both phases with the same pointer id and no frame between them. Separate points let a
  // test press in one place and release in another.
  void Click(Vec2 down, Vec2 up) {
    ui_->HandleEvent(PointerEvent{.id = 0, .phase = PointerPhase::Down, .position = down});
    ui_->HandleEvent(PointerEvent{.id = 0, .phase = PointerPhase::Up, .position = up});
  }

  Engine engine_;
  RenderSystem* render_ = nullptr;  // owned by engine_
  UiSystem* ui_ = nullptr;          // owned by engine_
};

TEST_F(UiTest, ClickCallsTheButtonsOperationWithItsArgument) {
  struct Case {
    const char* name;
    std::string operation;
    Vec2 down, up;
    bool interactable = true;
    bool panelOnTop = false;
    bool labelCatches = false;
    std::vector<std::string> calls;
  };
  // The button is 200 × 80 around the middle of a 1280 × 720 screen, so it covers x 540 to 740 and
  // y 320 to 400. The first point is inside it, the second well outside.
  const Vec2 centre{640, 360}, away{100, 100};
  const std::vector<Case> cases = {
      {"click on the button", "Loadlevel", centre, centre, true, false, false, {"Loadlevel(3)"}},
      {"operation without an argument", "Quit", centre, centre, true, false, false, {"Quit()"}},
      {"released off the button", "Loadlevel", centre, away, true, false, false, {}},
      {"pressed off the button", "Loadlevel", away, centre, true, false, false, {}},
      {"not interactable", "Loadlevel", centre, centre, false, false, false, {}},
      {"a panel drawn over it catches the click", "Loadlevel", centre, centre, true, true, false, {}},
      {"its label catching clicks passes them to the button", "Loadlevel", centre, centre, true, false, true, {"Loadlevel(3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ReplaceScene(std::make_unique<Scene>(engine_, "Menu"));
    Receiver& menu = S().CreateObject("MainMenu").AddComponent<Receiver>();
    SceneObject& canvas = AddCanvas();
    SceneObject& buttonObject = AddElement("Level3", canvas, {0, 0}, {200, 80});
    buttonObject.AddComponent<UiPanel>();
    UiButton& button = buttonObject.AddComponent<UiButton>();
    // The target is a handle to the object, while the component on it and the operation are found
    // by name.
    button.target = Handle<SceneObject>(&menu.Object());
    button.component = "Receiver";
    button.operation = c.operation;
    // Set in every case, including Quit, which takes no argument and must still be called.
    button.argument = 3;
    button.interactable = c.interactable;
    SceneObject& label = AddElement("Label", buttonObject, {0, 0}, {180, 60});
    UiText& text = label.AddComponent<UiText>();
    text.text = "Level 3";
    // The label is a child lying over the middle of the button, right where the click lands. When
    // it catches the click itself, the button above it in the hierarchy must still be pressed.
    text.raycastTarget = c.labelCatches;
    // Added to the canvas after the button, so it is drawn over it. It has no button of its own
    // and is half transparent, yet it must stop the click.
    if (c.panelOnTop) AddElement("Cover", canvas, {0, 0}, {1280, 720}).AddComponent<UiPanel>().color = {0, 0, 0, 0.5f};
    RunFrames(engine_, 1);  // lays the UI out
    Click(c.down, c.up);
    RunFrames(engine_, 1);
    EXPECT_EQ(menu.calls, c.calls);
  }
}

TEST_F(UiTest, ButtonWithAWrongTargetIsAnErrorLine) {
  struct Case {
    const char* name;
    std::string component, operation;
    std::string error;
  };
  const Case cases[] = {
      {"no such component", "Settings", "Loadlevel", "Button's target \"MainMenu\" has no component Settings"},
      {"no such operation", "Receiver", "Fly", "Receiver has no operation \"Fly\" for a button to call"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ReplaceScene(std::make_unique<Scene>(engine_, "Menu"));
    Receiver& menu = S().CreateObject("MainMenu").AddComponent<Receiver>();
    UiButton& b = AddElement("B", AddCanvas(), {0, 0}, {100, 100}).AddComponent<UiButton>();
    b.target = Handle<SceneObject>(&menu.Object());
    b.component = c.component;
    b.operation = c.operation;
    // Starts capturing once the scene is built, so the single line expected below must come from
    // the two frames and the click.
    LogCapture log;
    RunFrames(engine_, 1);
    Click({640, 360}, {640, 360});
    RunFrames(engine_, 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, c.error);
    // The context is the path of the button that was clicked, not of the target it failed to call.
    EXPECT_EQ(log.Lines()[0].context, "Canvas/B");
  }
}

TEST_F(UiTest, FillAmountIsClamped) {
  UiImage& bar = AddElement("Bar", AddCanvas(), {0, 0}, {100, 10}).AddComponent<UiImage>();
  struct Case {
    const char* name;
    float set, read;
  };
  const Case cases[] = {{"inside", 0.25f, 0.25f}, {"above one", 1.5f, 1}, {"below zero", -2, 0}, {"ends", 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same bar serves all cases, each value replacing the last. No frame is needed, as the
    // clamped value is read straight back: 1.5 gives 1 and -2 gives 0.
    bar.SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(bar.FillAmount(), c.read);
  }
  // A value from scene data is clamped too.
  struct NoRefs : FieldReadContext {
    // Reading a field requires a context that can resolve object references. A number has none to
    // resolve, so this one answers with an error if asked.
    Result<SceneObject*> ResolveObject(std::string_view) const override { return Error{"none"}; }
  } refs;
  // Goes through the type's field description, the route by which scene data arrives, instead of
  // calling the setter.
  ASSERT_TRUE(bar.Type().FindField("fillAmount")->read(bar, Json(7.5), refs).Ok());
  EXPECT_FLOAT_EQ(bar.FillAmount(), 1);
}

TEST_F(UiTest, LayoutScalesWithTheWindow) {
  struct Case {
    const char* name;
    Vec2 screen;
    float match;
    // `size` is added to the span between the anchors. With equal anchors it is the whole size;
    // stretched over 1280 pixels, a width of -40 leaves 1240 and a centred pivot makes that a
    // margin of 20 on each side.
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 min, extent;
  };
  // With match 0 the scale is the width over 1280, with match 1 the height over 720. At 1920 wide
  // the scale is 1.5: the right edge sits at 1920 - 15 = 1905, and a width of 300 puts the left
  // edge at 1605. The tall screen scales by 1440 / 720 = 2, so its 50-pixel bar becomes 100 high
  // and starts at 1340.
  const Case cases[] = {
      {"top-right corner, reference size", {1280, 720}, 0, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {1070, 10}, {200, 100}},
      {"top-right corner, 1.5 times larger", {1920, 1080}, 0, {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {1605, 15}, {300, 150}},
      {"centred, half size", {640, 360}, 0, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {270, 155}, {100, 50}},
      {"stretched over the screen", {1920, 1080}, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
      {"stretched with a margin", {1280, 720}, 0, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {20, 10}, {1240, 700}},
      {"bottom bar by the height on a tall screen", {1280, 1440}, 1, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}, {0, 1340}, {1280, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine_.ReplaceScene(std::make_unique<Scene>(engine_, "Level"));
    SceneObject& canvas = AddCanvas();
    canvas.GetComponent<Canvas>()->matchWidthOrHeight = c.match;
    SceneObject& panel = S().CreateObject("Panel", &canvas);
    UiRect& r = panel.AddComponent<UiRect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.position = c.position;
    r.size = c.size;
    panel.AddComponent<UiPanel>();
    // Must come before the frame, since the rectangle read below is the one that frame lays out.
    render_->SetScreenSize(int(c.screen.x), int(c.screen.y));
    RunFrames(engine_, 1);
    const ScreenRect& laid = r.ScreenRectangle();
    EXPECT_NEAR(laid.min.x, c.min.x, kPixelTolerance);
    EXPECT_NEAR(laid.min.y, c.min.y, kPixelTolerance);
    EXPECT_NEAR(laid.size.x, c.extent.x, kPixelTolerance);
    EXPECT_NEAR(laid.size.y, c.extent.y, kPixelTolerance);
  }
}

TEST_F(UiTest, ChildrenAreLaidOutInTheirParent) {
  SceneObject& canvas = AddCanvas();
  SceneObject& panel = AddElement("Panel", canvas, {100, 0}, {400, 200});
  SceneObject& child = S().CreateObject("Corner", &panel);
  UiRect& r = child.AddComponent<UiRect>();
  // Pins the child's top-left corner to that of its parent; its position is left at zero.
  r.anchorMin = r.anchorMax = r.pivot = {0, 0};
  r.size = {50, 50};
  // Twice the reference size, so every reference length doubles.
  render_->SetScreenSize(2560, 1440);
  RunFrames(engine_, 1);
  // The panel: 800 × 400 centred 200 px right of the screen's centre; the child at its top-left.
  EXPECT_NEAR(r.ScreenRectangle().min.x, 1280 + 200 - 400, kPixelTolerance);
  // The panel is centred vertically and 400 px high, so its top is 200 px above the middle.
  EXPECT_NEAR(r.ScreenRectangle().min.y, 720 - 200, kPixelTolerance);
  EXPECT_NEAR(r.ScreenRectangle().size.x, 100, kPixelTolerance);
}

// Corners run clockwise from the texture's own top-left. They stay tied to the texture when it is
// turned, so corner 0 of a quarter-turned square is at its upper right on screen.
void ExpectCorners(const GuiDrawCommand& c, std::array<Vec2, 4> expected) {
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(c.corners[k].x, expected[k].x, kPixelTolerance);
    EXPECT_NEAR(c.corners[k].y, expected[k].y, kPixelTolerance);
  }
}

TEST_F(UiTest, ImmediateGuiDrawsTintedTexturesTurnedAboutAPivot) {
  const TextureRef marker{"textures/marker.png"};
  GuiDrawer& radar = S().CreateObject("Radar").AddComponent<GuiDrawer>();
  radar.script = [&](ImmediateGui& gui) {
    gui.SetColor({1, 0.5f, 0, 0.5f});
    // Upright, then a quarter turn clockwise about (100, 100), twice (a half turn in all).
    gui.DrawTexture({{90, 40}, {20, 20}}, marker);
    // Turns accumulate within a script's call: the second one adds to this one, so the same
    // rectangle is drawn at 0, 90 and 180 degrees.
    gui.RotateAroundPivot(90, {100, 100});
    gui.DrawTexture({{90, 40}, {20, 20}}, marker);
    gui.RotateAroundPivot(90, {100, 100});
    gui.DrawTexture({{90, 40}, {20, 20}}, marker);
  };
  // Another component's call starts again with white and no turn.
  GuiDrawer& other = S().CreateObject("Other").AddComponent<GuiDrawer>();
  other.script = [&](ImmediateGui& gui) { gui.DrawTexture({{0, 0}, {10, 10}}, marker); };
  RunFrames(engine_, 1);

  // One drawing pass's worth: the layout pass paints nothing.
  const auto& drawn = ui_->Gui().DrawnThisFrame();
  // Three draws from the radar and one from the other component, in the order they were made.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].texture, marker);
  EXPECT_EQ(drawn[0].color, (Color{1, 0.5f, 0, 0.5f}));
  ExpectCorners(drawn[0], {Vec2{90, 40}, {110, 40}, {110, 60}, {90, 60}});
  // Above the pivot turns to its right: (90, 40) → (160, 90).
  ExpectCorners(drawn[1], {Vec2{160, 90}, {160, 110}, {140, 110}, {140, 90}});
  // A half turn about (100, 100) maps (x, y) to (200 - x, 200 - y), so (90, 40) becomes (110,
  // 160).
  ExpectCorners(drawn[2], {Vec2{110, 160}, {90, 160}, {90, 140}, {110, 140}});
  EXPECT_EQ(drawn[3].color, (Color{1, 1, 1, 1}));
  ExpectCorners(drawn[3], {Vec2{0, 0}, {10, 0}, {10, 10}, {0, 10}});
}

TEST_F(UiTest, EveryPassStartsUnturned) {
  const TextureRef marker{"textures/marker.png"};
  GuiDrawer& spinner = S().CreateObject("Spinner").AddComponent<GuiDrawer>();
  spinner.script = [&](ImmediateGui& gui) {
    // One quarter turn about the origin takes (10, 0) to (0, 10). A turn left over from an earlier
    // pass or frame would add up to a half turn and give (-10, 0), which is why several frames are
    // checked.
    gui.RotateAroundPivot(90, {0, 0});
    gui.DrawTexture({{10, 0}, {1, 1}}, marker);
  };
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    RunFrames(engine_, 1);
    ASSERT_EQ(ui_->Gui().DrawnThisFrame().size(), 1u);
    EXPECT_NEAR(ui_->Gui().DrawnThisFrame()[0].corners[0].x, 0, kPixelTolerance);
    EXPECT_NEAR(ui_->Gui().DrawnThisFrame()[0].corners[0].y, 10, kPixelTolerance);
  }
}

TEST_F(UiTest, KeysAndGamepadMoveAFocusThroughTheShownDialog) {
  // A dialog with three buttons (arguments 1, 2, 3) over a button outside it (argument 9).
  auto build = [&](bool dialogShown) -> Receiver& {
    engine_.ReplaceScene(std::make_unique<Scene>(engine_, "Menu"));
    Receiver& menu = S().CreateObject("MainMenu").AddComponent<Receiver>();
    SceneObject& canvas = AddCanvas();
    auto button = [&](const char* name, SceneObject& parent, Vec2 at, int argument) {
      SceneObject& o = AddElement(name, parent, at, {200, 80});
      o.AddComponent<UiPanel>();
      UiButton& b = o.AddComponent<UiButton>();
      b.target = Handle<SceneObject>(&menu.Object());
      b.component = "Receiver";
      b.operation = "Loadlevel";
      b.argument = argument;
    };
    // Created first and placed above the dialog, so a focus that ignored the dialog could land
    // here and show up as Loadlevel(9).
    button("Outside", canvas, {0, -300}, 9);
    SceneObject& dialog = AddElement("Dialog", canvas, {0, 0}, {600, 400});
    // The dialog is what turns key handling on: with it hidden, the last block expects the same
    // keys to be left to the game.
    dialog.AddComponent<UiPanel>().modal = true;
    dialog.SetActive(dialogShown);
    button("One", dialog, {0, -100}, 1);
    button("Two", dialog, {0, 0}, 2);
    button("Three", dialog, {0, 100}, 3);
    RunFrames(engine_, 1);
    // The reference lasts only until the next build replaces the scene.
    return menu;
  };
  auto key = [&](Key k) {
    // Reports whether the press was taken by the UI; the answer to the release is ignored.
    bool taken = ui_->HandleEvent(KeyEvent{.key = k, .down = true});
    ui_->HandleEvent(KeyEvent{.key = k, .down = false});
    return taken;
  };
  auto pad = [&](GamepadButton b) {
    bool taken = ui_->HandleEvent(GamepadButtonEvent{.button = b, .down = true});
    bool releaseTaken = ui_->HandleEvent(GamepadButtonEvent{.button = b, .down = false});
    EXPECT_FALSE(releaseTaken) << "releases reach the game";
    return taken;
  };
  auto focused = [&] { return ui_->FocusedButton() ? ui_->FocusedButton()->Object().name : "none"; };

  struct Case {
    const char* name;
    // Run after the dialog is built and laid out. All its events are sent before the next frame,
    // so two Tabs in a row must move the focus twice.
    std::function<void()> moves;
    std::string focus;
  };
  const Case cases[] = {
      {"the first button at first", [] {}, "One"},
      {"down", [&] { key(Key::Down); }, "Two"},
      {"tab twice", [&] { key(Key::Tab); key(Key::Tab); }, "Three"},
      {"up at the top stays (Shift+Tab wraps)", [&] { key(Key::Up); }, "One"},
      {"right then left", [&] { key(Key::Right); key(Key::Left); }, "One"},
      {"shift tab", [&] {
         // Shift is its own key event, held down around the Tab. From the first button the focus
         // then wraps backwards to the third.
         ui_->HandleEvent(KeyEvent{.key = Key::LeftShift, .down = true});
         key(Key::Tab);
         ui_->HandleEvent(KeyEvent{.key = Key::LeftShift, .down = false});
       }, "Three"},
      {"d-pad down", [&] { pad(GamepadButton::DpadDown); }, "Two"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Receiver& menu = build(true);
    c.moves();
    RunFrames(engine_, 1);
    EXPECT_EQ(focused(), c.focus);
    EXPECT_TRUE(key(Key::Enter)) << "the dialog keeps Enter from the game";
    RunFrames(engine_, 1);
    // Turns the focused button's name into the argument it was built with, so the recorded call
    // proves that Enter pressed that very button.
    const int pressed = c.focus == "One" ? 1 : c.focus == "Two" ? 2 : 3;
    EXPECT_EQ(menu.calls, std::vector<std::string>{"Loadlevel(" + std::to_string(pressed) + ")"});
  }

  {
    SCOPED_TRACE("the gamepad's South button presses");
    Receiver& menu = build(true);
    EXPECT_TRUE(pad(GamepadButton::South));
    RunFrames(engine_, 1);
    EXPECT_EQ(menu.calls, std::vector<std::string>{"Loadlevel(1)"});
  }
  {
    SCOPED_TRACE("no dialog shown: the keys are the game's and nothing is pressed");
    // The button outside the dialog is still shown here, but it must neither gain focus nor be
    // pressed.
    Receiver& menu = build(false);
    EXPECT_FALSE(key(Key::Down));
    EXPECT_FALSE(key(Key::Enter));
    EXPECT_FALSE(pad(GamepadButton::South));
    RunFrames(engine_, 1);
    EXPECT_EQ(focused(), "none");
    EXPECT_TRUE(menu.calls.empty());
  }
}

}  // namespace
}  // namespace ct::test
