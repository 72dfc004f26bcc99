// Cubetown: reads the arguments and starts a window, a headless run or the asset check.

#include <cstdio>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "bot/AutoPlayer.h"
#include "engine/assets/CheckAssets.h"
#include "engine/assets/AssetPaths.h"
#include "engine/input/RecordedInput.h"
#include "engine/devtools/DevTools.h"
#include "engine/input/ScriptedInput.h"
#include "launch/WindowedRun.h"
#include "engine/scene/ComponentType.h"
#include "engine/ui/UiSystem.h"
#include "launch/CommandLine.h"
#include "launch/Game.h"
#include "front_end/MainMenu.h"
#include "launch/HeadlessRunner.h"
#include "launch/Replay.h"

namespace {

/// The assets folder the arguments name, or the one the game finds by itself.
ct::Result<std::filesystem::path> AssetsDir(const ct::LaunchOptions& o) {
  // A folder given on the command line is returned as it stands, with no check that it exists;
  // only the search below can fail here.
  if (!o.assetsDir.empty()) return o.assetsDir;
  auto found = ct::FindAssetsDir();
  if (!found) return ct::Error{found.Message() + "; give one with --assets DIR"};
  return found;
}

// Makes no engine or window. Exit code 0 needs both an assets folder and a passing check; either
// failure gives 1.
int CheckAssets(const ct::LaunchOptions& o) {
  // No game is created on this path, so the component types are registered here, before the check
  // runs.
  ct::RegisterAllComponents(ct::ComponentRegistry::Global());
  auto assets = AssetsDir(o);
  if (!assets) {
    std::fprintf(stderr, "cubetown: %s\n", assets.Message().c_str());
    return 1;
  }
  std::vector<std::string> errors;
  ct::Result<void> r = ct::CheckAllAssets(*assets, errors);
  // Printed before the result is looked at, so the single problems come out ahead of the summary
  // message.
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!r) {
    std::fprintf(stderr, "%s\n", r.Message().c_str());
    return 1;
  }
  std::printf("assets: every scene and template loads\n");
  return 0;
}

// Writes a report to `file`, or to standard output when `file` is empty.
bool WriteReport(const nlohmann::json& report, const std::filesystem::path& file) {
  std::string text = report.dump(2) + "\n";
  if (file.empty()) {
    std::fputs(text.c_str(), stdout);
    return true;
  }
  std::ofstream out(file, std::ios::binary);
  out << text;
  // A failed open leaves the stream in a failed state and the write above does nothing, so this
  // one test covers opening, writing and flushing. Left to the destructor, a failed flush would go
  // unnoticed.
  if (!out.flush()) {
    std::fprintf(stderr, "cubetown: could not write the report to %s\n", file.string().c_str());
    return false;
  }
  return true;
}

// Reads --replay's file into `replay` (left empty without --replay); false, said on standard
// error, when the file cannot be used.
bool LoadReplayOption(const ct::LaunchOptions& o, std::optional<ct::Replay>& replay) {
  if (o.headless.replayFile.empty()) return true;
  auto loaded = ct::LoadReplay(o.headless.replayFile);
  if (!loaded) {
    std::fprintf(stderr, "cubetown: %s\n", loaded.Message().c_str());
    return false;
  }
  replay = std::move(loaded.Value());
  return true;
}

// A replay supplies its own seed, stored values and advert switch in place of the options, so the
// game starts from what was recorded. Without one, the options decide and no stored values are
// passed.
int Headless(const ct::LaunchOptions& o) {
  std::optional<ct::Replay> replay;
  if (!LoadReplayOption(o, replay)) return 1;
  auto game = ct::CreateGame({.assetsDir = o.assetsDir,
                              .headless = true,
                              .seed = replay ? replay->seed : o.headless.seed,
                              .prefsFile = o.prefsFile,
                              .storedValues = replay ? std::optional(replay->stored) : std::nullopt,
                              .adsSwitch = replay ? replay->ads : o.adsSwitch});
  if (!game) {
    std::fprintf(stderr, "cubetown: %s\n", game.Message().c_str());
    return 1;
  }
  auto report = replay ? ct::ReplayHeadless(**game, *replay, o.headless)
                       : ct::RunHeadless(**game, o.headless, o.adsSwitch);
  if (!report) {
    std::fprintf(stderr, "cubetown: %s\n", report.Message().c_str());
    return 1;
  }
  // The report is written even when the save fails: it says what happened.
  const int ended = ct::EndGame(**game).Ok() ? 0 : 1;
  // Either failure gives exit code 1: a report written after a failed save returns 1, and so does
  // a failed write after a good save.
  return WriteReport(*report, o.headless.reportFile) ? ended : 1;
}

