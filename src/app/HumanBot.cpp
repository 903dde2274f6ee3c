#include "app/HumanBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>

#include "app/BotControls.h"
#include "app/BotRings.h"
#include "ball/mc.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/services/AdServices.h"
#include "tower/Base.h"
#include "tower/LayerPassage.h"

namespace HumanBot {
namespace {
using LayerPassage::Ring;

// ---------------------------------------------------------------- a person's limits

// Reaction: log-normal about its median, as measured reaction times are, within what people reach.
constexpr double kReactionMedian = 0.21, kReactionSpread = 0.25, kReactionMin = 0.13, kReactionMax = 0.50;
// The finger: at most this many screen widths a second, reached after a short speed-up.
constexpr double kTopSpeedWidths = 1.2, kSpeedUpSeconds = 0.09;
// Aim: a stroke ends off by a share of its length and a little more (degrees), as a finger does.
constexpr double kStrokeError = 0.08, kAimSpread = 2.0;
// Judgement: how often a choice of gap is not thought through, how often it heeds the layer
// below when that is on screen, and how far off its sense of time and of its own speed is.
constexpr double kMisjudge = 0.06, kLookBelow = 0.8, kTimeSense = 0.15, kSpeedSense = 0.10;
// Turning as the ball drops through onto a deadly spot: begun this long before the ball reaches
// the layer, no further than this, and this far into the safe side.
constexpr double kSweepLead = 0.06, kSweepMost = 70.0, kSweepMargin = 6.0;
// Taps on the screens: time to read and reach a control; a tap's length.
constexpr double kTapMedian = 0.55, kTapSpread = 0.30, kTapMin = 0.30, kTapMax = 1.60, kTapHold = 0.08;
// Taking the finger off and putting it down again.
constexpr double kLiftMedian = 0.14, kLiftSpread = 0.25, kLiftMin = 0.08, kLiftMax = 0.30;
// An ad is closed after about this long.
constexpr double kAdMedian = 1.0, kAdSpread = 0.3, kAdMin = 0.5, kAdMax = 2.5;
// Revives: sometimes, once a game, and only with half the tower behind it.
constexpr double kReviveChance = 0.5, kReviveFrom = 0.5;
// Gives up on a revive that didn't happen (no ad to watch, say) after this long.
constexpr double kReviveGiveUp = 4.0;

// ---------------------------------------------------------------- its own random numbers

// Its draws come from a generator of its own, so the game's random numbers are the same with the
// bot as without it; the distributions are written out so that a seed plays alike everywhere.
std::mt19937_64 g_rng;
double uniform() { return double(g_rng() >> 11) * (1.0 / 9007199254740992.0); }
double normal() {
  const double u = std::max(uniform(), 1e-300), v = uniform();
  return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}
double logNormal(double median, double spread, double lo, double hi) {
  return std::clamp(median * std::exp(spread * normal()), lo, hi);
}

Report g_report;
BotControls g_controls;

double now() { return engine::Time::unscaledTime; }
float frameTime() { return engine::Time::deltaTime > 0.0f ? engine::Time::deltaTime : 1.0f / 60.0f; }
float width() { return float(engine::Screen::Current().width); }
float wrap180(float d) { return engine::Repeat(d + 180.0f, 360.0f) - 180.0f; }

// ---------------------------------------------------------------- the finger

struct Finger {
  bool down = false;
  float x = 0, y = 0;
  float speed = 0;      // pixels per second, signed
  double upUntil = -1;  // lifted until then (taking a new grip)
  float downAt = 0;     // where it goes down again
  double tapEnds = -1;  // a tap's release
};
Finger g_finger;

float homeX() { return width() * 0.5f; }
float homeY() { return float(engine::Screen::Current().height) * 0.7f; }

void press(float x, float y) {
  engine::Input::Press(x, y);
  g_finger.down = true;
  g_finger.x = x;
  g_finger.y = y;
  g_finger.speed = 0;
}

// Lifts where it last moved to, so the tower sees no swipe and nothing coasts.
void release() {
  if (!g_finger.down) return;
  engine::Input::Release(g_finger.x, g_finger.y);
  g_finger.down = false;
  g_finger.speed = 0;
}

// Lifts now and goes down again at `x` a moment later.
void regrip(float x) {
  release();
  g_finger.upUntil = now() + logNormal(kLiftMedian, kLiftSpread, kLiftMin, kLiftMax);
  g_finger.downAt = x;
}

bool lifting() { return g_finger.upUntil >= 0 && now() < g_finger.upUntil; }

// ---------------------------------------------------------------- the screens

struct TapTarget {
  engine::ObjectRef control;
  std::string name;
  double readyAt = 0;  // when it has read the control and its finger is there
};
TapTarget g_tap;
double g_busyUntil = -1;  // after a tap, the control does its work (a reload, an animation)

// Works towards a tap on a shown control: reads it, waits until it takes taps, then taps it.
// True while that is under way.
bool tapTowards(size_t name) {
  engine::GameObject* g = g_controls.Shown(name);
  if (!g) return false;
  if (g_tap.control.get() != g)
    g_tap = {g, BotControls::NameOf(name), now() + logNormal(kTapMedian, kTapSpread, kTapMin, kTapMax)};
  g_report.doing = "tapping " + g_tap.name;
  if (now() < g_tap.readyAt || !BotControls::TakesTap(g)) return true;
  if (g_finger.down) {
    release();
    return true;
  }
  const engine::Rect r = engine::ScreenRectOf(g);
  press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  g_finger.tapEnds = now() + kTapHold;
  g_tap = {};
  g_busyUntil = now() + kTapHold + 0.3;
  return true;
}

// ---------------------------------------------------------------- the games it plays

enum class Phase { None, Playing, Dead };
Phase g_phase = Phase::None;
double g_stretchFrom = 0;  // game time when the current stretch of play began

Game* current() { return g_phase == Phase::None || g_report.games.empty() ? nullptr : &g_report.games.back(); }

void endGame(const char* result) {
  if (Game* g = current()) {
    if (g_phase == Phase::Playing) g->playSeconds += engine::Time::time - g_stretchFrom;
    g->result = result;
    ++g_report.gamesEnded;
    engine::Log::Info("[HumanBot] level " + std::to_string(g->level) + " " + result + " after " +
                      std::to_string(g->playSeconds) + " s");
  }
  g_phase = Phase::None;
}

// Follows the ball's state from frame to frame: a game opens when play begins and ends at the
// win, or when it chooses not to revive.
void followGame(mc* ball) {
  const userstat s = mc::stat == userstat::ADING ? mc::statbak : mc::stat;
  const bool inPlay = ball && ball->isActive && ball->isGameStarted && s == userstat::PLAYING;
  if (g_phase == Phase::None) {
    if (!inPlay) return;
    Base* base = Base::Instance();
    Game g;
    g.level = Base::currentLevel + 1;
    g.layers = base ? int(base->platforms.size()) : 0;
    g.result = "playing";
    g_report.games.push_back(g);
    g_phase = Phase::Playing;
    g_stretchFrom = engine::Time::time;
    return;
  }
  Game& g = g_report.games.back();
  if (ball) g.passed = std::max(g.passed, ball->currentPlayformId);
  if (g_phase == Phase::Playing && s == userstat::DEAD) {
    g.playSeconds += engine::Time::time - g_stretchFrom;
    g_phase = Phase::Dead;
  } else if (g_phase == Phase::Dead && inPlay) {
    ++g.revives;
    g_phase = Phase::Playing;
    g_stretchFrom = engine::Time::time;
  } else if (g_phase == Phase::Playing && s == userstat::EVENT) {
    endGame("won");
  }
}

// ---------------------------------------------------------------- the fail panel

enum class Choice { None, Restart, PaidRevive, WatchToRevive };
Choice g_choice = Choice::None;
double g_choiceAt = 0;

void decide(const mc& ball) {
  Game* g = current();
  const Base* base = Base::Instance();
  const int layers = base ? int(base->platforms.size()) : 0;
  const double done = layers > 1 ? double(ball.currentPlayformId) / double(layers - 1) : 0.0;
  const int price = engine::Prefs::GetInt("ReviveCount", 0) + 1;
  const bool wants = g && g->revives == 0 && done >= kReviveFrom && uniform() < kReviveChance;
  g_choice = Choice::Restart;
  if (wants && g_controls.Shown(BotControls::kReviveButton) &&
      (Base::isInifiteRevive || Base::currentReverseMoney >= price))
    g_choice = Choice::PaidRevive;
  else if (wants && g_controls.Shown(BotControls::kWatchToReviveButton))
    g_choice = Choice::WatchToRevive;
  g_choiceAt = now();
  if (g_choice == Choice::Restart) endGame("died");
}

// True while the fail panel has its attention.
bool failPanel(mc* ball) {
  if (!ball || mc::stat != userstat::DEAD || !g_controls.Shown(BotControls::kRestartMenu)) {
    g_choice = Choice::None;
    return false;
  }
  if (g_choice == Choice::None) {
    // It looks at the panel once it is in, as a person reads it then.
    bool in = false;
    for (size_t b : {BotControls::kRestartButton, BotControls::kReviveButton, BotControls::kWatchToReviveButton})
      in = in || BotControls::TakesTap(g_controls.Shown(b));
    if (!in) {
      g_report.doing = "looking at the fail panel";
      return true;
    }
    decide(*ball);
  }
  if (g_choice != Choice::Restart && now() - g_choiceAt > kReviveGiveUp) {
    g_choice = Choice::Restart;
    endGame("died");
  }
  const size_t button = g_choice == Choice::PaidRevive      ? BotControls::kReviveButton
                        : g_choice == Choice::WatchToRevive ? BotControls::kWatchToReviveButton
                                                            : BotControls::kRestartButton;
  if (!tapTowards(button)) g_report.doing = "waiting for " + std::string(BotControls::NameOf(button));
  return true;
}

// ---------------------------------------------------------------- what it sees

// Whether some of the circle the ball travels over a layer is in the camera's view.
bool onScreen(const engine::GameObject* layer, float pathRadius) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam || !layer) return true;
  const engine::GameObject* eye = cam->gameObject();
  const engine::Vec3 at = eye->position();
  const engine::Quat toCamera = eye->rotation().Normalized().Inverse();
  const float aspect = engine::Screen::Current().height > 0 ? width() / float(engine::Screen::Current().height) : 1.0f;
  const float tanY = std::tan(cam->fieldOfView * 0.5f * engine::kDeg2Rad), tanX = tanY * aspect;
  for (int k = 0; k < 16; ++k) {
    const float a = float(k) * 22.5f * engine::kDeg2Rad;
    const engine::Vec3 p =
        toCamera * (layer->TransformPoint({pathRadius * std::cos(a), 0.0f, pathRadius * std::sin(a)}) - at);
    if (p.z > cam->nearClip && std::fabs(p.y) <= p.z * tanY && std::fabs(p.x) <= p.z * tanX) return true;
  }
  return false;
}

