#include "app/BotSight.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ball/BallController.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "tower/TowerController.h"

namespace BotSight {
namespace {
using BotRings::BallRadius;
using LayerPassage::Ring;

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
  return ball.inBoost || ball.shieldShown() || combo > int64_t(Profile::Current().currentLevel) * 3 + 3;
}
}  // namespace

std::optional<Sight> Look(BotRings::Cache& rings, BallController& ball, const TowerController& base) {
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
    const int64_t combo =
        (landed && landed->parent() == layer ? int64_t(Profile::Current().currentLevel) + 1 : ball.combo) +
        int64_t(Profile::Current().currentLevel) + 1;
    s.below.harmless = smashes(ball, combo);
    s.hasBelow = true;
  }
  return s;
}

// ---------------------------------------------------------------- what it decides

namespace {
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
}  // namespace

// To win: through a gap the next layer's way lines up with, else onto a safe spot; only turns it
// can finish before the ball arrives. Close above the layer, only a deadly spot is worth a sweep.
float WinTurn(const Sight& s) {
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
float LoseTurn(const Sight& s) {
  const Approach& h = s.here;
  if (auto t = h.ring->TurnTo(Ring::kHitDeadly, h.angle)) return *t;
  if (!s.mayTurn) return 0.0f;
  return h.ring->TurnTo(Ring::kPassThrough, h.angle).value_or(0.0f);
}

}  // namespace BotSight
