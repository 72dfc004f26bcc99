// The real demo level, headless, for ten game minutes at a fixed 1/60 s frame, driven by the
// input script bench/data/level-run.json (the player runs left and right in half-second legs,
// jumping every 0.9 s, and stays alive throughout).
//
// Figures: level_logic_vs_physics[x] (wall time of the frames outside the simulation library's
// own stepping ÷ the time inside it) and headless_level_game_s_per_wall_s (game seconds played
// per wall-clock second). Loading the scene is not counted.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "engine/input/ScriptedInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "launch/Game.h"

namespace ct {
namespace {

constexpr int kFrames = 36000;
constexpr float kFrameSeconds = 1.0f / 60;

void DemoLevel(benchmark::State& state) {
  const std::filesystem::path source(CUBETOWN_SOURCE_DIR);
  double frameSeconds = 0, simulationSeconds = 0, gameSeconds = 0;
  for (auto _ : state) {
    auto game = CreateGame({.assetsDir = source / "assets", .headless = true, .seed = 7});
    if (!game) {
      state.SkipWithError(game.Message().c_str());
      return;
    }
    Engine& engine = **game;
    auto script = ScriptedInput::Load(source / "bench/data/level-run.json");
    if (!script) {
      state.SkipWithError(script.Message().c_str());
      return;
    }
    engine.GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(script.Value())));
    if (auto loaded = engine.LoadSceneNow("3D Demo Scene"); !loaded) {
      state.SkipWithError(loaded.Message().c_str());
      return;
    }
    const PhysicsWorld& physics = PhysicsWorld::Of(engine);
    const double simulatedBefore = physics.Counters().simulationSeconds;
    auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) engine.Frame(kFrameSeconds);
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    frameSeconds += wall;
    simulationSeconds += physics.Counters().simulationSeconds - simulatedBefore;
    gameSeconds += engine.GetTime().GameTime();
    state.SetIterationTime(wall);
  }
  state.counters["level_logic_vs_physics[x]"] = (frameSeconds - simulationSeconds) / simulationSeconds;
  state.counters["headless_level_game_s_per_wall_s[]"] = gameSeconds / frameSeconds;
}
BENCHMARK(DemoLevel)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
