// Loading the game scene, as the end of every run does: every object of the scene built and
// woken, the ball's twenty skin models and their effects among them; then the first frame.
// Budget: median below 4 ms for the load and its first frame, a quarter of a frame at 60 Hz.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ProgramEngine.h"
#include "Samples.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scene/Game.h"
#include "scene/GameScene.h"

namespace {
void load(benchmark::State& state) {
  bench::ProgramEngine();
  engine::Log::SetEcho(false);
  engine::Resources::SetDataFolder(RINGFALL_DATA);
  engine::Prefs::OpenInMemory();
  engine::Prefs::SetInt("currentSpirit", 5);
  engine::Prefs::SetInt("isFirstPlay", 0);
  engine::Prefs::SetInt("currentSkin", int(state.range(0)));
  engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  Game game;  // fresh for each run: the play state that outlives scenes starts afresh
  GameScene::Register(game);
  // The first load also makes the process's templates; a reload reuses them.
  engine::SceneManager::LoadNow(0);
  engine::Engine::Frame();
  std::vector<double> ms;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine::SceneManager::LoadNow(0);
    engine::Engine::Frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!ms.empty()) state.counters["median_ms"] = bench::Median(ms);
  state.counters["objects"] = double(engine::World::Current().ObjectCount());
  engine::World::Current().Clear();
}
}  // namespace

// The argument is the skin worn.
BENCHMARK(load)
    ->Arg(0)
    ->Arg(7)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK_MAIN();
