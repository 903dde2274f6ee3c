// Real frames of play at level 1 and level 1,000, driven by the bot through the pointer as a
// player would: the start tap, turning, passing and smashing layers, winning, and, every other
// round, dying and the restart with its reload. Each timed frame is the bot's step plus one frame
// of the loop (physics, every update, the reload when one is due), without drawing.
//
// Goals (this machine's class, 15 cores or pinned to 2):
//   frame_p99_us   ≤ 300 at level 1,000, and no frame of play (play_frame_max_us: every frame
//                  but a restart's three; the first level start after launch is play) over
//                  1,000; frame_max_us is the worst of all frames;
//   restart_ms     ≤ 2: the reload frame and the two level-start frames, median of all;
//                  restart_death_ms and restart_win_ms split it by what ended the round.
//   level 1,000 frames within 1.2 × level 1's (median).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ProgramEngine.h"
#include "Samples.h"
#include "app/Bot.h"
#include "ball/BallController.h"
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
#include "tower/TowerController.h"

namespace {
using bench::Percentile;

void play(benchmark::State& state) {
  bench::ProgramEngine();
  const int level = int(state.range(0));
  engine::Log::SetEcho(false);
  engine::Memory::Reserve(size_t(8) << 20);  // as the program does at startup
  engine::Resources::SetDataFolder(RINGFALL_DATA);
  engine::Prefs::OpenInMemory();
  engine::Prefs::SetInt("currentSpirit", 5);
  engine::Prefs::SetInt("isFirstPlay", 0);
  engine::Prefs::SetInt("currentLevel", level);
  engine::Prefs::SetString("lastrewards", "2026#3#7#0#0");  // today's login is counted: no box
  engine::Time::SetFixedFrameTime(1.0f / 60.0f);
  engine::WallClock::SetLocal("2026-03-07T10:00:00");
  engine::Random::InitState(42);
  Game game;  // fresh for each run: the play state that outlives scenes starts afresh
  GameScene::Register(game);
  engine::Physics::Install();
  engine::SceneManager::LoadNow(0);

  std::vector<double> us, restarts, playUs;  // playUs: every frame outside a restart
  std::vector<double> deathRestarts, winRestarts;
  int wins = 0, deaths = 0;
  bool lastEndWasWin = false;  // what the restart under way follows
  Bot bot;
  bot.SetMode(Bot::Mode::Lose);  // the first round ends in a death, the next in a win, and so on
  int loads = engine::SceneManager::loadCount();
  int startFrames = 2;  // of the restart under way; 2 when none is
  double restart = 0.0;
  for (auto _ : state) {
    const PlayState before = RunState::Current().playState;
    auto t0 = std::chrono::steady_clock::now();
    bot.Step();
    engine::Engine::Frame();
    const double t = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    us.push_back(t);
    // The reload frame and the two level-start frames make a restart: the frame in which play
    // starts and the one after it (the physics of the new tower). After a win play starts in the
    // frame after the reload; after a death the restart menu waits for a tap first, and its
    // frames count as play.
    if (engine::SceneManager::loadCount() != loads) {
      loads = engine::SceneManager::loadCount();
      startFrames = 0;
      restart = t;
    } else if (startFrames == 0 && before != PlayState::Playing &&
               RunState::Current().playState == PlayState::Playing) {
      startFrames = 1;
      restart += t;
    } else if (startFrames == 1) {
      startFrames = 2;
      restart += t;
      restarts.push_back(restart / 1000.0);
      (lastEndWasWin ? winRestarts : deathRestarts).push_back(restart / 1000.0);
    } else {
      playUs.push_back(t);
    }
    // Turns: lose a round, then win one; a win puts the level back so it is played again.
    state.PauseTiming();
    if (RunState::Current().playState == PlayState::Dead && before != PlayState::Dead) {
      ++deaths;
      lastEndWasWin = false;
      bot.SetMode(Bot::Mode::Win);  // which taps the restart
    }
    if (Profile::Current().currentLevel != level) {
      ++wins;
      lastEndWasWin = true;
      engine::Prefs::SetInt("currentLevel", level);
      bot.SetMode(Bot::Mode::Lose);
    }
    state.ResumeTiming();
  }
  bot.SetMode(Bot::Mode::Off);
  state.counters["frame_median_us"] = Percentile(us, 0.5);
  state.counters["frame_p99_us"] = Percentile(us, 0.99);
  state.counters["frame_max_us"] = Percentile(us, 1.0);
  state.counters["play_frame_max_us"] = Percentile(playUs, 1.0);
  state.counters["restart_ms"] = Percentile(restarts, 0.5);
  state.counters["restart_max_ms"] = Percentile(restarts, 1.0);
  state.counters["restart_death_ms"] = Percentile(deathRestarts, 0.5);
  state.counters["restart_death_max_ms"] = Percentile(deathRestarts, 1.0);
  state.counters["restart_win_ms"] = Percentile(winRestarts, 0.5);
  state.counters["restart_win_max_ms"] = Percentile(winRestarts, 1.0);
  state.counters["restarts"] = double(restarts.size());
  state.counters["wins"] = wins;
  state.counters["deaths"] = deaths;
  TowerController* base = TowerController::Instance();
  state.counters["layers"] = base ? double(base->layers.size()) : 0.0;
  engine::services::AdServices::Shutdown();
  engine::World::Current().Clear();
}
}  // namespace

// Arguments are the 0-based level: 0 is level 1, 999 is level 1,000. 20,000 frames is about
// five and a half minutes of play.
BENCHMARK(play)->Arg(0)->Arg(999)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK_MAIN();
