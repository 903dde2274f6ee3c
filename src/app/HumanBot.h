// A player made of code with a person's limits: it acts a reaction time after it sees something,
// drags no faster than a finger, sometimes aims off or misjudges a gap, and knows only the layers
// the camera shows. It plays through the primary pointer; one seed plays one way.
// `--autoplay human` or the script command "autoplay human" turns it on (app/Bot.h).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/BotControls.h"
#include "app/BotRings.h"
#include "app/HumanBotRandom.h"
#include "platform/GameObject.h"

class BallController;
class TowerController;

class HumanBot {
 public:
  // One game it played: from the start of play to the win, or to the death it did not revive from.
  struct Game {
    int level = 0;       // as shown, from 1
    int layers = 0;      // of the tower, the first layer and the finish included
    std::string result;  // "playing", "won" or "died"
    int revives = 0;
    int passed = 0;            // layers the ball got past
    double playSeconds = 0.0;  // game time in play (not while dead)
    double startedAt = 0.0;    // seconds on its clock since it was switched on
    double endedAt = -1.0;     // likewise; -1 while the game goes on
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
    double staminaWaitSeconds = 0.0;  // on the start screen with no stamina to start with
  };

  // Starts afresh: no game, a free pointer, its own random numbers from `seed`.
  void Begin(uint64_t seed);
  // Lets go of the pointer.
  void End();
  // One step before each frame.
  void Step();
  const Report& report() const { return report_; }

 private:
  // ---------------------------------------------------------------- a person's limits

  // Reaction: log-normal about its median, as measured reaction times are, within what people reach.
  static constexpr double kReactionMedian = 0.21, kReactionSpread = 0.25, kReactionMin = 0.13, kReactionMax = 0.50;
  // The finger: at most this many screen widths a second, reached after a short speed-up.
  static constexpr double kTopSpeedWidths = 1.2, kSpeedUpSeconds = 0.09;
  // Aim: a stroke ends off by a share of its length and a little more (degrees), as a finger does.
  static constexpr double kStrokeError = 0.08, kAimSpread = 2.0;
  // Judgement: how often a choice of gap is not thought through, how often it heeds the layer
  // below when that is on screen, and how far off its sense of time and of its own speed is.
  static constexpr double kMisjudge = 0.06, kLookBelow = 0.8, kTimeSense = 0.15, kSpeedSense = 0.10;
  // Turning as the ball drops through onto a deadly spot: begun this long before the ball reaches
  // the layer, no further than this, and this far into the safe side.
  static constexpr double kSweepLead = 0.06, kSweepMost = 70.0, kSweepMargin = 6.0;
  // Taps on the screens: time to read and reach a control; a tap's length.
  static constexpr double kTapMedian = 0.55, kTapSpread = 0.30, kTapMin = 0.30, kTapMax = 1.60, kTapHold = 0.08;
  // Taking the finger off and putting it down again.
  static constexpr double kLiftMedian = 0.14, kLiftSpread = 0.25, kLiftMin = 0.08, kLiftMax = 0.30;
  // An ad is closed after about this long.
  static constexpr double kAdMedian = 1.0, kAdSpread = 0.3, kAdMin = 0.5, kAdMax = 2.5;
  // Revives: sometimes, once a game, and only with half the tower behind it.
  static constexpr double kReviveChance = 0.5, kReviveFrom = 0.5;
  // Gives up on a revive that didn't happen (no ad to watch, say) after this long.
  static constexpr double kReviveGiveUp = 4.0;

  // ---------------------------------------------------------------- what it holds

  struct Finger {
    bool down = false;
    float x = 0, y = 0;
    float speed = 0;      // pixels per second, signed
    double upUntil = -1;  // lifted until then (taking a new grip)
    float downAt = 0;     // where it goes down again
    double tapEnds = -1;  // a tap's release
  };
  struct TapTarget {
    engine::ObjectRef control;
    std::string name;
    double readyAt = 0;  // when it has read the control and its finger is there
  };
  enum class Phase { None, Playing, Dead };
  enum class Choice { None, Restart, PaidRevive, WatchToRevive };
  struct Plan {
    bool hold = true;
    float goal = 0;       // the tower angle to drag to
    int layer = -1;       // the layer it was made for
    float gapMiddle = 0;  // the gap aimed at, in that layer's angles
    std::string why;
    double startIn = 0;      // seconds after the look it means to start, if later than it can
    bool committed = false;  // timed to the ball: what it sees meanwhile doesn't call it off
  };

  // The clock its limits are measured by: unscaled game time, seconds.
  static double now();
  // The screens it taps through and the ads that cover the game (HumanBot.cpp).
  bool tapTowards(size_t name);
  bool underAd();
  // The games it plays and the fail panel (HumanBotGames.cpp).
  Game* current();
  void endGame(const char* result);
  void followGame(BallController* ball);
  void decide(const BallController& ball);
  bool failPanel(BallController* ball);
  // What it sees and makes of it (HumanBotLook.cpp).
  static float degreesPerSecond(const TowerController& base);
  Plan look(BallController& ball, const TowerController& base, double reaction);
  // The finger and how it drags (HumanBotFinger.cpp).
  void press(float x, float y);
  void release();
  void regrip(float x);
  bool lifting() const;
  void moveFinger(const TowerController& base);
  void steer(BallController& ball, const TowerController& base);
  void forgetPlay();

  HumanBotRandom random_;
  Report report_;
  BotControls controls_;
  BotRings::Cache rings_;  // the two layers looked at last
  Finger finger_;
  TapTarget tap_;
  double busyUntil_ = -1;  // after a tap, the control does its work (a reload, an animation)
  Phase phase_ = Phase::None;
  double stretchFrom_ = 0;  // game time when the current stretch of play began
  Choice choice_ = Choice::None;
  double choiceAt_ = 0;
  Plan active_, pending_;
  int heededFor_ = -1;  // the layer for which it heeded the layer below
  double pendingAt_ = -1, nextLook_ = -1;
  int lookedAtLayer_ = -1;
  double adCloseAt_ = -1;
  double begunAt_ = 0;
  double lastStep_ = -1;
  bool waiting_ = false;  // for stamina, since the step before
};
