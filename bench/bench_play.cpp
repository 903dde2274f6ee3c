// One frame of play: the physics steps, every per-frame update and the after-all-updates step,
// with the ball bouncing on the tower of level 1 and of level 1,000.
// Budget: median below 50 µs, and level 1,000 within 1.2 × level 1.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/Options.h"
#include "ball/mc.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "scene/GameScene.h"
#include "tower/Base.h"

namespace {
void frame(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::Resources::SetDataFolder(RINGFALL_DATA);
  engine::Prefs::OpenInMemory();
  engine::Prefs::SetInt("currentSpirit", 5);
  engine::Prefs::SetInt("isFirstPlay", 0);
  engine::Prefs::SetInt("currentLevel", int(state.range(0)));
  engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  engine::SceneManager::ClearRegistry();
  GameScene::Register(Options{});
  engine::Physics::Install();
  engine::SceneManager::LoadNow(0);
  engine::Engine::Frame();
  engine::Random::InitState(42);
  Base* base = Base::Instance();
  mc* ball = mc::Instance();
  if (!base || !ball) {
    state.SkipWithError("no game scene");
    return;
  }
  base->StartGame();
  ball->isGameStarted = true;
  // Untouched, the ball keeps bouncing on the first layer: a steady frame of play.
  for (int i = 0; i < 120; ++i) engine::Engine::Frame();
  std::vector<double> us;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    engine::Engine::Frame();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  if (!us.empty()) {
    auto mid = us.begin() + std::ptrdiff_t(us.size() / 2);
    std::nth_element(us.begin(), mid, us.end());
    state.counters["median_us"] = *mid;
  }
  state.counters["layers"] = double(base->platforms.size());
  state.counters["stat"] = double(int(mc::stat));
  engine::World::Current().Clear();
}
}  // namespace

// Five rounds each, with their median: one round can land on a busy moment.
BENCHMARK(frame)->Arg(0)->Arg(999)->Unit(benchmark::kMicrosecond)->Iterations(3000)->Repetitions(5);
BENCHMARK_MAIN();
