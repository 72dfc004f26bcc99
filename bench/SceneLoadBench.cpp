// Load time of a 2,000-object scene file, made live: parsing, checking and building, then the
// creation callbacks, registration with the physics world and the renderers' meshes found by
// the (headless) render system. Dropping the scene afterwards is not counted.

#include <benchmark/benchmark.h>

#include "engine/assets/Assets.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Render.h"
#include "launch/Game.h"

namespace ct {
namespace {

void SceneLoad2000(benchmark::State& state) {
  RegisterAllComponents(ComponentRegistry::Global());
  GeneratedSceneSettings settings;
  settings.objectCount = 2000;
  // A town block: a static box collider, a tuned body and a renderer on every object.
  settings.components = {Json{{"BoxCollider", {{"size", {1, 2, 1}}}}},
                         Json{{"RigidBody", {{"mass", 3}, {"isKinematic", true}}}},
                         Json{{"MeshRenderer", {{"mesh", "box"}}}}};
  const std::string text = GenerateSceneText(settings);
  const std::filesystem::path assets = std::filesystem::path(CUBETOWN_SOURCE_DIR) / "assets";
  AssetLibrary library(assets);
  Engine engine;
  PhysicsWorld::Of(engine);
  engine.AddSystem(std::make_unique<RenderSystem>(engine, RenderSettings{.assetRoot = assets}));
  for (auto _ : state) {
    auto loaded = library.LoadSceneText(engine, text, "scenes/Generated.json", "Generated", 0);
    if (!loaded) {
      state.SkipWithError(loaded.Message().c_str());
      break;
    }
    engine.ReplaceScene(std::move(loaded->scene));
    state.PauseTiming();
    engine.ReplaceScene(std::make_unique<Scene>(engine, "Empty"));
    state.ResumeTiming();
  }
  state.counters["scene_load_2000_objects[ms]"] =
      benchmark::Counter(1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(SceneLoad2000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ct
