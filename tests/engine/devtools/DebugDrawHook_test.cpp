// The debug overlay's component hook and its switch, headless: only components that are
// started, enabled and active add shapes, none are asked while the overlay is off, and F2
// switches it.

#include <gtest/gtest.h>

#include "engine/devtools/DevTools.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Engine.h"
#include "support/EngineFixture.h"

namespace ct::test {
namespace {

/// Draws one line up from its object and counts the calls.
class Marker final : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Marker>& t) { t.Name("Marker"); }
  int calls = 0;
  void OnDebugDraw(DebugDraw& draw) override {
    ++calls;
    draw.Ray(GetTransform().Position(), kWorldUp, 1, kDebugCyan);
  }
};

struct OverlayScene {
  Engine engine;
  RenderSystem* render = &engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderSettings{}));
  Marker& Add(const std::string& name, Vec3 at) {
    SceneObject& o = engine.CurrentScene().CreateObject(name);
    o.transform.SetPosition(at);
    return o.AddComponent<Marker>();
  }
};

TEST(DebugDrawHook, OnlyRunningComponentsDrawAndOnlyWhileTheOverlayIsOn) {
  OverlayScene s;
  Marker& shown = s.Add("Shown", {1, 0, 0});
  Marker& disabled = s.Add("Disabled", {2, 0, 0});
  Marker& asleep = s.Add("Asleep", {3, 0, 0});
  disabled.enabled = false;
  asleep.Object().SetActive(false);
  RunFrames(s.engine, 3);
  EXPECT_EQ(shown.calls, 0);
  EXPECT_EQ(s.render->Counters().debugLines, 0);

  s.render->SetDebugDrawOn(true);
  RunFrames(s.engine, 3);
  EXPECT_EQ(shown.calls, 3);
  EXPECT_EQ(disabled.calls, 0);
  EXPECT_EQ(asleep.calls, 0);
  ASSERT_EQ(s.render->DebugShapes().LineCount(), 1u) << "each frame starts a fresh overlay";
  EXPECT_EQ(s.render->DebugShapes().Vertices()[0].position, Vec3(1, 0, 0));
  EXPECT_EQ(s.render->Counters().debugLines, 1);

  // A pass adds its shapes after the components'.
  s.render->AddDebugDrawPass([](const Scene&, DebugDraw& draw) { draw.Line({0, 0, 0}, {0, 0, 5}, kDebugMiss); });
  s.engine.Frame(kFrame);
  ASSERT_EQ(s.render->DebugShapes().LineCount(), 2u);
  EXPECT_EQ(s.render->DebugShapes().Vertices()[2].color, kDebugMiss);
}

TEST(DebugDrawHook, F2SwitchesTheOverlay) {
  OverlayScene s;
  struct Case {
    const char* name;
    KeyEvent key;
    bool kept, onAfter;
  };
  const Case cases[] = {
      {"F2 pressed", {Key::F2, true, false}, true, true},
      {"F2 held down repeats nothing", {Key::F2, true, true}, true, true},
      {"F2 let go", {Key::F2, false, false}, true, true},
      {"another key", {Key::F1, true, false}, false, true},
      {"F2 pressed again", {Key::F2, true, false}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HandleDevToolsEvent(s.engine, c.key), c.kept);
    EXPECT_EQ(s.render->DebugDrawOn(), c.onAfter);
  }
}

}  // namespace
}  // namespace ct::test
