// The human-like bot's finger: down, up and a new grip, and how it drags the tower towards the
// turn it means, no faster than a finger moves.
#include <algorithm>
#include <cmath>

#include "app/HumanBot.h"
#include "ball/BallController.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "tower/TowerController.h"

namespace {
float frameTime() { return engine::Time::deltaTime > 0.0f ? engine::Time::deltaTime : 1.0f / 60.0f; }
float width() { return float(engine::Screen::Current().width); }
float homeX() { return width() * 0.5f; }
float homeY() { return float(engine::Screen::Current().height) * 0.7f; }
}  // namespace

// ---------------------------------------------------------------- the finger

void HumanBot::press(float x, float y) {
  engine::Input::Press(x, y);
  finger_.down = true;
  finger_.x = x;
  finger_.y = y;
  finger_.speed = 0;
}

// Lifts where it last moved to, so the tower sees no swipe and nothing coasts.
void HumanBot::release() {
  if (!finger_.down) return;
  engine::Input::Release(finger_.x, finger_.y);
  finger_.down = false;
  finger_.speed = 0;
}

// Lifts now and goes down again at `x` a moment later.
void HumanBot::regrip(float x) {
  release();
  finger_.upUntil = now() + random_.LogNormal(kLiftMedian, kLiftSpread, kLiftMin, kLiftMax);
  finger_.downAt = x;
}

bool HumanBot::lifting() const { return finger_.upUntil >= 0 && now() < finger_.upUntil; }

// ---------------------------------------------------------------- how it drags

void HumanBot::moveFinger(const TowerController& base) {
  const float w = width(), margin = w * 0.06f;
  const float dt = frameTime();
  const float top = float(kTopSpeedWidths) * w, accel = top / float(kSpeedUpSeconds);
  float want = 0.0f;  // pixels to go
  if (!active_.hold) want = -(active_.goal - base.currentAngle) / base.rotateSpeed * w;
  if (std::fabs(want) < 0.5f) want = 0.0f;
  // Out of room on this side: stop at the edge, then take a new grip on the other side.
  float to = std::clamp(finger_.x + want, margin, w - margin) - finger_.x;
  if (want != 0.0f && std::fabs(to) < 0.5f && finger_.speed == 0.0f) {
    regrip(homeX() - std::copysign(w * 0.3f, want));
    return;
  }
  // Idle far off the middle: back to the middle, for room either way.
  if (want == 0.0f && finger_.speed == 0.0f && std::fabs(finger_.x - homeX()) > w * 0.32f) {
    regrip(homeX() + float(random_.Normal()) * w * 0.04f);
    return;
  }
  const float desired = std::copysign(std::min(top, std::sqrt(2.0f * accel * std::fabs(to))), to);
  finger_.speed += std::clamp(desired - finger_.speed, -accel * dt, accel * dt);
  float step = finger_.speed * dt;
  // Arriving: it stops on the spot (still slowing down from the other way, it goes on a little).
  if (to == 0.0f || (std::signbit(step) == std::signbit(to) && std::fabs(step) >= std::fabs(to))) {
    step = to;
    finger_.speed = 0.0f;
  }
  if (step == 0.0f) return;
  finger_.x = std::clamp(finger_.x + step, 1.0f, w - 1.0f);
  engine::Input::Move(finger_.x, finger_.y);
}

void HumanBot::steer(BallController& ball, const TowerController& base) {
  report_.topSpeedPx = kTopSpeedWidths * double(width());
  if (!finger_.down) {
    if (lifting()) return;
    const float x = finger_.upUntil >= 0 ? finger_.downAt : homeX() + float(random_.Normal()) * width() * 0.04f;
    // A new stroke starts from a fresh look.
    if (finger_.upUntil >= 0) {
      active_ = {};
      nextLook_ = now();
    }
    finger_.upUntil = -1;
    press(std::clamp(x, width() * 0.1f, width() * 0.9f), homeY());
    return;
  }
  if (pendingAt_ >= 0 && now() >= pendingAt_) {
    active_ = pending_;
    pendingAt_ = -1;
  }
  // A new layer to fall towards is looked at at once; otherwise it looks again a reaction time on.
  const bool newLayer = ball.nextLayerIndex != lookedAtLayer_ && !(pendingAt_ >= 0 && pending_.committed);
  if (newLayer || now() >= nextLook_) {
    const double reaction = random_.LogNormal(kReactionMedian, kReactionSpread, kReactionMin, kReactionMax);
    report_.reactionMs = reaction * 1000.0;
    pending_ = look(ball, base, reaction);
    pendingAt_ = now() + std::max(reaction, pending_.startIn);
    nextLook_ = pendingAt_;
    lookedAtLayer_ = ball.nextLayerIndex;
  }
  report_.doing = active_.why.empty() ? "steering" : active_.why;
  report_.hasTarget = !active_.hold;
  report_.targetLayer = active_.hold ? -1 : active_.layer;
  report_.goalAngle = active_.hold ? 0.0 : active_.goal;
  report_.turnLeft = active_.hold ? 0.0 : active_.goal - base.currentAngle;
  moveFinger(base);
}

void HumanBot::forgetPlay() {
  active_ = {};
  pending_ = {};
  pendingAt_ = -1;
  nextLook_ = -1;
  lookedAtLayer_ = -1;
  heededFor_ = -1;
  report_.hasTarget = false;
  report_.targetLayer = -1;
  report_.turnLeft = 0;
}
