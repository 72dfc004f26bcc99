/*
 * Builds an engine from the launch options and looks after its state at the end of a run.
 * CreateGame first does the work that can fail (assets folder, scene catalog, advert switch) and
 * then adds the systems to a new engine, so an error returns before an engine exists. Settings
 * files that fail to load are logged and the game goes on. EndGame writes stored progress for a
 * persistent store, and ResetProcessWideValues clears the statics that outlive an engine.
 */
#include "launch/Game.h"

#include <fmt/format.h>

#include "ads/AdSetting.h"
#include "ads/AdsManager.h"
#include "ads/AdsSystem.h"
#include "bot/Bot.h"
#include "combat/Combat.h"
#include "combat/Health.h"
#include "engine/animation/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Render.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferencesStore.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SystemShell.h"
#include "engine/ui/Ui.h"
#include "front_end/FrontEnd.h"
#include "front_end/MainMenu.h"
#include "level_flow/GUIManager.h"
#include "level_flow/LevelFlow.h"
#include "level_flow/StoredProgress.h"
#include "player/Player.h"
#include "level_objects/LevelObjects.h"

namespace ct {

// A module whose registration is not called here has component types that scene files cannot name.
void RegisterAllComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterAudioComponents(registry);
  RegisterRenderComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterUiComponents(registry);
  RegisterPlayerComponents(registry);
  RegisterCombatComponents(registry);
  RegisterLevelObjectComponents(registry);
  RegisterFrontEndComponents(registry);
  RegisterLevelFlowComponents(registry);
  RegisterBotComponents(registry);
}

namespace {

PreferencesStore OpenPreferences(const GameOptions& options) {
  if (options.storedValues || (options.headless && options.prefsFile.empty())) {
    // A headless run starts as a fresh install, a replay from the values it recorded; neither
    // leaves anything behind.
    return PreferencesStore::InMemory();
  }
  // Reached by a window run without recorded values, and by a headless run that names its own
  // preferences file.
  return PreferencesStore::Open(PreferencesPath(options.prefsFile.string()));
}

}  // namespace

Result<std::unique_ptr<Engine>> CreateGame(const GameOptions& options) {
  RegisterAllComponents(ComponentRegistry::Global());
  std::filesystem::path assets = options.assetsDir;
  if (assets.empty()) {
    auto found = FindAssetsDir();
    if (!found) return Error{found.Message() + "; give one with --assets DIR"};
    assets = *found;
  }
  auto catalog = FileSceneCatalog::Open(assets);
  if (!catalog) return catalog.GetError();

  // In a window a person presses the advert buttons; headless or for the bot, the viewer is
  // acted out.
  SimulatedAdSettings ads{.viewer = options.headless || options.bot ? AdViewer::WatchToEnd : AdViewer::Player};
  // The viewer chosen above goes in as the starting value, so it holds unless the switch replaces
  // it.
  if (!options.adsSwitch.empty()) {
    auto parsed = ParseAdsSwitch(options.adsSwitch, ads);
    if (!parsed) return parsed.GetError();
    ads = *parsed;
  }
  if (auto r = LoadAdSettings(assets / "settings/ads.json"); !r) Log::Error(r.Message());

  // No step below returns an error, so from here on the caller gets an engine.
  auto engine = std::make_unique<Engine>(EngineSettings{.seed = options.seed});
  engine->SetCatalog(std::move(catalog.Value()));
  PhysicsWorld::Of(*engine);
  engine->AddSystem(std::make_unique<AudioSystem>(
      *engine, AudioSettings{.assetRoot = assets,
                             .output = options.headless ? SoundOutput::Silent : SoundOutput::Speakers}));
  StoredProgress& progress = engine->AddSystem(std::make_unique<StoredProgress>(OpenPreferences(options)));
  // Recorded values imply the in-memory store from OpenPreferences, so setting them cannot
  // overwrite the player's preferences file.
  if (options.storedValues) progress.SetValues(*options.storedValues);
  // Headless runs only note the links and the clipboard; a window hands them to the desktop.
  engine->AddSystem(std::make_unique<SystemShell>(options.headless ? SystemShellMode::Recording
                                                                   : SystemShellMode::Desktop));
  auto frontEnd = FrontEndSettings::Load(assets / "settings/front_end.json");
  if (!frontEnd) Log::Error(frontEnd.Message());
  // Without a readable settings file the system is still added, holding default-constructed
  // settings.
  engine->AddSystem(std::make_unique<FrontEndSettings>(frontEnd ? std::move(*frontEnd) : FrontEndSettings{}));
  engine->AddSystem(std::make_unique<AdsSystem>(*engine, std::make_unique<SimulatedAdNetwork>(ads)));
  return engine;
}

// These statics belong to the process, not to an engine, so a second run would otherwise start
// with the first one's values. A new static that play changes needs its reset here too.
void ResetProcessWideValues() {
  AdsManager::DestroyDefaultManager();
  AdSetting::RestoreDefaults();
  AdsManager::adSeen = AdsManager::adNotSeen = false;
  Health::isDeath = false;
  MainMenu::currentLvl = 1;
  MainMenu::isNext = false;
  GUIManager::moveJoy = GUIManager::onFloor = GUIManager::isCheck = GUIManager::tutComplete = false;
}

Result<void> EndGame(Engine& engine) {
  StoredProgress* progress = StoredProgress::Of(engine);
  // An in-memory store, as in a replay or a plain headless run, has nothing to save, and that
  // counts as success.
  if (!progress || !progress->Store().Persistent()) return Success();
  Result<void> saved = progress->Flush();
  if (!saved) Log::Error(saved.Message());
  return saved;
}

}  // namespace ct
