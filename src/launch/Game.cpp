#include "launch/Game.h"

#include <fmt/format.h>

#include "engine/animation/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"

namespace ct {

void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterAudioComponents(registry);
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterUiComponents(registry);
}

Result<std::unique_ptr<Engine>> CreateGame(const GameOptions& options) {
  RegisterAllComponents(ComponentRegistry::Global());
  std::filesystem::path assets = options.assetsDir.empty() ? DefaultAssetsDir() : options.assetsDir;
  if (assets.empty()) {
    return Error{"no assets folder found beside the game; give one with --assets DIR"};
  }
  auto catalog = FileSceneCatalog::Open(assets);
  if (!catalog) return catalog.GetError();

  auto engine = std::make_unique<Engine>(EngineSettings{.seed = options.seed});
  engine->SetCatalog(std::move(catalog.Value()));
  PhysicsWorld::Of(*engine);
  engine->AddSystem(std::make_unique<AudioSystem>(
      *engine, AudioSettings{.assetRoot = assets,
                             .output = options.headless ? SoundOutput::Silent : SoundOutput::Speakers}));
  return engine;
}

}  // namespace ct
