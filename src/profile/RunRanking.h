// The player's ten best runs, kept in the store in place of the platform's leaderboard. A run is
// a normal game from its start to the death that ends it; the ball tells when one ends.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/WallClock.h"

struct RankedRun {
  int score = 0;
  int level = 1;     // the level reached, as the player saw it (from 1)
  std::string date;  // "yyyy-MM-dd", local

  bool operator==(const RankedRun&) const = default;
};

class RunRanking {
 public:
  // "score,level,yyyy-MM-dd" per run, best first, joined by ';'.
  static constexpr const char* kKey = "bestRuns";
  static constexpr size_t kKept = 10;

  // The stored list, best first; entries that do not read as a run are dropped.
  static std::vector<RankedRun> Stored();
  // Puts a run that ended into the stored list when it is one of the best.
  static void Record(int score, int level, const engine::DateTime& endedLocal);

  // The text's runs, best first, at most kKept.
  static std::vector<RankedRun> Parse(const std::string& text);
  static std::string Format(const std::vector<RankedRun>& runs);
  // Best first: the higher score, then the higher level; a run never passes an equal one made
  // before it.
  static void Insert(std::vector<RankedRun>& runs, const RankedRun& run);
  static std::string Date(const engine::DateTime& local);
};
