// Load time of a scene file nested as deep as a file may nest (each object inside the one
// before), against a flat one of as many objects: loading must cost the same per object.

#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/assets/Assets.h"
#include "engine/core/JsonParse.h"
#include "launch/Game.h"

namespace ct {
namespace {

// Each object level takes two levels of nesting (the object and its children list), under
// the file's own object and objects list.
constexpr int kDeepest = int(kJsonMaxDepth - 2) / 2;

std::string DeepScene() {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < kDeepest; ++i) {
    text += R"({"name": "Level)" + std::to_string(i) + R"(", "position": [0, 1, 0], "children": [)";
  }
  for (int i = 0; i < kDeepest; ++i) text += "]}";
  return text + "]}";
}

std::string FlatScene() {
  std::string text = R"({"objects": [)";
  for (int i = 0; i < kDeepest; ++i) {
    if (i > 0) text += ",";
    text += R"({"name": "Level)" + std::to_string(i) + R"(", "position": [0, 1, 0]})";
  }
  return text + "]}";
}

double LoadMilliseconds(const std::string& text) {
  AssetLibrary library(std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets");
  Engine engine;
  const auto start = std::chrono::steady_clock::now();
  constexpr int kRounds = 200;
  for (int i = 0; i < kRounds; ++i) {
    auto loaded = library.LoadSceneText(engine, text, "scenes/Deep.json", "Deep", 0);
    benchmark::DoNotOptimize(loaded);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
             .count() /
         kRounds;
}

void SceneLoadDeep(benchmark::State& state) {
  RegisterAllComponents(ComponentRegistry::Global());
  const std::string deep = DeepScene();
  const std::string flat = FlatScene();
  double deepMs = 0, flatMs = 0;
  for (auto _ : state) {
    deepMs = LoadMilliseconds(deep);
    flatMs = LoadMilliseconds(flat);
  }
  state.counters["scene_load_deepest_ms[ms]"] = deepMs;
  state.counters["scene_load_deepest_vs_flat[x]"] = deepMs / flatMs;
}
BENCHMARK(SceneLoadDeep)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace ct
