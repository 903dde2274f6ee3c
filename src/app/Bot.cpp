#include "app/Bot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/BotControls.h"
#include "app/BotRings.h"
#include "ball/BallController.h"
#include "diagnostics/GameLog.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdServices.h"
#include "tower/LayerPassage.h"
#include "tower/TowerController.h"

namespace {
using LayerPassage::Ring;

float homeX() { return float(engine::Screen::width) * 0.5f; }
float homeY() { return float(engine::Screen::height) * 0.7f; }

// ---------------------------------------------------------------- what it sees

// One layer as the ball meets it.
struct Approach {
  const Ring* ring = nullptr;
  float angle = 0.0f;     // of the ball's middle, seen from the layer
  float reach = 0.0f;     // degrees the tower can still turn before the ball is upon it
  bool harmless = false;  // a deadly spot there doesn't kill (smash, shield, boost)
};

// The ball over the layer it falls towards, and the layer after that.
struct Sight {
  Approach here, below;
  bool hasBelow = false;
  bool mayTurn = false;  // far enough above `here` that a turn can't sweep a segment into it
};

using BotRings::BallRadius;

float frameTime() { return engine::Time::deltaTime > 0.0f ? engine::Time::deltaTime : 1.0f / 60.0f; }

// The most the tower turns in a frame, degrees.
float turnPerFrame(const TowerController& base) { return base.maxRotSpeed * base.rotateSpeed; }

// Whether a ball `clearance` above a layer's top, moving up at `vy`, is far enough away that a
// turn now lands before the ball does: the tower turns in this frame, the ball meets it in the
// next frame's physics.
bool clearOf(float clearance, float vy) { return clearance > 0.3f + std::max(0.0f, -vy) * frameTime(); }

// Frames of turning left before a ball at that height and speed is too close (drag left out,
// so it errs on the short side).
int framesLeft(float clearance, float vy) {
  const float dt = frameTime(), g = engine::Physics::gravity.y;
  int n = 0;
  for (; n < 120 && clearOf(clearance, vy); ++n) {
    clearance += vy * dt;
    vy = std::max(vy + g * dt, -engine::Physics::kMaxSpeed);
  }
  return n;
}

// A contact that smashes rather than kills: the combo at the threshold, the shield or a boost.
bool smashes(const BallController& ball, int64_t combo) {
  return ball.inBoost || ball.shieldShown() || combo > int64_t(Profile::currentLevel) * 3 + 3;
}

std::optional<Sight> look(BotRings::Cache& rings, BallController& ball, const TowerController& base) {
  engine::GameObject* layer = ball.nextLayer();
  if (!layer) return std::nullopt;
  const engine::Vec3 pos = ball.gameObject()->position();
  const float radius = BallRadius(ball);
  const float vy = ball.body() ? ball.body()->velocity.y : 0.0f;
  const float g = std::fabs(engine::Physics::gravity.y);

  Sight s;
  const LayerPassage::Polar p = LayerPassage::OnLayer(layer, pos);
  s.here.ring = &rings.Of(layer, p.radius, radius);
  s.here.angle = p.angle;
  const float clearance = pos.y - radius - (layer->position().y + s.here.ring->top());
  s.mayTurn = clearOf(clearance, vy);
  s.here.reach = float(framesLeft(clearance, vy)) * turnPerFrame(base);
  s.here.harmless = smashes(ball, ball.combo);

  const size_t after = size_t(ball.nextLayerIndex) + 1;
  engine::GameObject* next = after < base.layers.size() ? base.layers[after].get() : nullptr;
  if (next) {
    const LayerPassage::Polar q = LayerPassage::OnLayer(next, pos);
    s.below.ring = &rings.Of(next, q.radius, radius);
    s.below.angle = q.angle;
    // Falling through `here` from the top of this bounce: the speed as it passes, then the drop
    // to the next top.
    const float apex = vy > 0.0f ? pos.y + vy * vy / (2.0f * g) : pos.y;
    const float drop = std::max(0.0f, apex - layer->position().y);
    const float vPass =
        -std::min(std::sqrt(vy < 0.0f ? vy * vy + 2.0f * g * drop : 2.0f * g * drop), engine::Physics::kMaxSpeed);
    const float gap = layer->position().y - radius - (next->position().y + s.below.ring->top());
    s.below.reach = float(framesLeft(gap, vPass)) * turnPerFrame(base);
    // Passing without a contact on `here` adds a level's worth to the combo; a contact resets it.
    const engine::GameObject* landed = ball.landedSegment.get();
    const int64_t combo = (landed && landed->parent() == layer ? int64_t(Profile::currentLevel) + 1 : ball.combo) +
                          int64_t(Profile::currentLevel) + 1;
    s.below.harmless = smashes(ball, combo);
    s.hasBelow = true;
  }
  return s;
}

// ---------------------------------------------------------------- what it decides

float wrap180(float d) { return engine::Repeat(d + 180.0f, 360.0f) - 180.0f; }

bool deadlyAt(const Approach& a, float angle) { return !a.harmless && a.ring->touchesDeadly(angle); }

// What falling onto the next layer at `angle` costs: nothing over a way through, a little over a
// safe spot, more where it must turn on the way down, and a lot where it can't get clear.
float landingCost(const Approach& below, int angle) {
  if (below.harmless || below.ring->passes(angle)) return 0.0f;
  if (!below.ring->touchesDeadly(angle)) return 15.0f;
  const int away = below.ring->safeDistance(angle);
  return float(away) <= below.reach - 10.0f ? 30.0f + float(away) : 1000.0f;
}

// To win: through a gap the next layer's way lines up with, else onto a safe spot; only turns it
// can finish before the ball arrives. Close above the layer, only a deadly spot is worth a sweep.
float winTurn(const Sight& s) {
  const Approach& h = s.here;
  if (!s.mayTurn) {
    if (!deadlyAt(h, h.angle)) return 0.0f;
    return h.ring->TurnTo(Ring::kLandSafely, h.angle).value_or(0.0f);
  }
  float best = 0.0f, bestCost = 1e9f;
  for (int a = 0; a < Ring::kDegrees; ++a) {
    const float d = wrap180(float(a) - h.angle);
    if (std::fabs(d) > h.reach) continue;
    float cost;
    if (h.ring->passes(a)) {
      const int below = int(std::lround(float(a) + (s.hasBelow ? s.below.angle - h.angle : 0.0f)));
      cost = (s.hasBelow ? landingCost(s.below, below) : 0.0f) + float(std::max(0, 6 - h.ring->passDepth(a))) * 4.0f;
    } else if (!deadlyAt(h, float(a))) {
      cost = 200.0f;  // a bounce costs time, nothing more
    } else {
      continue;
    }
    cost += std::fabs(d) * 0.25f;
    if (cost < bestCost) bestCost = cost, best = d;
  }
  if (bestCost < 1e9f) return std::fabs(best) < 0.5f ? 0.0f : best;
  // Nothing good within reach: at least away from a deadly spot.
  return deadlyAt(h, h.angle) ? h.ring->TurnTo(Ring::kLandSafely, h.angle).value_or(0.0f) : 0.0f;
}

// To lose: onto a deadly spot, sweeping one in if need be; a layer without one is fallen through.
float loseTurn(const Sight& s) {
  const Approach& h = s.here;
  if (auto t = h.ring->TurnTo(Ring::kHitDeadly, h.angle)) return *t;
  if (!s.mayTurn) return 0.0f;
  return h.ring->TurnTo(Ring::kPassThrough, h.angle).value_or(0.0f);
}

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
  const float w = float(engine::Screen::width);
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
  if (!ball || !base || !ball->inPlay || !ball->gameStarted || BallController::playState != PlayState::Playing) {
    release();
    return;
  }
  const std::optional<Sight> s = look(rings_, *ball, *base);
  if (!s) return;
  drag(*base, mode_ == Mode::Win ? winTurn(*s) : loseTurn(*s));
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
        GameLog::Info("[Bot] level " + std::to_string(Profile::currentLevel + 1) + " lost", GameLog::OffScreen);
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
  if (!lastLevel_) lastLevel_ = Profile::currentLevel;
  if (Profile::currentLevel > *lastLevel_)
    GameLog::Info("[Bot] level " + std::to_string(Profile::currentLevel) + " won", GameLog::OffScreen);
  lastLevel_ = Profile::currentLevel;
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
