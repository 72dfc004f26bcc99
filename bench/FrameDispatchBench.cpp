// Cost of the frame's dispatch: one frame update for each of 10,000 behaviours.

#include <benchmark/benchmark.h>

#include "engine/scene/Engine.h"

namespace ct {
namespace {

class Ticker : public Component {
 public:
  static void Describe(ComponentTypeBuilder<Ticker>& t) { t.Name("Ticker"); }
  void OnFrame() override { ++ticks; }
  int ticks = 0;
};

void FrameDispatch(benchmark::State& state) {
  constexpr int kBehaviours = 10000;
  Engine engine;
  Scene& scene = engine.CurrentScene();
  for (int i = 0; i < kBehaviours; ++i) scene.CreateObject("T").AddComponent<Ticker>();
  // The first frame runs the starts.
  engine.Frame(1.0f / 60);
  for (auto _ : state) {
    // Time scale 0: no physics steps, so the frame is the dispatch alone.
    engine.GetTime().SetTimeScale(0);
    engine.Frame(1.0f / 60);
  }
  // Inverted rate of (callbacks × 1e-9) per second: nanoseconds per callback.
  state.counters["frame_dispatch_per_callback[ns]"] =
      benchmark::Counter(kBehaviours * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}
BENCHMARK(FrameDispatch)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ct
