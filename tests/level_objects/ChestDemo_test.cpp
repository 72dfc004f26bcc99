// The demo chest: "open" and "close" two seconds apart for ever, in game time, and the lid of
// the shipped chest following them.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "level_objects/ChestDemo.h"
#include "level_objects/LevelObjectsFixture.h"

namespace ct::test {
namespace {

/// Notes, after all frame updates and due routines, which triggers the chest set and in which
/// frame, and clears them for the next frame.
class TriggerLog : public Component {
 public:
  static void Describe(ComponentTypeBuilder<TriggerLog>& t) { t.Name("TriggerLog"); }
  Animator* animator = nullptr;
  std::vector<std::string> seen;
  void OnLateFrame() override {
    for (const char* name : {"open", "close"}) {
      if (!animator->IsTriggerSet(name)) continue;
      seen.push_back(fmt::format("{} {}", GetEngine().GetTime().FrameCount(), name));
      animator->ResetTrigger(name);
    }
  }
};

TEST(ChestDemo, OpensAndClosesTwoSecondsApart) {
  // 120 frames of 1/60 s make the 2 s; frame 0 is the chest's creation, before any frame.
  struct Case {
    const char* name;
    int stopFrom, stopTo;  // frames with the time scale at 0
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"running", 0, 0, {"0 open", "120 close", "240 open", "360 close"}},
      {"held while time stands still", 61, 240, {"0 open", "300 close", "420 open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    TriggerLog* log = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      SceneObject& chest = s.CreateObject("Chest");
      Animator& animator = chest.AddComponent<Animator>();
      chest.AddComponent<ChestDemo>();
      log = &s.CreateObject("Log").AddComponent<TriggerLog>();
      log->animator = &animator;
    });
    log->OnLateFrame();
    for (int f = 1; f <= 450; ++f) {
      engine.GetTime().SetTimeScale(f >= c.stopFrom && f <= c.stopTo ? 0 : 1);
      engine.Frame(kFrame);
    }
    EXPECT_EQ(log->seen, c.expected);
  }
}

TEST(ChestDemo, WithoutAnAnimatorItShowsNothingAndKeepsGoing) {
  Engine engine;
  ChestDemo* chest = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) { chest = &s.CreateObject("Chest").AddComponent<ChestDemo>(); });
  RunFrames(engine, 5 * 60);
  EXPECT_FALSE(chest->chestAnim);
  EXPECT_FALSE(chest->IsDestroyed());
}

}  // namespace
}  // namespace ct::test
