// A player made of code: it plays through the primary pointer only, as a finger would.
// `--autoplay` or the script command "autoplay win|lose|off" turns it on.
#pragma once

namespace Bot {
enum class Mode { Off, Win, Lose };
void SetMode(Mode mode);
Mode GetMode();
// One step before each frame: taps what needs tapping, closes covering ads, steers the tower.
void Step();
// The script command "autoplay win|lose|off".
void RegisterBotCommands();
}  // namespace Bot
