// Frame time and draw calls of a town of 1,000 objects at 1280×720, drawn by the GLES 3
// renderer into an SDL offscreen window (Mesa's software rasteriser here): meshes of every
// built-in shape, textures, transparent water, 3D text, sun shadows, fog, a sky gradient and a
// UI canvas on top.
//
// Counters: render_frame_ms (wall time of one frame, averaged: simulation, drawing, UI, GPU
// finished), render_draw_calls (GL draw calls of the last frame, every pass and the UI's), and
// render_vs_naive: that frame time over the frame time of the same town drawn the plain way in
// the same run (one draw call per renderer, full detail, nothing left out as unseen).
// CUBETOWN_BENCH_SCREENSHOT=<file.png> also writes the picture of the last frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/Random.h"
#include "BenchWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Ui.h"

namespace ct {
namespace {

constexpr int kObjects = 1000;

/// Lays out the town: a ground, streets of blocks, trees, gems on poles, ramps, a pond,
/// labels; exactly kObjects scene objects with renderers.
void BuildTown(Scene& scene) {
  Random random(7);
  int made = 0;
  auto mesh = [&](const char* name, const char* shape, Vec3 position, Vec3 scale, Color color) -> MeshRenderer& {
    SceneObject& o = scene.CreateObject(name);
    o.transform.SetPosition(position);
    o.transform.SetLocalScale(scale);
    o.transform.SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
    MeshRenderer& r = o.AddComponent<MeshRenderer>();
    r.mesh = shape;
    r.material.color = color;
    ++made;
    return r;
  };
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform.SetPosition({0, 16, -24});
  camera.transform.SetEulerAngles({22, 0, 0});
  camera.AddComponent<Camera>().backgroundColor = {0.38f, 0.62f, 0.93f, 1};
  SceneObject& sun = scene.CreateObject("Sun");
  sun.transform.SetEulerAngles({50, -35, 0});
  sun.AddComponent<Light>();
  Environment& env = scene.CreateObject("Environment").AddComponent<Environment>();
  env.fog = true;
  env.fogStart = 60;
  env.fogEnd = 220;
  env.skyGradient = true;

  MeshRenderer& ground = mesh("Ground", "plane", {0, 0, 40}, {30, 1, 30}, {0.45f, 0.7f, 0.35f, 1});
  ground.castShadows = false;
  ground.Object().transform.SetEulerAngles({0, 0, 0});
  const Color palette[] = {{0.9f, 0.55f, 0.35f, 1}, {0.95f, 0.85f, 0.5f, 1}, {0.6f, 0.7f, 0.9f, 1},
                           {0.85f, 0.4f, 0.45f, 1}, {0.8f, 0.8f, 0.8f, 1}};
  // Blocks along a grid of streets.
  for (int gx = -12; gx <= 12 && made < 700; ++gx) {
    for (int gz = 0; gz < 30 && made < 700; ++gz) {
      if (gx % 4 == 0 || gz % 5 == 0) continue;
      float h = random.Range(1.0f, 6.0f);
      mesh("Block", "box", {gx * 5.0f, h * 0.5f, gz * 5.0f}, {3.5f, h, 3.5f}, palette[random.Range(0, 5)]);
    }
  }
  while (made < 850) {
    Vec3 p{random.Range(-60.0f, 60.0f), 0, random.Range(0.0f, 150.0f)};
    mesh("Trunk", "cylinder", p + Vec3(0, 0.8f, 0), {0.4f, 0.8f, 0.4f}, {0.45f, 0.3f, 0.2f, 1});
    mesh("Crown", "sphere", p + Vec3(0, 2.4f, 0), {2, 2, 2}, {0.2f, 0.55f, 0.25f, 1});
  }
  while (made < 930) {
    Vec3 p{random.Range(-50.0f, 50.0f), 1.2f, random.Range(0.0f, 120.0f)};
    mesh("Gem", "gem", p, {0.8f, 0.8f, 0.8f}, {0.3f, 0.9f, 1, 1}).material.unlit = true;
  }
  while (made < 960) {
    Vec3 p{random.Range(-50.0f, 50.0f), 0.5f, random.Range(0.0f, 120.0f)};
    mesh("Ramp", "ramp", p, {3, 1, 4}, {0.7f, 0.7f, 0.75f, 1});
  }
  while (made < 990) {
    Vec3 p{random.Range(-40.0f, 40.0f), 0.9f, random.Range(0.0f, 100.0f)};
    mesh("Enemy", "capsule", p, {0.9f, 0.9f, 0.9f}, {0.75f, 0.2f, 0.6f, 1});
  }
  while (made < kObjects - 2) {
    MeshRenderer& water = mesh("Water", "box", {random.Range(-30.0f, 30.0f), 0.2f, random.Range(5.0f, 60.0f)},
                               {6, 0.4f, 6}, {0.2f, 0.45f, 0.9f, 0.55f});
    water.material.mode = RenderMode::Transparent;
  }
  for (const char* text : {"Cubetown", "Gems: 0 / 20"}) {
    SceneObject& label = scene.CreateObject("Label");
    label.transform.SetPosition({made == kObjects - 2 ? -10.0f : 10.0f, 9, 8});
    WorldText& t = label.AddComponent<WorldText>();
    t.text = text;
    t.characterSize = 2;
    t.material.color = {1, 1, 1, 1};
    ++made;
  }
  // A HUD: a panel with a label and a bar.
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  SceneObject& panel = scene.CreateObject("Panel", &canvas);
  UiRect& pr = panel.AddComponent<UiRect>();
  pr.anchorMin = pr.anchorMax = pr.pivot = {0, 0};
  pr.position = {20, 20};
  pr.size = {360, 90};
  panel.AddComponent<UiPanel>().color = {0, 0, 0, 0.45f};
  SceneObject& label = scene.CreateObject("Time", &panel);
  UiRect& lr = label.AddComponent<UiRect>();
  lr.anchorMin = {0, 0};
  lr.anchorMax = {1, 0.6f};
  lr.size = {-20, 0};
  UiText& text = label.AddComponent<UiText>();
  text.text = "Time 1000";
  text.alignment = TextAnchor::MiddleLeft;
  SceneObject& bar = scene.CreateObject("Bar", &panel);
  UiRect& br = bar.AddComponent<UiRect>();
  br.anchorMin = {0, 0.65f};
  br.anchorMax = {1, 0.85f};
  br.size = {-20, 0};
  UiImage& image = bar.AddComponent<UiImage>();
  image.color = {1, 0.8f, 0.2f, 1};
  image.fillMethod = FillMethod::Horizontal;
  image.SetFillAmount(0.6f);
}

/// One way of drawing the town: its engine with the render and UI systems, warmed up.
struct DrawnTown {
  Engine engine;
  RenderSystem* render = nullptr;
  UiSystem* ui = nullptr;

