// The camera of the game scene, its start animation, and the colour scheme with its themes.
#pragma once
#include "platform/GameObject.h"

namespace TowerTemplates {
struct Set;
}

namespace GameScene {
// The scene object "colorScheme": the sixteen themes and the boss theme and the ten palettes
// of "themes.json", over the tower's shared materials. Without a usable file the tower's own
// scheme stands in (one logged line).
engine::GameObject* BuildColorScheme(const TowerTemplates::Set& tower);
// "Main Camera" over the ball, and "mainstart" with its "MainCameraTap" clip.
void BuildCamera();
}  // namespace GameScene
