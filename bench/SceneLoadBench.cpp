// Load time of a 2,000-object scene file: parsing, checking and building, not yet live.

#include <benchmark/benchmark.h>

#include "engine/assets/Assets.h"
#include "launch/Game.h"

namespace ct {
namespace {

void SceneLoad2000(benchmark::State& state) {
  RegisterAllComponents(ComponentRegistry::Global());
  GeneratedSceneSettings settings;
  settings.objectCount = 2000;
  // A renderer-less town block: a static box collider and a tuned body on every object.
  settings.components = {Json{{"BoxCollider", {{"size", {1, 2, 1}}}}},
                         Json{{"RigidBody", {{"mass", 3}, {"isKinematic", true}}}}};
  const std::string text = GenerateSceneText(settings);
  AssetLibrary library(std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets");
  Engine engine;
  for (auto _ : state) {
    auto loaded = library.LoadSceneText(engine, text, "scenes/Generated.json", "Generated", 0);
    if (!loaded) state.SkipWithError(loaded.Message().c_str());
    benchmark::DoNotOptimize(loaded);
  }
  state.counters["scene_load_2000_objects[ms]"] =
      benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SceneLoad2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
