// The game scene, assembled in code: every object, its name, tag, components and wiring.
#pragma once

#include <string>
#include <vector>

class Game;

namespace GameScene {
// Registers the game scene (index 0, "Game") of a game and the templates it spawns from; with
// `debugOverlay`, the scene carries the developer tools and the frame counter.
void Register(Game& game, bool debugOverlay = false);
// Builds the scene's objects; run by every (re)load.
void Build(Game& game, bool debugOverlay);
// The pictures a session shows only minutes in, for a window to make at its start: every skin's
// icon and ball, which the ends of levels show one at a time, and the trial offer's skin.
std::vector<std::string> LaterPictures();
}  // namespace GameScene
