// Rendering the background music from data/music.txt, as the program does at start-up: reading the
// score, and each track into its loop. Goal: all of it well under 50 ms, so
// that the music adds no wait a player notices before the first frame.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/Score.h"

namespace {
std::string score() {
  std::ifstream in(RINGFALL_DATA "/music.txt", std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void BM_ReadScore(benchmark::State& state) {
  const std::string text = score();
  for (auto _ : state) benchmark::DoNotOptimize(engine::audio::ReadScore(text));
}
BENCHMARK(BM_ReadScore)->Unit(benchmark::kMicrosecond);

// Arg: the track's place in the score (0 the menu, 1 play).
void BM_RenderTrack(benchmark::State& state) {
  const std::vector<engine::audio::Track> tracks = engine::audio::ReadScore(score());
  if (size_t(state.range(0)) >= tracks.size()) {
    state.SkipWithError("no such track in data/music.txt");
    return;
  }
  const engine::audio::Track& t = tracks[size_t(state.range(0))];
  state.SetLabel(t.name);
  for (auto _ : state) benchmark::DoNotOptimize(engine::audio::RenderTrack(t));
}
BENCHMARK(BM_RenderTrack)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Everything start-up does for the music, the score read and every track rendered.
void BM_RenderScore(benchmark::State& state) {
  const std::string text = score();
  for (auto _ : state)
    for (const engine::audio::Track& t : engine::audio::ReadScore(text))
      benchmark::DoNotOptimize(engine::audio::RenderTrack(t));
}
BENCHMARK(BM_RenderScore)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
