// A player made of code with a person's limits: it acts a reaction time after it sees something,
// drags no faster than a finger, sometimes aims off or misjudges a gap, and knows only the layers
// the camera shows. It plays through the primary pointer; one seed plays one way.
// `--autoplay human` or the script command "autoplay human" turns it on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace HumanBot {

// One game it played: from the start of play to the win, or to the death it did not revive from.
struct Game {
  int level = 0;       // as shown, from 1
  int layers = 0;      // of the tower, the first layer and the finish included
  std::string result;  // "playing", "won" or "died"
  int revives = 0;
  int passed = 0;            // layers the ball got past
  double playSeconds = 0.0;  // game time in play (not while dead)
};

// What it is doing, for the dump.
struct Report {
  uint64_t seed = 0;
  double reactionMs = 0.0;  // the reaction time drawn last
  double topSpeedPx = 0.0;  // the fastest its finger moves on this screen, pixels per second
  std::string doing;        // "idle", "steering", "waiting for the bounce", "tapping NAME", …
  bool hasTarget = false;   // steering towards a turn of the tower
  int targetLayer = -1;     // the layer it aims at a gap of
  double goalAngle = 0.0;   // the tower angle it drags to
  double turnLeft = 0.0;    // degrees still to turn
  std::vector<Game> games;
  int gamesEnded = 0;
};

// Starts afresh: no game, a free pointer, its own random numbers from `seed`.
void Begin(uint64_t seed);
// Lets go of the pointer.
void End();
// One step before each frame.
void Step();
const Report& State();

}  // namespace HumanBot
