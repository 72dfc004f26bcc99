// Cubetown: reads the arguments and starts a window, a headless run or the asset check.

#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "engine/assets/CheckAssets.h"
#include "engine/assets/AssetPaths.h"
#include "engine/devtools/DevTools.h"
#include "engine/input/ScriptedInput.h"
#include "launch/WindowedRun.h"
#include "engine/scene/ComponentType.h"
#include "launch/CommandLine.h"
#include "launch/Game.h"
#include "launch/HeadlessRunner.h"

namespace {

/// The assets folder the arguments name, or the one the game finds by itself.
ct::Result<std::filesystem::path> AssetsDir(const ct::LaunchOptions& o) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  auto found = ct::FindAssetsDir();
  if (!found) return ct::Error{found.Message() + "; give one with --assets DIR"};
  return found;
}

int CheckAssets(const ct::LaunchOptions& o) {
  ct::RegisterAllComponents(ct::ComponentRegistry::Global());
  auto assets = AssetsDir(o);
  if (!assets) {
    std::fprintf(stderr, "cubetown: %s\n", assets.Message().c_str());
    return 1;
  }
  std::vector<std::string> errors;
  ct::Result<void> r = ct::CheckAllAssets(*assets, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!r) {
    std::fprintf(stderr, "%s\n", r.Message().c_str());
    return 1;
  }
  std::printf("assets: every scene and template loads\n");
  return 0;
}

int Headless(const ct::LaunchOptions& o) {
  auto game = ct::CreateGame({.assetsDir = o.assetsDir,
                              .headless = true,
                              .seed = o.headless.seed,
                              .prefsFile = o.prefsFile,
                              .adsSwitch = o.adsSwitch});
  if (!game) {
    std::fprintf(stderr, "cubetown: %s\n", game.Message().c_str());
    return 1;
  }
  auto report = ct::RunHeadless(**game, o.headless);
  if (!report) {
    std::fprintf(stderr, "cubetown: %s\n", report.Message().c_str());
    return 1;
  }
  // The report is written even when the save fails: it says what happened.
  const int ended = ct::EndGame(**game).Ok() ? 0 : 1;
  std::string text = report->dump(2) + "\n";
  if (o.headless.reportFile.empty()) {
    std::fputs(text.c_str(), stdout);
    return ended;
  }
  std::ofstream out(o.headless.reportFile, std::ios::binary);
  out << text;
  if (!out.flush()) {
    std::fprintf(stderr, "cubetown: could not write the report to %s\n",
                 o.headless.reportFile.string().c_str());
    return 1;
  }
  return ended;
}

int Windowed(const ct::LaunchOptions& o) {
  auto found = AssetsDir(o);
  if (!found) {
    std::fprintf(stderr, "cubetown: %s\n", found.Message().c_str());
    return 1;
  }
  const std::filesystem::path assets = *found;
  ct::WindowedRunOptions w;
  w.assetRoot = assets;
  w.scene = o.headless.scene;
  w.frames = o.headless.frames;
  w.screenshot = o.screenshot;
  w.inspector = o.inspector;
  w.untilScene = o.untilScene;
  w.window.width = o.windowWidth;
  w.window.height = o.windowHeight;
  w.touchControls = o.touchControls == "always"  ? ct::TouchControlsMode::Always
                    : o.touchControls == "never" ? ct::TouchControlsMode::Never
                                                 : ct::TouchControlsMode::Auto;
  // A scripted or captured run keeps a fixed frame so its pictures repeat; play is real time.
  if (!o.headless.inputFile.empty() || !o.screenshot.empty()) w.fixedFrameSeconds = o.headless.frameSeconds;
  bool saveFailed = false;
  w.onEnd = [&saveFailed](ct::Engine& engine) { saveFailed = !ct::EndGame(engine).Ok(); };
  w.onReady = [&](ct::Engine& engine) {
    return ct::InstallDevTools(engine, {.debugDraw = o.debugDraw, .watchAssets = o.watchAssets, .assetRoot = assets});
  };
  w.onEvent = ct::HandleDevToolsEvent;
  auto made = [&]() -> ct::Result<std::unique_ptr<ct::Engine>> {
    auto game = ct::CreateGame({.assetsDir = assets,
                                .headless = false,
                                .seed = o.headless.seed,
                                .prefsFile = o.prefsFile,
                                .adsSwitch = o.adsSwitch});
    if (!game) return game.GetError();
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
  return saveFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = ct::ParseCommandLine(args);
  if (!parsed) {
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
