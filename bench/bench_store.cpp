// Cost of one prefs write (committed to the file), one read, and a batch of writes committed
// together (a purchase's goods and its record). Budget: median SetInt ≤ 15 us, held for the
// session or shared (as the game opens its save, so that a worker can run its checkpoints).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramEngine.h"
#include "Samples.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;

// A store file in a fresh temp folder, removed at exit.
struct TempStore {
  fs::path dir;
  std::string path;
  TempStore() {
    std::string pattern = (fs::temp_directory_path() / "bench-store-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir = pattern;
    path = (dir / "prefs.db").string();
  }
  ~TempStore() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

const std::string& storePath() {
  static TempStore store;
  return store.path;
}

// Held for the session (SQLite's exclusive locking) unless told otherwise.
bool openStore(benchmark::State& state, bool exclusive = true) {
  engine::Log::SetEcho(false);
  if (Prefs::Open(storePath(), exclusive)) return true;
  state.SkipWithError("cannot open a store file");
  return false;
}

// Budget: median ≤ 15 us. Range 1 holds the file for the session; range 0 shares it, as the game
// does: its checkpoints then run on the store's worker, outside the calls timed here, and a log
// that grows while they run makes the typical call dearer but no call ever waits for the disk.
void BM_SetInt(benchmark::State& state) {
  bench::ProgramEngine();
  if (!openStore(state, state.range(0) != 0)) return;
  std::vector<double> micros;
  micros.reserve(1 << 20);
  int value = 0;
  for (auto _ : state) {
    value ^= 1;  // alternate, so every call is a real change and reaches the file
    const auto start = std::chrono::steady_clock::now();
    Prefs::SetInt("bench.score", value);
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  // The mean hides the occasional checkpoint; the budget is about the typical call.
  if (!micros.empty()) state.counters["call_median_us"] = bench::Median(micros);
  Prefs::Close();
}
BENCHMARK(BM_SetInt)->Arg(1)->Arg(0)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_BatchCommit(benchmark::State& state) {
  bench::ProgramEngine();
  if (!openStore(state)) return;
  const int changes = int(state.range(0));
  std::vector<double> micros;
  micros.reserve(1 << 16);
  int value = 0;
  for (auto _ : state) {
    value ^= 1;
    const auto start = std::chrono::steady_clock::now();
    Prefs::Batch b;
    for (int i = 0; i < changes; ++i) b.SetInt("bench.batch" + std::to_string(i), value);
    b.Commit();
    micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  if (!micros.empty()) state.counters["call_median_us"] = bench::Median(micros);
  Prefs::Close();
}
BENCHMARK(BM_BatchCommit)->Arg(3)->Arg(20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetInt(benchmark::State& state) {
  bench::ProgramEngine();
  if (!openStore(state)) return;
  Prefs::SetInt("bench.score", 7);
  for (auto _ : state) benchmark::DoNotOptimize(Prefs::GetInt("bench.score"));
  Prefs::Close();
}
BENCHMARK(BM_GetInt)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
