// What the win/lose bot sees of the tower and the turn it makes of it: the layer the ball falls
// towards and the one after, how far the tower can still turn before the ball is upon each, and
// from there the turn that wins or the one that loses.
#pragma once
#include <optional>

#include "app/BotRings.h"
#include "tower/LayerPassage.h"

class BallController;
class TowerController;

namespace BotSight {

// One layer as the ball meets it.
struct Approach {
  const LayerPassage::Ring* ring = nullptr;
  float angle = 0.0f;     // of the ball's middle, seen from the layer
  float reach = 0.0f;     // degrees the tower can still turn before the ball is upon it
  bool harmless = false;  // a deadly spot there doesn't kill (smash, shield, boost)
};

// The ball over the layer it falls towards, and the layer after that.
struct Sight {
  Approach here, below;
  bool hasBelow = false;
  bool mayTurn = false;  // far enough above `here` that a turn can't sweep a segment into it
};

// What it sees now; nothing while the ball has no layer to fall towards.
std::optional<Sight> Look(BotRings::Cache& rings, BallController& ball, const TowerController& base);
// The turn of the tower, in degrees, to win from there, or to lose.
float WinTurn(const Sight& s);
float LoseTurn(const Sight& s);

}  // namespace BotSight
