// The game scene, assembled in code: every object, its name, tag, components and wiring.
#pragma once

struct Options;

namespace GameScene {
// Registers the game scene (index 0, "Game") and the templates it spawns from.
void Register(const Options& options);
// Builds the scene's objects; run by every (re)load.
void Build();
}  // namespace GameScene
