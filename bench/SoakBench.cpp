// The level played for ten game minutes, headless, by a player who stays alive (jumping on the
// spot and turning the camera): how much the process's resident memory grows after the first
// ten seconds. A steady game stays near zero; a leak or a growing list shows as megabytes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/ScriptedInput.h"
#include "launch/Game.h"

namespace ct {
namespace {

constexpr float kFrameSeconds = 1.0f / 60;
constexpr int kWarmUpFrames = 10 * 60;
constexpr int kSoakFrames = 10 * 60 * 60;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A jump every 1.5 s and the camera swinging one way and back every 8 s, for the whole run.
std::string SurvivingInput() {
  std::string events;
  for (int i = 0; i * 0.5 < kSoakFrames * kFrameSeconds; ++i) {
    const double t = i * 0.5;
    if (!events.empty()) events += ",";
    if (i % 3 == 0) {
      events += R"({"time": )" + std::to_string(t) + R"(, "tap": "Jump"})";
    } else {
      const double swing = (i / 8) % 2 == 0 ? 0.6 : -0.6;
      events += R"({"time": )" + std::to_string(t) + R"(, "axis": "CamHorizontal", "value": )" +
                std::to_string(swing) + "}";
    }
  }
  return R"({"events": [)" + events + "]}";
}

void SoakLevel(benchmark::State& state) {
  for (auto _ : state) {
    auto game = CreateGame({.assetsDir = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets",
                            .headless = true});
    if (!game) {
      state.SkipWithError(game.Message().c_str());
      return;
    }
    Engine& engine = **game;
    auto script = ScriptedInput::Parse(SurvivingInput(), "soak input");
    if (!script) {
      state.SkipWithError(script.Message().c_str());
      return;
    }
    engine.GetInput().AddSource(std::make_unique<ScriptedInput>(std::move(script.Value())));
    LogCapture log;
    if (auto r = engine.LoadSceneNow("3D Demo Scene"); !r) {
      state.SkipWithError(r.Message().c_str());
      return;
    }
    double before = 0;
    for (int frame = 0; frame < kSoakFrames; ++frame) {
      if (frame == kWarmUpFrames) before = ResidentMegabytes();
      engine.Frame(kFrameSeconds);
    }
    const double after = ResidentMegabytes();
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    for (const std::string& e : errors) std::fprintf(stderr, "soak error: %s\n", e.c_str());
    state.counters["soak_rss_growth_mb[MB]"] = after - before;
    state.counters["soak_error_lines[]"] = double(errors.size());
  }
}
BENCHMARK(SoakLevel)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace ct