// Fills in the window options and callbacks, then hands them to RunWindowed with a function that
// creates the game. The callbacks capture this function's locals by reference, so they must not be
// called after it returns. Failures inside them are kept in locals and turned into the exit code
// at the end.
int Windowed(const ct::LaunchOptions& o) {
  std::optional<ct::Replay> replay;
  if (!LoadReplayOption(o, replay)) return 1;
  // Seed and advert switch are settled once, so that the game and a new recording get the same
  // values; the report gets this seed too.
  const uint64_t seed = replay ? replay->seed : o.headless.seed;
  const std::string ads = replay ? replay->ads : o.adsSwitch;
  auto found = AssetsDir(o);
  if (!found) {
    std::fprintf(stderr, "cubetown: %s\n", found.Message().c_str());
    return 1;
  }
  const std::filesystem::path assets = *found;
  ct::WindowedRunOptions w;
  w.assetRoot = assets;
  w.scene = replay ? replay->scene : o.headless.scene;
  w.frames = o.headless.frames;
  w.screenshot = o.screenshot;
  w.inspector = o.inspector;
  w.untilScene = o.untilScene;
  w.window.width = o.windowWidth;
  w.window.height = o.windowHeight;
  // Any text other than "always" or "never" means Auto.
  w.touchControls = o.touchControls == "always"  ? ct::TouchControlsMode::Always
                    : o.touchControls == "never" ? ct::TouchControlsMode::Never
                                                 : ct::TouchControlsMode::Auto;
  // A scripted or captured run keeps a fixed frame so its pictures repeat; play is real time.
  if (!o.headless.inputFile.empty() || !o.screenshot.empty()) w.fixedFrameSeconds = o.headless.frameSeconds;
  // Each recorded duration is queued in order, one per frame: frames of 0.016, 0.016 and 0.033
  // seconds give exactly those three steps. Live devices are off so that they cannot mix with the
  // recorded input.
  if (replay) {
    w.deviceInput = false;
    for (const ct::ReplayFrame& frame : replay->frames) w.frameTimes.push_back(frame.seconds);
  }

  // What --record and --report need: the replay's start, its frames, the log from the scene on.
  std::optional<ct::Replay> record;
  std::unique_ptr<ct::LogCapture> log;
  std::optional<nlohmann::json> report;
  // Holds a failure to write the recording or build the report. EndGame's failure is kept apart in
  // saveFailed, because it must not stop the report from being written.
  ct::Result<void> saved = ct::Success();
  bool saveFailed = false;
  // The bot, while it plays; the inspector shows what it is doing.
  ct::AutoPlayer* bot = nullptr;
  // The bot line appears in the inspector only if the game was created first, since that is what
  // sets bot.
  w.onReady = [&](ct::Engine& engine) {
    if (ct::UiSystem* ui = ct::UiSystem::Of(engine); ui && bot) {
      ui->AddInspectorStat("bot", [bot] { return bot->Doing(); });
    }
    ct::MainMenu::currentLvl = replay ? replay->level : o.headless.level;
    std::string scene = w.scene;
    // Only the recording uses this fallback: w.scene stays empty, while the replay file names the
    // first scene of the build list.
    if (scene.empty() && engine.Catalog() && !engine.Catalog()->BuildList().empty()) {
      scene = engine.Catalog()->BuildList().front();
    }
    if (!o.headless.recordFile.empty()) record = ct::StartReplay(engine, scene, seed, ads, o.headless.bot);
    log = std::make_unique<ct::LogCapture>();
    return ct::InstallDevTools(engine, {.debugDraw = o.debugDraw, .watchAssets = o.watchAssets, .assetRoot = assets});
  };
  w.onEvent = ct::HandleDevToolsEvent;
  if (!o.headless.recordFile.empty()) {
    // Dereferences record unchecked, relying on onReady having filled it under the same --record
    // condition.
    w.afterFrame = [&](ct::Engine& engine, float seconds) { record->frames.push_back(ct::RecordFrame(engine, seconds)); };
  }
  // The order matters: the report reads both the engine and the captured log, so it is built
  // before the capture is released and the game ended.
  w.onEnd = [&](ct::Engine& engine) {
    if (record) saved = ct::SaveReplay(*record, o.headless.recordFile);
    if (!o.headless.reportFile.empty()) {
      auto r = ct::RunReport(engine, o.headless, seed, *log);
      if (r) report = std::move(r.Value());
      else saved = r.GetError();
    }
    log.reset();
    saveFailed = !ct::EndGame(engine).Ok();
  };
  // Creates the game and adds its input sources. Any error returned here gives up the new game
  // with it.
  auto made = [&]() -> ct::Result<std::unique_ptr<ct::Engine>> {
    auto game = ct::CreateGame({.assetsDir = assets,
                                .headless = false,
                                .seed = seed,
                                .prefsFile = o.prefsFile,
                                .storedValues = replay ? std::optional(replay->stored) : std::nullopt,
                                .bot = o.headless.bot || (replay && replay->bot),
                                .adsSwitch = ads});
    if (!game) return game.GetError();
    // The input system owns the bot; this pointer only borrows it and must not be used once the
    // source is gone.
    if (o.headless.bot) bot = &(*game)->GetInput().AddSource(std::make_unique<ct::AutoPlayer>(**game));
    if (replay) {
      std::vector<ct::InputSample> input;
      for (const ct::ReplayFrame& frame : replay->frames) input.push_back(frame.input);
      (*game)->GetInput().AddSource(std::make_unique<ct::RecordedInput>(std::move(input)));
      // With steering off the bot returns empty samples, so the recorded input alone moves the
      // player. It still has to run, because it presses the continue button by calling Click
      // directly, which no recorded sample contains.
      if (replay->bot) {
        (*game)->GetInput().AddSource(std::make_unique<ct::AutoPlayer>(**game, ct::AutoPlayer::Steering::Off));
      }
    }
    if (!o.headless.inputFile.empty()) {
      auto script = ct::ScriptedInput::Load(o.headless.inputFile);
      if (!script) return script.GetError();
      (*game)->GetInput().AddSource(std::make_unique<ct::ScriptedInput>(std::move(script.Value())));
    }
    return game;
  };
  if (auto r = ct::RunWindowed(w, made); !r) {
    std::fprintf(stderr, "cubetown: %s\n", r.Message().c_str());
    return 1;
  }
  if (!saved) {
    std::fprintf(stderr, "cubetown: %s\n", saved.Message().c_str());
    return 1;
  }
  // Written before saveFailed is looked at, so a failed EndGame still leaves a report behind.
  if (report && !WriteReport(*report, o.headless.reportFile)) return 1;
  return saveFailed ? 1 : 0;
}

}  // namespace

// Exit codes are 2 for arguments that cannot be parsed, 1 for a run that failed and 0 for success.
int main(int argc, char** argv) {
  // Skips the program name. The views point into argv, which lasts as long as the program.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = ct::ParseCommandLine(args);
  if (!parsed) {
    // Only the pointer is passed on, so the usage text must end in a null character.
    std::fprintf(stderr, "cubetown: %s\n%s", parsed.Message().c_str(), ct::UsageText().data());
    return 2;
  }
  switch (parsed->mode) {
    case ct::LaunchMode::Help:
      std::fputs(ct::UsageText().data(), stdout);
      return 0;
    case ct::LaunchMode::CheckAssets:
      return CheckAssets(*parsed);
    case ct::LaunchMode::Headless:
      return Headless(*parsed);
    case ct::LaunchMode::Window:
      break;
  }
  return Windowed(*parsed);
}
