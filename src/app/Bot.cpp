#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "app/BotSight.h"
#include "ball/BallController.h"
#include "diagnostics/GameLog.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "platform/services/AdServices.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"

namespace {
float homeX() { return float(engine::Screen::Current().width) * 0.5f; }
float homeY() { return float(engine::Screen::Current().height) * 0.7f; }
}  // namespace

// ---------------------------------------------------------------- the finger

void Bot::press(float x, float y) {
  engine::Input::Press(x, y);
  finger_ = {true, x, y, 0};
}

// Lifts where it last dragged to: the tower sees no swipe, so nothing coasts.
void Bot::release() {
  if (!finger_.down) return;
  engine::Input::Release(finger_.x, finger_.y);
  finger_.down = false;
}

// A press now and its release on the next step.
void Bot::tap(engine::GameObject* widget) {
  if (finger_.down) {
    release();
    return;
  }
  const engine::Rect r = engine::ScreenRectOf(widget);
  press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  finger_.releaseIn = 1;
  cooldown_ = 45;
}

// ---------------------------------------------------------------- how it drags

// Lifts and takes hold again in the middle, in one step: the release is where the last drag
// ended (so nothing coasts) and a fresh press turns nothing.
void Bot::regrip() {
  release();
  press(homeX(), homeY());
}

// Right drags lower the angle: dx pixels turn the tower by −dx / width × rotateSpeed, and no
// more than maxRotSpeed of the width counts in a frame.
void Bot::drag(const TowerController& base, float turn) {
  const float w = float(engine::Screen::Current().width);
  const float most = base.maxRotSpeed * w;
  const float dx = std::clamp(-turn / base.rotateSpeed * w, -most, most);
  const bool idle = std::fabs(dx) < 0.05f;
  if (!finger_.down)
    press(homeX(), homeY());
  else if (idle && std::fabs(finger_.x - homeX()) > w * 0.15f)
    regrip();  // room for the next turn
  else if (!idle && (finger_.x + dx < 10.0f || finger_.x + dx > w - 10.0f))
    regrip();
  if (idle) return;
  finger_.x += dx;
  engine::Input::Move(finger_.x, finger_.y);
}

void Bot::steer() {
  BallController* ball = BallController::Instance();
  TowerController* base = TowerController::Instance();
  if (!ball || !base || !ball->inPlay || !ball->gameStarted || RunState::Current().playState != PlayState::Playing) {
    release();
    return;
  }
  const std::optional<BotSight::Sight> s = BotSight::Look(rings_, *ball, *base);
  if (!s) return;
  drag(*base, mode_ == Mode::Win ? BotSight::WinTurn(*s) : BotSight::LoseTurn(*s));
}

// Whether something had to be closed or tapped first.
bool Bot::closeWhatCovers() {
  if (engine::services::AdServices::Covering().showing) {
    if (finger_.down)
      release();
    else
      engine::services::AdServices::Close();
    return true;
  }
  controls_.Refresh();
  for (size_t i = 0; i < BotControls::kClosers; ++i)
    if (engine::GameObject* g = controls_.Shown(i)) {
      tap(g);
      return true;
    }
  if (mode_ == Mode::Win && controls_.Shown(BotControls::kRestartMenu))
    if (engine::GameObject* g = controls_.Shown(BotControls::kRestartButton)) {
      if (!finger_.down)
        GameLog::Info("[Bot] level " + std::to_string(Profile::Current().currentLevel + 1) + " lost",
                      GameLog::OffScreen);
      tap(g);
      return true;
    }
  return false;
}

// ---------------------------------------------------------------- which bot plays

void Bot::SetMode(Mode mode) {
  if (mode_ == Mode::Human && mode != Mode::Human) human_.End();
  if (mode_ != Mode::Human && (mode == Mode::Off || mode == Mode::Human)) release();
  if (mode == Mode::Human && mode_ != Mode::Human) human_.Begin(seed_);
  mode_ = mode;
}

void Bot::Step() {
  if (mode_ == Mode::Off) return;
  // A level is won when the counter moves on (levels are shown 1-based); counted from the first
  // step it plays.
  if (!lastLevel_) lastLevel_ = Profile::Current().currentLevel;
  if (Profile::Current().currentLevel > *lastLevel_)
    GameLog::Info("[Bot] level " + std::to_string(Profile::Current().currentLevel) + " won", GameLog::OffScreen);
  lastLevel_ = Profile::Current().currentLevel;
  if (mode_ == Mode::Human) {
    human_.Step();
    return;
  }
  if (finger_.releaseIn > 0 && --finger_.releaseIn == 0) {
    release();
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (closeWhatCovers()) return;
  steer();
}
