// Real frames of play through a save file, as the game keeps it: the store writes each change
// as it happens, the time-limited offer counts down on the main screen between games, and the
// bots reload the scene at every game. Each timed frame is the bot's step plus one frame of the
// loop, without drawing. Arguments: 0 the win/lose bot (a death, then a win, and so on), 1 the
// human-like bot; 20,000 frames each.
//
// Goal: frame_max_us ≤ 2,000 with both bots: no frame waits for the disk. load_frame_max_us and
// play_frame_max_us split it between the frames that reload the scene and the others.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "Samples.h"
#include "app/Bot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdServices.h"
#include "profile/RunState.h"
#include "scene/Game.h"
#include "scene/GameScene.h"

namespace {
namespace fs = std::filesystem;
using bench::Percentile;

// A save in a fresh temp folder, removed afterwards.
struct TempSave {
  fs::path dir;
  TempSave() {
    std::string pattern = (fs::temp_directory_path() / "bench-play-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
  }
  ~TempSave() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

void playStore(benchmark::State& state) {
  bench::ProgramEngine();
  const bool human = state.range(0) != 0;
  engine::Log::SetEcho(false);
  engine::Memory::Reserve(size_t(8) << 20);  // as the program does at startup
  engine::Resources::SetDataFolder(RINGFALL_DATA);
  TempSave save;
  if (save.dir.empty() || !engine::Prefs::Open((save.dir / "prefs.db").string())) {
    state.SkipWithError("cannot open a save file");
    return;
  }
  engine::Prefs::SetInt("currentSpirit", 5);
  engine::Prefs::SetInt("isFirstPlay", 0);
  engine::Prefs::SetString("lastrewards", "2026#3#7#0#0");  // today's login is counted: no box
  engine::Prefs::SetInt("2018.11.8GiftUIHasShow", 1);       // the offer comes up between games
  engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  engine::WallClock::SetLocal("2026-03-07T10:00:00");
  engine::Random::InitState(42);
  Game game;
  GameScene::Register(game);
  engine::Physics::Install();
  engine::SceneManager::LoadNow(0);

  std::vector<double> us, loadUs, playUs;  // every frame; the scene loads'; the others
  us.reserve(size_t(state.max_iterations));
  Bot bot;
  bot.SetSeed(7);
  bot.SetMode(human ? Bot::Mode::Human : Bot::Mode::Lose);
  const int loadsBefore = engine::SceneManager::loadCount();
  for (auto _ : state) {
    const PlayState before = RunState::Current().playState;
    const int loads = engine::SceneManager::loadCount();
    const auto t0 = std::chrono::steady_clock::now();
    bot.Step();
    engine::Engine::Frame();
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    (engine::SceneManager::loadCount() != loads ? loadUs : playUs).push_back(us.back());
    if (!human) {
      // Turns: lose a round, then win one.
      state.PauseTiming();
      if (RunState::Current().playState == PlayState::Dead && before != PlayState::Dead)
        bot.SetMode(Bot::Mode::Win);
      else if (before == PlayState::Playing && RunState::Current().playState != PlayState::Playing &&
               RunState::Current().playState != PlayState::Dead)
        bot.SetMode(Bot::Mode::Lose);
      state.ResumeTiming();
    }
  }
  bot.SetMode(Bot::Mode::Off);
  state.counters["frame_median_us"] = Percentile(us, 0.5);
  state.counters["frame_p99_us"] = Percentile(us, 0.99);
  state.counters["frame_max_us"] = Percentile(us, 1.0);
  state.counters["load_frame_max_us"] = Percentile(loadUs, 1.0);
  state.counters["play_frame_max_us"] = Percentile(playUs, 1.0);
  state.counters["loads"] = double(engine::SceneManager::loadCount() - loadsBefore);
  state.counters["offer_seconds"] = engine::Prefs::GetFloat("2018.11.7GiftTimePass");
  engine::services::AdServices::Shutdown();
  engine::World::Current().Clear();
  engine::Prefs::Close();
}
}  // namespace

BENCHMARK(playStore)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK_MAIN();
