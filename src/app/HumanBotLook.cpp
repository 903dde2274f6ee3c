// What the human-like bot sees of the tower (only what the camera shows) and the plan it makes
// of it: the gap to aim at, a turn timed to the drop, or waiting for the next bounce.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/HumanBot.h"
#include "ball/BallController.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "tower/LayerPassage.h"
#include "tower/TowerController.h"

namespace {
using BotRings::BallRadius;
using LayerPassage::Ring;

float wrap180(float d) { return engine::Repeat(d + 180.0f, 360.0f) - 180.0f; }

// ---------------------------------------------------------------- what it sees

// Whether some of the circle the ball travels over a layer is in the camera's view.
bool onScreen(const engine::GameObject* layer, float pathRadius) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam || !layer) return true;
  const engine::GameObject* eye = cam->gameObject();
  const engine::Vec3 at = eye->position();
  const engine::Quat toCamera = eye->rotation().Normalized().Inverse();
  const float aspect = engine::Screen::Current().height > 0
                           ? float(engine::Screen::Current().width) / float(engine::Screen::Current().height)
                           : 1.0f;
  const float tanY = std::tan(cam->fieldOfView * 0.5f * engine::kDeg2Rad), tanX = tanY * aspect;
  for (int k = 0; k < 16; ++k) {
    const float a = float(k) * 22.5f * engine::kDeg2Rad;
    const engine::Vec3 p =
        toCamera * (layer->TransformPoint({pathRadius * std::cos(a), 0.0f, pathRadius * std::sin(a)}) - at);
    if (p.z > cam->nearClip && std::fabs(p.y) <= p.z * tanY && std::fabs(p.x) <= p.z * tanX) return true;
  }
  return false;
}

// A run of degrees the ball falls through, and where in it a person aims: its middle.
struct Gap {
  float middle = 0;
  int width = 0;
};
std::vector<Gap> gapsOf(const Ring& r) {
  std::vector<Gap> out;
  int start = 0;
  while (start < Ring::kDegrees && r.passes(start)) ++start;  // begin after a degree it doesn't pass
  if (start == Ring::kDegrees) return {{0.0f, Ring::kDegrees}};
  for (int k = 1; k <= Ring::kDegrees;) {
    const int d = start + k;
    if (!r.passes(d)) {
      ++k;
      continue;
    }
    int n = 0;
    while (n < Ring::kDegrees && r.passes(d + n)) ++n;
    out.push_back({engine::Repeat(float(d) + float(n - 1) * 0.5f, 360.0f), n});
    k += n;
  }
  return out;
}

// Seconds until a ball `clearance` above a surface, moving up at `vy`, comes down onto it.
float secondsToLand(float clearance, float vy) {
  const float g = std::max(1.0f, std::fabs(engine::Physics::gravity.y));
  clearance = std::max(0.0f, clearance);
  return (vy + std::sqrt(vy * vy + 2.0f * g * clearance)) / g;
}
}  // namespace

// ---------------------------------------------------------------- what it decides

float HumanBot::degreesPerSecond(const TowerController& base) { return float(kTopSpeedWidths) * base.rotateSpeed; }

