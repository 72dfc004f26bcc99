#pragma once
// Small scenes for the level objects' tests: a scene built in code and loaded the way a scene
// file is (every object first, then every creation callback), an engine that records what it
// played, and the shipped game with one of its scenes loaded.

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "launch/Game.h"
#include "level_flow/StoredProgress.h"
#include "support/EngineFixture.h"
#include "support/PhysicsFixture.h"
#include "support/GameAssets.h"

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
      engine, AudioSettings{.assetRoot = GameAssetsDir(),
                            .output = SoundOutput::Silent}));
}

/// The shipped game, headless, with `scene` loaded and `events` as its input.
inline std::unique_ptr<Engine> ShippedScene(std::string_view scene, std::vector<ScriptEvent> events = {}) {
  auto game = CreateGame({.assetsDir = GameAssetsDir(), .headless = true});
  EXPECT_TRUE(game.Ok()) << game.Message();
  if (!game) return nullptr;
  std::unique_ptr<Engine> engine = std::move(game.Value());
  // The level itself, as every run after the first-run tutorial sees it.
  StoredProgress::Of(*engine)->CompleteTutorial();
  engine->GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(events)));
  Result<void> loaded = engine->LoadSceneNow(scene);
  EXPECT_TRUE(loaded.Ok()) << loaded.Message();
  return engine;
}

}  // namespace ct::test
