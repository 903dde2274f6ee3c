// Building a level's tower, from StartGame to the built layer list: level 1 and level 1,000.
// Goal: median below 2 ms for level 1,000 with the store in memory (the build alone). The
// file-store variant measures the same build with a store on disk, where the game start really
// commits six writes: its six counters ("FailCount" … "ADReviveUseCount") are set to 1 before
// each round (untimed), so each round writes them back to 0 (a write of an unchanged value is
// skipped, so without this the variant would time the build alone).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "ProgramEngine.h"
#include "Samples.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "scene/Game.h"
#include "scene/GameScene.h"
#include "tower/TowerController.h"

namespace {
void build(benchmark::State& state, bool fileStore) {
  bench::ProgramEngine();
  engine::Log::SetEcho(false);
  engine::Resources::SetDataFolder(RINGFALL_DATA);
  std::filesystem::path dir;
  if (fileStore) {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-tower-XXXXXX").string();
    if (!mkdtemp(pattern.data()) || !engine::Prefs::Open(pattern + "/prefs.db")) {
      state.SkipWithError("cannot open a store file");
      return;
    }
    dir = pattern;
  } else {
    engine::Prefs::OpenInMemory();
  }
  engine::Prefs::SetInt("currentSpirit", 5);
  engine::Prefs::SetInt("isFirstPlay", 0);
  engine::Prefs::SetInt("currentLevel", int(state.range(0)));
  Game game;  // fresh for each run: the play state that outlives scenes starts afresh
  GameScene::Register(game);
  std::vector<double> ms;
  size_t layers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    engine::SceneManager::LoadNow(0);
    TowerController* base = TowerController::Instance();
    engine::Random::InitState(42);
    if (fileStore)
      for (const char* key :
           {"FailCount", "ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"})
        engine::Prefs::SetInt(key, 1);
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    base->StartGame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    state.PauseTiming();
    layers = base->layers.size();
    state.ResumeTiming();
  }
  if (!ms.empty()) state.counters["median_ms"] = bench::Median(ms);
  state.counters["layers"] = double(layers);
  engine::World::Current().Clear();
  engine::Prefs::Close();
  std::error_code ec;
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

void BM_BuildTower(benchmark::State& state) { build(state, false); }
void BM_BuildTowerFileStore(benchmark::State& state) { build(state, true); }
// Arguments are the 0-based level: 0 is level 1, 999 is level 1,000.
BENCHMARK(BM_BuildTower)->Arg(0)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_BuildTowerFileStore)->Arg(999)->Unit(benchmark::kMillisecond)->Iterations(100);
}  // namespace

BENCHMARK_MAIN();