// What it makes of the screen at a glance, to be done a reaction time later.
HumanBot::Plan HumanBot::look(BallController& ball, const TowerController& base, double reaction) {
  Plan p;
  p.layer = ball.nextLayerIndex;
  engine::GameObject* layer = ball.nextLayer();
  if (!layer) return p;
  // A ball that smashes what it meets (on fire, boosted or shielded) needs no steering.
  if (ball.atSmashThreshold() || ball.inBoost || ball.shieldShown()) {
    p.why = "the ball smashes through";
    return p;
  }
  const engine::Vec3 pos = ball.gameObject()->position();
  const float radius = BallRadius(ball);
  const LayerPassage::Polar here = LayerPassage::OnLayer(layer, pos);
  if (!onScreen(layer, here.radius)) return p;
  const Ring& ring = rings_.Of(layer, here.radius, radius);
  const float vy = ball.body() ? ball.body()->velocity.y : 0.0f;
  const float clearance = pos.y - radius - (layer->position().y + ring.top());
  // Its sense of when the ball comes down and how far it can turn by then.
  const float landIn = secondsToLand(clearance, vy) * float(1.0 + kTimeSense * random_.Normal());
  const float speed = degreesPerSecond(base) * float(1.0 + kSpeedSense * random_.Normal());
  const float reach = std::max(0.0f, landIn - float(reaction) - float(kSpeedUpSeconds)) * speed;

  // The layer below, when it is on screen and heeded.
  const size_t after = size_t(ball.nextLayerIndex) + 1;
  engine::GameObject* next = after < base.layers.size() ? base.layers[after].get() : nullptr;
  const Ring* below = nullptr;
  float belowOffset = 0;
  // Once it has heeded the layer below for this layer, it keeps it in mind.
  if (next && (heededFor_ == p.layer || random_.Uniform() < kLookBelow)) {
    heededFor_ = p.layer;
    const LayerPassage::Polar q = LayerPassage::OnLayer(next, pos);
    if (onScreen(next, q.radius)) {
      below = &rings_.Of(next, q.radius, radius);
      belowOffset = q.angle - here.angle;
    }
  }

  // What it decides starts a reaction time from now, where the stroke under way has got to by
  // then: it judges from there.
  float coming = 0.0f;
  if (!active_.hold) {
    const float left = active_.goal - base.currentAngle;
    coming = std::copysign(std::min(std::fabs(left), degreesPerSecond(base) * float(reaction)), left);
  }
  const float at = here.angle + coming;

  // Where the ball would land below after dropping through `here` at `angle`, and the turn off a
  // deadly spot there, if one close enough is safe.
  auto escapeBelow = [&](float angle) -> std::optional<float> {
    const float under = angle + belowOffset;
    if (!below || !below->touchesDeadly(under)) return 0.0f;
    const std::optional<float> t = below->TurnTo(Ring::kLandSafely, under);
    if (!t || std::fabs(*t) > kSweepMost) return std::nullopt;
    return *t;
  };

  // Over a way through: it lets the ball drop. Over a deadly spot below, it turns as the ball
  // drops, timed from the bounce it sees, so the ball lands beside the spot; with no safe spot
  // close enough there, it looks for another way.
  const std::optional<float> off = ring.passes(at) ? escapeBelow(at) : std::nullopt;
  if (off && *off == 0.0f) {
    p.why = "dropping through";
    return p;
  }
  if (off) {
    // Timed from the bounce: the turn begins just before the ball reaches the layer.
    p.startIn = std::max(0.0, double(landIn) - kSweepLead);
    const float turn = *off + std::copysign(float(kSweepMargin), *off);
    p.hold = false;
    p.why = "turning as it drops";
    p.committed = true;
    p.gapMiddle = at;
    p.goal =
        base.currentAngle + coming + turn + float((kAimSpread + kStrokeError * std::fabs(turn)) * random_.Normal());
    return p;
  }

  const std::vector<Gap> gaps = gapsOf(ring);
  if (gaps.empty()) return p;
  // Cost of a gap: the turn it takes; landing on something deadly on the way down if the turn
  // can't be done before the ball lands; and what lies below it (a turn as the ball drops gets
  // it past a deadly spot there, at some risk).
  auto cost = [&](const Gap& g) {
    const float d = wrap180(g.middle - at);
    float c = std::fabs(d) + 200.0f / float(std::max(1, g.width));  // a narrow gap is harder to hit
    if (std::fabs(d) > reach) {
      const float landsAt = at + std::copysign(reach, d);
      if (ring.touchesDeadly(landsAt)) c += 400.0f;
    }
    if (below) {
      const float under = g.middle + belowOffset;
      if (below->touchesDeadly(under))
        c += escapeBelow(g.middle) ? 80.0f : 200.0f;
      else if (below->passes(under))
        c -= 30.0f;
    }
    return c;
  };
  size_t best = 0;
  float bestCost = 1e9f;
  for (size_t i = 0; i < gaps.size(); ++i)
    if (const float c = cost(gaps[i]); c < bestCost) bestCost = c, best = i;
  if (gaps.size() > 1 && random_.Uniform() < kMisjudge) {
    best = size_t(random_.Uniform() * double(gaps.size())) % gaps.size();
    p.why = "misjudged";
  }
  const Gap& gap = gaps[best];
  float d = wrap180(gap.middle - at);
  // A gap over a deadly spot below: it aims at the side it will turn towards as the ball drops,
  // and doesn't bring the ball there just before it comes down, with no time left to time that turn.
  if (const std::optional<float> off = escapeBelow(gap.middle); off && *off != 0.0f) {
    d += std::copysign(std::max(0.0f, float(gap.width) * 0.5f - 6.0f), *off);
    const float spare = landIn - (float(reaction) + std::fabs(d) / speed);
    if (spare > 0.0f && spare < 0.25f && !ring.touchesDeadly(at)) {
      p.why = "waiting for the bounce";
      return p;
    }
  }

  // Too far to get there before the ball lands on something deadly: a step towards it to a safe
  // spot it can reach now, or off the deadly spot it is over, or it waits for the next bounce.
  float turn = d;
  if (std::fabs(d) > reach && ring.touchesDeadly(at + std::copysign(reach, d))) {
    std::optional<float> step;
    for (float r = std::floor(reach); r >= 0.0f; r -= 1.0f)
      if (!ring.touchesDeadly(at + std::copysign(r, d))) {
        step = std::copysign(r, d);
        break;
      }
    if (step && std::fabs(*step) >= 6.0f) {
      turn = *step;
      p.why = "a step towards the gap";
    } else if (ring.touchesDeadly(at)) {
      turn = ring.TurnTo(Ring::kLandSafely, at).value_or(0.0f);
      p.why = "off the deadly spot";
    } else {
      p.why = "waiting for the bounce";
      return p;
    }
  } else if (p.why.empty()) {
    p.why = "to the gap";
  }

  // Still on course for the same gap: keep the aim it has, as a person keeps a choice.
  if (!active_.hold && active_.layer == p.layer && std::fabs(wrap180(active_.gapMiddle - gap.middle)) < 3.0f &&
      turn == d && ring.passes(here.angle + (active_.goal - base.currentAngle))) {
    p.hold = false;
    p.goal = active_.goal;
    p.gapMiddle = gap.middle;
    return p;
  }
  p.hold = false;
  p.gapMiddle = gap.middle;
  p.goal = base.currentAngle + coming + turn + float((kAimSpread + kStrokeError * std::fabs(turn)) * random_.Normal());
  return p;
}
