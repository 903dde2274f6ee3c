// What both bots read of the tower: the last two layers' rings, each read once while it stays
// the same, and the ball's radius in the world.
#pragma once
#include <array>
#include <cstddef>

#include "tower/LayerPassage.h"

class BallController;
namespace engine {
class GameObject;
}

namespace BotRings {

class Cache {
 public:
  const LayerPassage::Ring& Of(const engine::GameObject* layer, float pathRadius, float ballRadius);

 private:
  std::array<LayerPassage::Ring, 2> rings_;
  size_t last_ = 0;
};

float BallRadius(const BallController& ball);

}  // namespace BotRings
