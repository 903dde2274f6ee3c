// A player made of code: it plays through the primary pointer only, as a finger would.
// `--autoplay` or the script command "autoplay win|lose|off" turns on the one that sees the
// whole tower and turns as fast as the tower allows; "human" the one with a person's limits
// (app/HumanBot.h).
#pragma once
#include <cstdint>

class ScriptRunner;

namespace Bot {
enum class Mode { Off, Win, Lose, Human };
void SetMode(Mode mode);
Mode GetMode();
// Seeds the human-like bot's own random numbers; taken when it is switched on.
void SetSeed(uint64_t seed);
uint64_t Seed();
// One step before each frame: taps what needs tapping, closes covering ads, steers the tower.
void Step();
// The script commands "autoplay win|lose|human|off" and "wait-games N [F]" (until the
// human-like bot has ended N games, at most F frames).
void RegisterBotCommands(ScriptRunner& script);
}  // namespace Bot
