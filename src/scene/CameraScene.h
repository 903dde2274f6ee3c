// The camera of the game scene.
#pragma once

namespace GameScene {
void BuildCamera();
}
