// The ranking page: the player's ten best runs, best first, with the level each reached and
// its date, or a line saying there are none yet.
#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "profile/RunRanking.h"

class RankPage : public engine::ComponentT<RankPage> {
 public:
  // One per place, "RankRow"+n from 1, each with the texts "rank", "score", "level" and "date".
  // They are made the first time a run needs them, so a scene load builds none.
  std::vector<engine::ObjectRef> rows;
  std::function<engine::GameObject*(size_t place)> makeRow;  // place from 0
  engine::ObjectRef emptyText;                               // "RankEmpty"

  // Shows a row per run (the rest hidden).
  void Fill(const std::vector<RankedRun>& runs);
};
