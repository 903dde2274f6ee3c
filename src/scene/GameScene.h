// The game scene, assembled in code: every object, its name, tag, components and wiring.
#pragma once

class Game;

namespace GameScene {
// Registers the game scene (index 0, "Game") of a game and the templates it spawns from; with
// `debugOverlay`, the scene carries the developer tools and the frame counter.
void Register(Game& game, bool debugOverlay = false);
// Builds the scene's objects; run by every (re)load.
void Build(Game& game, bool debugOverlay);
// Paints now the pictures that the ends of levels show one at a time (every skin's icon and
// ball), which a window would otherwise take on over its first minutes.
void PreparePictures();
}  // namespace GameScene
