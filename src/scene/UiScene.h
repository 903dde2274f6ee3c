// The screens of the game scene: main screen, in-game overlay, fail and finish panels, boxes.
#pragma once
#include "scene/Icons.h"

namespace engine {
class GameObject;
}
class TowerController;

namespace GameScene {
// Builds every screen under the canvas and wires the UI controller (and the ball's panels).
void BuildScreens(engine::GameObject* canvas, TowerController* base);
}  // namespace GameScene