  DrawnTown(const std::string& assets, bool naive) {
    render = &engine.AddSystem(std::make_unique<RenderSystem>(
        engine, RenderSettings{.assetRoot = assets, .width = 1280, .height = 720, .useGpu = true,
                               .naive = naive}));
    ui = &engine.AddSystem(std::make_unique<UiSystem>(engine, UiSettings{.assetRoot = assets, .useGpu = true}));
    BuildTown(engine.CurrentScene());
    // Warm up: meshes and fonts go to the GPU in the first frames.
    for (int i = 0; i < 3; ++i) {
      engine.Frame(1.0f / 60);
      render->Finish();
    }
  }
  /// Milliseconds of one frame, the GPU finished.
  double Frame(Window& window) {
    auto start = std::chrono::steady_clock::now();
    engine.Frame(1.0f / 60);
    render->Finish();
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    window.Present();
    return ms;
  }
  /// Draw calls of the last frame, the UI's included.
  int DrawCalls() const { return render->Counters().drawCalls + ui->DrawCalls(); }
};

void RenderTown(benchmark::State& state) {
  auto window = OpenBenchWindow();
  if (!window) {
    state.SkipWithError(window.Message().c_str());
    return;
  }
  const std::string assets = std::string(CUBETOWN_SOURCE_DIR) + "/assets";
  double totalMs = 0;
  int64_t frames = 0;
  {
    DrawnTown town(assets, false);
    for (auto _ : state) {
      double ms = town.Frame(**window);
      state.SetIterationTime(ms * 1e-3);
      totalMs += ms;
      ++frames;
    }
    // tools/bench.sh prints "name[unit]" counters as "name: value unit".
    state.counters["render_frame_ms[ms]"] = totalMs / double(std::max<int64_t>(frames, 1));
    state.counters["render_draw_calls[]"] = town.DrawCalls();
    WriteBenchPicture(*town.render);
  }
  // The same town drawn the plain way in the same run: one draw call per renderer, every
  // renderer drawn whether a view sees it or not.
  DrawnTown naive(assets, true);
  const int64_t naiveFrames = std::clamp<int64_t>(frames, 1, 30);
  double naiveMs = 0;
  for (int64_t i = 0; i < naiveFrames; ++i) naiveMs += naive.Frame(**window);
  double naiveFrameMs = naiveMs / double(naiveFrames);
  state.counters["render_vs_naive[x]"] = totalMs / double(std::max<int64_t>(frames, 1)) / naiveFrameMs;
  state.counters["render_naive_frame_ms[ms]"] = naiveFrameMs;
  state.counters["render_naive_draw_calls[]"] = naive.DrawCalls();
}
BENCHMARK(RenderTown)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace ct
