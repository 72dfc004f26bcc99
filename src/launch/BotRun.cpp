#include "launch/BotRun.h"

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "bot/AutoPlayer.h"
#include "front_end/MainMenu.h"
#include "launch/Game.h"
#include "level_flow/GUIManager.h"

namespace ct {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
}  // namespace

BotRunResult RunBot(const BotRunOptions& options) {
  BotRunResult result;
  ResetProcessWideValues();
  // A player who has done the tutorial: the level counts its checkpoints.
  auto game = CreateGame({.assetsDir = options.assetsDir,
                          .headless = true,
                          .seed = options.seed,
                          .storedValues = StoredValues{{std::string(kFirstTimeKey), "false"}}});
  if (!game) {
    result.error = game.Message();
    return result;
  }
  Engine& engine = **game;
  engine.GetInput().AddSource(std::make_unique<AutoPlayer>(engine));
  // The splash screen makes the advert manager, which starts loading the adverts.
  AdsManager::defaultManager();
  MainMenu::currentLvl = options.level;
  LogCapture log;
  if (auto r = engine.LoadSceneNow(kLevelSceneName); !r) {
    result.error = r.Message();
    return result;
  }
  GUIManager* gui = engine.CurrentScene().FindComponent<GUIManager>();
  if (!gui) {
    result.error = "the level scene has no GUIManager";
    return result;
  }
  result.spawnPoints = int(gui->spawnPoint.size());
  if (options.spawnPoint < 0 || options.spawnPoint >= result.spawnPoints) {
    result.error = fmt::format("the level has no spawn point {} (it has {})", options.spawnPoint, result.spawnPoints);
    return result;
  }
  // The controller draws the start from its spawn points: leave it only the chosen one.
  gui->spawnPoint = {gui->spawnPoint[std::size_t(options.spawnPoint)]};

  const long maxFrames = long(options.limitSeconds / kFrameSeconds);
  for (long f = 0; f < maxFrames && engine.GetTime().GameTime() < options.limitSeconds; ++f) {
    engine.Frame(kFrameSeconds);
    if (options.afterFrame) options.afterFrame(engine);
    // The controller may have gone with a scene load; the run ends there.
    gui = engine.CurrentScene().FindComponent<GUIManager>();
    if (!gui) break;
    if (SceneObject* panel = gui->lvlClearObj.Get(); panel && panel->ActiveInScene()) {
      result.cleared = true;
      break;
    }
  }
  result.gameSeconds = engine.GetTime().GameTime();
  if (gui) {
    result.gems = gui->coinsCollected;
    result.checkpoints = gui->chkPcleared;
  }
  result.log = log.Lines();
  return result;
}

std::string LogText(const std::vector<LogLine>& lines) {
  std::string text;
  for (const LogLine& l : lines) text += fmt::format("[{}] {}\n", LogLevelName(l.level), l.text);
  return text;
}

}  // namespace ct
