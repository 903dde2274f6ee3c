// The screens of the game scene: main screen, in-game overlay, panels and boxes.
#pragma once

namespace engine { class GameObject; }
class Base;

namespace GameScene {
void BuildScreens(engine::GameObject* canvas, Base* base);
}
