// The run's state that carries over a scene reload: the score, the play state, the timed part of
// the run, the pending level-finished sequence and what the next load starts. The game owns it.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "common/Bound.h"
#include "common/Types.h"
#include "platform/WallClock.h"

struct RunState {
  static constexpr const char* kBoundName = "RunState";
  // The running game's run state.
  static RunState& Current() { return Bound<RunState>::Get(); }

  int score = 0;
  // The stored best score before this run first stored a better one; -1 until then.
  int bestBeforeRun = -1;
  PlayState playState = PlayState::Waiting;
  PlayState savedPlayState = PlayState::Waiting;  // state saved while an ad or preview covers the game
  engine::DateTime playStart{};                   // start of the timed part of the run
  double playedBeforeRevive = 0.0;                // seconds played before the last revive
  bool winPending = false;                        // a win waits for its level-finished sequence
  bool startNextLevelOnLoad = false;              // start the next level as soon as the scene loads
  int rewardRow = -1;                             // -1: levels come from "GradeSet.csv"

  // The turns of the scene effects: a sequence of its own, so effects draw nothing from the
  // game's random numbers.
  uint32_t effectTurn = 0x9E3779B9u;
  // The wallet counters already said to be at their most (said once a run).
  std::set<std::string> countersAtMost;
  // The game services signed the player in.
  bool signedIn = false;
};
