// The ball object of the game scene.
#pragma once

class Base;

namespace GameScene {
void BuildBall(Base* base);
}
