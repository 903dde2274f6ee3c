// The ranking page: the player's ten best runs, best first, with the level each reached and
// its date, or a line saying there are none yet.
#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "profile/RunRanking.h"

class RankPage : public engine::ComponentT<RankPage> {
 public:
  // One per place, "RankRow"+n from 1, each with the texts "rank", "score", "level" and "date".
  std::vector<engine::ObjectRef> rows;
  engine::ObjectRef emptyText;  // "RankEmpty"

  // Shows a row per run (the rest hidden).
  void Fill(const std::vector<RankedRun>& runs);
};
