// A player made of code: it plays through the primary pointer only, as a finger would.
// `--autoplay` or the script command "autoplay win|lose|off" turns on the one that sees the
// whole tower and turns as fast as the tower allows; "human" the one with a person's limits
// (app/HumanBot.h). A Bot is the first of them and holds the second, and steps whichever is on.
#pragma once
#include <cstdint>
#include <optional>

#include "app/BotControls.h"
#include "app/BotRings.h"
#include "app/HumanBot.h"

class TowerController;
namespace engine {
class GameObject;
}

class Bot {
 public:
  enum class Mode { Off, Win, Lose, Human };
  // Switched off, it lets go: what comes next (a script's taps) starts from a free pointer.
  void SetMode(Mode mode);
  Mode mode() const { return mode_; }
  // Seeds the human-like bot's own random numbers; taken when it is switched on.
  void SetSeed(uint64_t seed) { seed_ = seed; }
  uint64_t seed() const { return seed_; }
  // One step before each frame: taps what needs tapping, closes covering ads, steers the tower.
  void Step();
  // The human-like bot, whether it plays now or played before.
  const HumanBot& human() const { return human_; }

 private:
  struct Finger {
    bool down = false;
    float x = 0, y = 0;
    int releaseIn = 0;  // a tap's release, frames from now
  };

  void press(float x, float y);
  void release();
  void tap(engine::GameObject* widget);
  void regrip();
  void drag(const TowerController& base, float turn);
  void steer();
  bool closeWhatCovers();

  Mode mode_ = Mode::Off;
  uint64_t seed_ = 0;
  std::optional<int> lastLevel_;  // the level counter as the last step saw it
  Finger finger_;
  int cooldown_ = 0;  // frames to let a tapped control do its work (a start animation, a reload)
  BotControls controls_;
  BotRings::Cache rings_;  // the two layers looked at last
  HumanBot human_;
};
