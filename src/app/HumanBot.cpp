#include "app/HumanBot.h"

#include <string>

#include "ball/BallController.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/services/AdServices.h"
#include "profile/Profile.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"

double HumanBot::now() { return engine::Time::unscaledTime; }

void HumanBot::Begin(uint64_t seed) {
  End();
  random_.Seed(seed);
  report_ = {};
  report_.seed = seed;
  report_.doing = "idle";
  finger_ = {};
  tap_ = {};
  busyUntil_ = -1;
  phase_ = Phase::None;
  choice_ = Choice::None;
  adCloseAt_ = -1;
  begunAt_ = now();
  lastStep_ = -1;
  waiting_ = false;
  forgetPlay();
}

void HumanBot::End() { release(); }

void HumanBot::Step() {
  if (waiting_ && lastStep_ >= 0) report_.staminaWaitSeconds += now() - lastStep_;
  lastStep_ = now();
  waiting_ = false;
  if (finger_.tapEnds >= 0) {
    if (now() < finger_.tapEnds) return;
    finger_.tapEnds = -1;
    release();
    return;
  }
  BallController* ball = BallController::Instance();
  followGame(ball);
  if (underAd()) return;
  if (now() < busyUntil_) return;
  controls_.Refresh();
  if (failPanel(ball)) {
    forgetPlay();
    return;
  }
  for (size_t i = 0; i < BotControls::kClosers; ++i)
    if (tapTowards(i)) {
      forgetPlay();
      return;
    }
  tap_ = {};
  TowerController* base = TowerController::Instance();
  if (!ball || !base || !ball->inPlay || !ball->gameStarted || RunState::Current().playState != PlayState::Playing) {
    release();
    forgetPlay();
    report_.doing = "idle";
    return;
  }
  steer(*ball, *base);
}

// ---------------------------------------------------------------- the screens

// Works towards a tap on a shown control: reads it, waits until it takes taps, then taps it.
// True while that is under way.
bool HumanBot::tapTowards(size_t name) {
  engine::GameObject* g = controls_.Shown(name);
  if (!g) return false;
  if (tap_.control.get() != g)
    tap_ = {g, BotControls::NameOf(name), now() + random_.LogNormal(kTapMedian, kTapSpread, kTapMin, kTapMax)};
  report_.doing = "tapping " + tap_.name;
  // With no stamina a person doesn't tap start to see the shop again: they wait for the refill.
  if (name == BotControls::kStartButton && !Profile::Current().infiniteStamina && Profile::Current().stamina <= 0) {
    waiting_ = true;
    report_.doing = "waiting for stamina";
    return true;
  }
  if (now() < tap_.readyAt || !BotControls::TakesTap(g)) return true;
  if (finger_.down) {
    release();
    return true;
  }
  const engine::Rect r = engine::ScreenRectOf(g);
  press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  finger_.tapEnds = now() + kTapHold;
  tap_ = {};
  busyUntil_ = now() + kTapHold + 0.3;
  return true;
}

// ---------------------------------------------------------------- covers

// True while a full-screen ad covers the game: a video it watches for a revive runs to its end;
// any other ad is closed after a moment.
bool HumanBot::underAd() {
  const engine::services::CoveringAd ad = engine::services::AdServices::Covering();
  if (!ad.showing) {
    adCloseAt_ = -1;
    return false;
  }
  release();
  // Time under an ad doesn't count towards giving up on the revive it may bring.
  if (choice_ != Choice::None) choiceAt_ = now();
  if (choice_ == Choice::WatchToRevive && ad.timed) {
    report_.doing = "watching the ad";
    return true;
  }
  if (adCloseAt_ < 0) adCloseAt_ = now() + random_.LogNormal(kAdMedian, kAdSpread, kAdMin, kAdMax);
  report_.doing = "closing the ad";
  if (now() >= adCloseAt_) {
    engine::services::AdServices::Close();
    adCloseAt_ = -1;
  }
  return true;
}
