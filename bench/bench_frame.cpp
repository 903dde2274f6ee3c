// One frame of the loop with 1,000 scene objects that each have a per-frame update.
#include <benchmark/benchmark.h>

#include "ProgramEngine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/World.h"

namespace {
// Fills the program's shared world with self-turning objects and times whole engine frames over
// them, emptying it before and after.
class Spinner : public engine::ComponentT<Spinner> {
 public:
  // With the frame time fixed at 1/60 s, each update turns by 90 / 60 = 1.5.
  float speed = 90.0f;
  void Update() override { gameObject()->Rotate({0, speed * engine::Time::deltaTime, 0}); }
};

void BM_FrameWith1000Updates(benchmark::State& state) {
  bench::ProgramEngine();
  engine::Log::SetEcho(false);
  engine::World& w = engine::World::Current();
  w.Clear();
  engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  for (int i = 0; i < 1000; ++i) w.Create("spinner")->AddComponent<Spinner>();
  // One untimed frame, so that work done only in the first frame after creation stays out of the
  // timing.
  engine::Engine::Frame();
  for (auto _ : state) engine::Engine::Frame();
  w.Clear();
}
BENCHMARK(BM_FrameWith1000Updates)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
}  // namespace

BENCHMARK_MAIN();