// The two layers looked at last.
BotRings::Cache g_rings;
using BotRings::BallRadius;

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

// ---------------------------------------------------------------- what it decides

struct Plan {
  bool hold = true;
  float goal = 0;       // the tower angle to drag to
  int layer = -1;       // the layer it was made for
  float gapMiddle = 0;  // the gap aimed at, in that layer's angles
  std::string why;
  double startIn = 0;      // seconds after the look it means to start, if later than it can
  bool committed = false;  // timed to the ball: what it sees meanwhile doesn't call it off
};
Plan g_active, g_pending;
int g_heededFor = -1;  // the layer for which it heeded the layer below
double g_pendingAt = -1, g_nextLook = -1;
int g_lookedAtLayer = -1;

float degreesPerSecond(const Base& base) { return float(kTopSpeedWidths) * base.rotateSpeed; }

// What it makes of the screen at a glance, to be done a reaction time later.
Plan look(mc& ball, const Base& base, double reaction) {
  Plan p;
  p.layer = ball.currentPlayformId;
  engine::GameObject* layer = ball.nextLayer();
  if (!layer) return p;
  // A ball that smashes what it meets (on fire, boosted or shielded) needs no steering.
  if (ball.atSmashThreshold() || ball.isInBoost || ball.shieldShown()) {
    p.why = "the ball smashes through";
    return p;
  }
  const engine::Vec3 pos = ball.gameObject()->position();
  const float radius = BallRadius(ball);
  const LayerPassage::Polar here = LayerPassage::OnLayer(layer, pos);
  if (!onScreen(layer, here.radius)) return p;
  const Ring& ring = g_rings.Of(layer, here.radius, radius);
  const float vy = ball.body() ? ball.body()->velocity.y : 0.0f;
  const float clearance = pos.y - radius - (layer->position().y + ring.top());
  // Its sense of when the ball comes down and how far it can turn by then.
  const float landIn = secondsToLand(clearance, vy) * float(1.0 + kTimeSense * normal());
  const float speed = degreesPerSecond(base) * float(1.0 + kSpeedSense * normal());
  const float reach = std::max(0.0f, landIn - float(reaction) - float(kSpeedUpSeconds)) * speed;

  // The layer below, when it is on screen and heeded.
  const size_t after = size_t(ball.currentPlayformId) + 1;
  engine::GameObject* next = after < base.platforms.size() ? base.platforms[after].get() : nullptr;
  const Ring* below = nullptr;
  float belowOffset = 0;
  // Once it has heeded the layer below for this layer, it keeps it in mind.
  if (next && (g_heededFor == p.layer || uniform() < kLookBelow)) {
    g_heededFor = p.layer;
    const LayerPassage::Polar q = LayerPassage::OnLayer(next, pos);
    if (onScreen(next, q.radius)) {
      below = &g_rings.Of(next, q.radius, radius);
      belowOffset = q.angle - here.angle;
    }
  }

  // What it decides starts a reaction time from now, where the stroke under way has got to by
  // then: it judges from there.
  float coming = 0.0f;
  if (!g_active.hold) {
    const float left = g_active.goal - base.currentAngle;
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
    p.goal = base.currentAngle + coming + turn + float((kAimSpread + kStrokeError * std::fabs(turn)) * normal());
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
  if (gaps.size() > 1 && uniform() < kMisjudge) {
    best = size_t(uniform() * double(gaps.size())) % gaps.size();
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
  if (!g_active.hold && g_active.layer == p.layer && std::fabs(wrap180(g_active.gapMiddle - gap.middle)) < 3.0f &&
      turn == d && ring.passes(here.angle + (g_active.goal - base.currentAngle))) {
    p.hold = false;
    p.goal = g_active.goal;
    p.gapMiddle = gap.middle;
    return p;
  }
  p.hold = false;
  p.gapMiddle = gap.middle;
  p.goal = base.currentAngle + coming + turn + float((kAimSpread + kStrokeError * std::fabs(turn)) * normal());
  return p;
}

// ---------------------------------------------------------------- how it drags

void moveFinger(const Base& base) {
  const float w = width(), margin = w * 0.06f;
  const float dt = frameTime();
  const float top = float(kTopSpeedWidths) * w, accel = top / float(kSpeedUpSeconds);
  float want = 0.0f;  // pixels to go
  if (!g_active.hold) want = -(g_active.goal - base.currentAngle) / base.rotateSpeed * w;
  if (std::fabs(want) < 0.5f) want = 0.0f;
  // Out of room on this side: stop at the edge, then take a new grip on the other side.
  float to = std::clamp(g_finger.x + want, margin, w - margin) - g_finger.x;
  if (want != 0.0f && std::fabs(to) < 0.5f && g_finger.speed == 0.0f) {
    regrip(homeX() - std::copysign(w * 0.3f, want));
    return;
  }
  // Idle far off the middle: back to the middle, for room either way.
  if (want == 0.0f && g_finger.speed == 0.0f && std::fabs(g_finger.x - homeX()) > w * 0.32f) {
    regrip(homeX() + float(normal()) * w * 0.04f);
    return;
  }
  const float desired = std::copysign(std::min(top, std::sqrt(2.0f * accel * std::fabs(to))), to);
  g_finger.speed += std::clamp(desired - g_finger.speed, -accel * dt, accel * dt);
  float step = g_finger.speed * dt;
  // Arriving: it stops on the spot (still slowing down from the other way, it goes on a little).
  if (to == 0.0f || (std::signbit(step) == std::signbit(to) && std::fabs(step) >= std::fabs(to))) {
    step = to;
    g_finger.speed = 0.0f;
  }
  if (step == 0.0f) return;
  g_finger.x = std::clamp(g_finger.x + step, 1.0f, w - 1.0f);
  engine::Input::Move(g_finger.x, g_finger.y);
}

void steer(mc& ball, const Base& base) {
  g_report.topSpeedPx = kTopSpeedWidths * double(width());
  if (!g_finger.down) {
    if (lifting()) return;
    const float x = g_finger.upUntil >= 0 ? g_finger.downAt : homeX() + float(normal()) * width() * 0.04f;
    // A new stroke starts from a fresh look.
    if (g_finger.upUntil >= 0) {
      g_active = {};
      g_nextLook = now();
    }
    g_finger.upUntil = -1;
    press(std::clamp(x, width() * 0.1f, width() * 0.9f), homeY());
    return;
  }
  if (g_pendingAt >= 0 && now() >= g_pendingAt) {
    g_active = g_pending;
    g_pendingAt = -1;
  }
  // A new layer to fall towards is looked at at once; otherwise it looks again a reaction time on.
  const bool newLayer = ball.currentPlayformId != g_lookedAtLayer && !(g_pendingAt >= 0 && g_pending.committed);
  if (newLayer || now() >= g_nextLook) {
    const double reaction = logNormal(kReactionMedian, kReactionSpread, kReactionMin, kReactionMax);
    g_report.reactionMs = reaction * 1000.0;
    g_pending = look(ball, base, reaction);
    g_pendingAt = now() + std::max(reaction, g_pending.startIn);
    g_nextLook = g_pendingAt;
    g_lookedAtLayer = ball.currentPlayformId;
  }
  g_report.doing = g_active.why.empty() ? "steering" : g_active.why;
  g_report.hasTarget = !g_active.hold;
  g_report.targetLayer = g_active.hold ? -1 : g_active.layer;
  g_report.goalAngle = g_active.hold ? 0.0 : g_active.goal;
  g_report.turnLeft = g_active.hold ? 0.0 : g_active.goal - base.currentAngle;
  moveFinger(base);
}

void forgetPlay() {
  g_active = {};
  g_pending = {};
  g_pendingAt = -1;
  g_nextLook = -1;
  g_lookedAtLayer = -1;
  g_heededFor = -1;
  g_report.hasTarget = false;
  g_report.targetLayer = -1;
  g_report.turnLeft = 0;
}

// ---------------------------------------------------------------- covers

double g_adCloseAt = -1;

// True while a full-screen ad covers the game: a video it watches for a revive runs to its end;
// any other ad is closed after a moment.
bool underAd() {
  const engine::services::CoveringAd ad = engine::services::AdServices::Covering();
  if (!ad.showing) {
    g_adCloseAt = -1;
    return false;
  }
  release();
  // Time under an ad doesn't count towards giving up on the revive it may bring.
  if (g_choice != Choice::None) g_choiceAt = now();
  if (g_choice == Choice::WatchToRevive && ad.timed) {
    g_report.doing = "watching the ad";
    return true;
  }
  if (g_adCloseAt < 0) g_adCloseAt = now() + logNormal(kAdMedian, kAdSpread, kAdMin, kAdMax);
  g_report.doing = "closing the ad";
  if (now() >= g_adCloseAt) {
    engine::services::AdServices::Close();
    g_adCloseAt = -1;
  }
  return true;
}
}  // namespace

void Begin(uint64_t seed) {
  End();
  g_rng.seed(seed);
  g_report = {};
  g_report.seed = seed;
  g_report.doing = "idle";
  g_finger = {};
  g_tap = {};
  g_busyUntil = -1;
  g_phase = Phase::None;
  g_choice = Choice::None;
  g_adCloseAt = -1;
  forgetPlay();
}

void End() { release(); }

const Report& State() { return g_report; }

void Step() {
  if (g_finger.tapEnds >= 0) {
    if (now() < g_finger.tapEnds) return;
    g_finger.tapEnds = -1;
    release();
    return;
  }
  mc* ball = mc::Instance();
  followGame(ball);
  if (underAd()) return;
  if (now() < g_busyUntil) return;
  g_controls.Refresh();
  if (failPanel(ball)) {
    forgetPlay();
    return;
  }
  for (size_t i = 0; i < BotControls::kClosers; ++i)
    if (tapTowards(i)) {
      forgetPlay();
      return;
    }
  g_tap = {};
  Base* base = Base::Instance();
  if (!ball || !base || !ball->isActive || !ball->isGameStarted || mc::stat != userstat::PLAYING) {
    release();
    forgetPlay();
    g_report.doing = "idle";
    return;
  }
  steer(*ball, *base);
}

}  // namespace HumanBot
