// The cost of the frame loop itself: a scene of 10,000 objects, each with a component that has
// every hook, stepped at 1/60 s (so most frames also run a physics step's hooks).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

class EveryHook : public engine::Component {
 public:
  void OnCreated() override { ++counter; }
  void OnActivated() override { ++counter; }
  void OnFirstFrame() override { ++counter; }
  void OnFrame() override { ++counter; }
  void OnPhysicsStep() override { ++counter; }
  void OnTriggerEntered(engine::Collider&) override { ++counter; }
  void OnTriggerStaying(engine::Collider&) override { ++counter; }
  void OnTriggerExited(engine::Collider&) override { ++counter; }
  void OnContactBegan(const engine::Contact&) override { ++counter; }
  void OnContactStaying(const engine::Contact&) override { ++counter; }
  void OnContactEnded(const engine::Contact&) override { ++counter; }
  void OnPaused() override { ++counter; }
  void OnResumed() override { ++counter; }
  void OnDestroyed() override { ++counter; }
  long long counter = 0;
};

void FrameLoop(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  engine::Engine engine({.echoLog = false});
  for (int i = 0; i < objects; ++i)
    engine.CreateObject("Object").AddComponent<EveryHook>();
  engine.Frame(1.0f / 60);  // first-frame hooks
  for (auto _ : state)
    engine.Frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * objects);
  state.counters["ns_per_object_frame"] = benchmark::Counter(
      static_cast<double>(objects) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

BENCHMARK(FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
