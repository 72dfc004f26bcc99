#pragma once
// Small scenes for the level objects' tests: a scene built in code and loaded the way a scene
// file is (every object first, then every creation callback), and an engine that records what
// it played.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "support/EngineFixture.h"
#include "support/PhysicsFixture.h"

namespace ct::test {

/// Builds a scene with `build` and makes it current, as loading a scene file does.
inline void LoadBuiltScene(Engine& engine, std::function<void(Scene&)> build) {
  auto catalog = std::make_unique<CodeSceneCatalog>();
  catalog->Add("Fixture", [build](Scene& s) -> Result<void> {
    build(s);
    return Success();
  });
  engine.SetCatalog(std::move(catalog));
  Result<void> loaded = engine.LoadSceneNow("Fixture");
  ASSERT_TRUE(loaded.Ok()) << loaded.Message();
}

/// Adds the silent, recording sound system, reading clips from the game's assets folder.
inline AudioSystem& AddRecordingAudio(Engine& engine) {
  return engine.AddSystem(std::make_unique<AudioSystem>(
      engine, AudioSettings{.assetRoot = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets",
                            .output = SoundOutput::Silent}));
}

}  // namespace ct::test
