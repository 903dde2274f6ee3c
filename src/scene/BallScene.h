// The ball object of the game scene.
#pragma once

class TowerController;

namespace GameScene {
void BuildBall(TowerController* base);
}
