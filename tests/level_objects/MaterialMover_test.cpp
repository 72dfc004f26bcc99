// The scrolling texture: the offset follows game time, and it is the object's own renderer that
// scrolls.

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "level_objects/LevelObjectsFixture.h"
#include "level_objects/MaterialMover.h"

namespace ct::test {
namespace {

// Wide enough for float rounding, yet far below one frame of scrolling: at 0.5 a second, 1/60 s
// moves the offset by about 0.0083, so one frame too many or too few fails.
constexpr float kOffsetTolerance = 1e-4f;

TEST(MaterialMover, ScrollsWithGameTime) {
  struct Case {
    const char* name;
    float scrollSpeed;  // < 0: leave the default
    float seconds;
    float stoppedSeconds;  // then with time scale 0
    float offset;
  };
  // The offset is speed × running seconds and isn't wrapped into 0..1: 0.5 × 10 s stays 5.
  const Case cases[] = {
      {"the default speed after 10 s", -1, 10, 0, 5},
      {"1.5 a second after 2 s", 1.5f, 2, 0, 3},
      {"stands still while time is stopped", 0.5f, 2, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine engine;
    MeshRenderer* river = nullptr;
    LoadBuiltScene(engine, [&](Scene& s) {
      SceneObject& o = s.CreateObject("River");
      river = &o.AddComponent<MeshRenderer>();
      river->mesh = "plane";
      MaterialMover& mover = o.AddComponent<MaterialMover>();
      if (c.scrollSpeed >= 0) mover.scrollSpeed = c.scrollSpeed;
    });
    // Adding 0.5 before the cast rounds to the nearest frame: 2 s gives int(120.5) = 120.
    RunFrames(engine, int(c.seconds * 60 + 0.5f));
    // Harmless for rows without stopped time, which then run int(0.5) = 0 frames.
    engine.GetTime().SetTimeScale(0);
    RunFrames(engine, int(c.stoppedSeconds * 60 + 0.5f));
    const Vec2 offset = river->material.GetTextureOffset("_MainTex");
    EXPECT_NEAR(offset.x, 0, kOffsetTolerance);
    EXPECT_NEAR(offset.y, c.offset, kOffsetTolerance);
  }
}

TEST(MaterialMover, ScrollsItsOwnRendererWhateverTheSceneNamed) {
  Engine engine;
  MeshRenderer* river = nullptr;
  MeshRenderer* bank = nullptr;
  LoadBuiltScene(engine, [&](Scene& s) {
    SceneObject& b = s.CreateObject("Bank");
    bank = &b.AddComponent<MeshRenderer>();
    SceneObject& o = s.CreateObject("River");
    river = &o.AddComponent<MeshRenderer>();
    // Set during the build, so the mover's creation callbacks already find the bank here.
    o.AddComponent<MaterialMover>().rend = Handle<Renderer>(bank);
  });
  RunFrames(engine, 60);
  // 60 frames are 1 s at the default speed of 0.5.
  EXPECT_NEAR(river->material.GetTextureOffset("_MainTex").y, 0.5f, kOffsetTolerance);
  EXPECT_NEAR(bank->material.GetTextureOffset("_MainTex").y, 0, kOffsetTolerance);
}

}  // namespace
}  // namespace ct::test
