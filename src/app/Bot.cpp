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
#include "app/HumanBot.h"
#include "app/ScriptRunner.h"
#include "ball/mc.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/services/AdServices.h"
#include "tower/Base.h"
#include "tower/LayerPassage.h"

namespace Bot {
namespace {
using LayerPassage::Ring;

Mode g_mode = Mode::Off;
uint64_t g_seed = 0;

// ---------------------------------------------------------------- the finger

struct Finger {
  bool down = false;
  float x = 0, y = 0;
  int releaseIn = 0;  // a tap's release, frames from now
};
Finger g_finger;
int g_cooldown = 0;  // frames to let a tapped control do its work (a start animation, a reload)

float homeX() { return float(engine::Screen::Current().width) * 0.5f; }
float homeY() { return float(engine::Screen::Current().height) * 0.7f; }

void press(float x, float y) {
  engine::Input::Press(x, y);
  g_finger = {true, x, y, 0};
}

// Lifts where it last dragged to: the tower sees no swipe, so nothing coasts.
void release() {
  if (!g_finger.down) return;
  engine::Input::Release(g_finger.x, g_finger.y);
  g_finger.down = false;
}

// A press now and its release on the next step.
void tap(engine::GameObject* widget) {
  if (g_finger.down) {
    release();
    return;
  }
  const engine::Rect r = engine::ScreenRectOf(widget);
  press(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
  g_finger.releaseIn = 1;
  g_cooldown = 45;
}

BotControls g_controls;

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

// The two layers looked at last.
BotRings::Cache g_rings;
using BotRings::BallRadius;

float frameTime() { return engine::Time::deltaTime > 0.0f ? engine::Time::deltaTime : 1.0f / 60.0f; }

// The most the tower turns in a frame, degrees.
float turnPerFrame(const Base& base) { return base.maxRotSpeed * base.rotateSpeed; }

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
bool smashes(const mc& ball, int64_t combo) {
  return ball.isInBoost || ball.shieldShown() || combo > int64_t(Base::currentLevel) * 3 + 3;
}

std::optional<Sight> look(mc& ball, const Base& base) {
  engine::GameObject* layer = ball.nextLayer();
  if (!layer) return std::nullopt;
  const engine::Vec3 pos = ball.gameObject()->position();
  const float radius = BallRadius(ball);
  const float vy = ball.body() ? ball.body()->velocity.y : 0.0f;
  const float g = std::fabs(engine::Physics::gravity.y);

  Sight s;
  const LayerPassage::Polar p = LayerPassage::OnLayer(layer, pos);
  s.here.ring = &g_rings.Of(layer, p.radius, radius);
  s.here.angle = p.angle;
  const float clearance = pos.y - radius - (layer->position().y + s.here.ring->top());
  s.mayTurn = clearOf(clearance, vy);
  s.here.reach = float(framesLeft(clearance, vy)) * turnPerFrame(base);
  s.here.harmless = smashes(ball, ball.scoreInRow);

  const size_t after = size_t(ball.currentPlayformId) + 1;
  engine::GameObject* next = after < base.platforms.size() ? base.platforms[after].get() : nullptr;
  if (next) {
    const LayerPassage::Polar q = LayerPassage::OnLayer(next, pos);
    s.below.ring = &g_rings.Of(next, q.radius, radius);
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
    const engine::GameObject* landed = ball.currentPlatform.get();
    const int64_t combo = (landed && landed->parent() == layer ? int64_t(Base::currentLevel) + 1 : ball.scoreInRow) +
                          int64_t(Base::currentLevel) + 1;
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

// ---------------------------------------------------------------- how it drags

// Lifts and takes hold again in the middle, in one step: the release is where the last drag
// ended (so nothing coasts) and a fresh press turns nothing.
void regrip() {
  release();
  press(homeX(), homeY());
}

// Right drags lower the angle: dx pixels turn the tower by −dx / width × rotateSpeed, and no
// more than maxRotSpeed of the width counts in a frame.
void drag(const Base& base, float turn) {
  const float w = float(engine::Screen::Current().width);
  const float most = base.maxRotSpeed * w;
  const float dx = std::clamp(-turn / base.rotateSpeed * w, -most, most);
  const bool idle = std::fabs(dx) < 0.05f;
  if (!g_finger.down)
    press(homeX(), homeY());
  else if (idle && std::fabs(g_finger.x - homeX()) > w * 0.15f)
    regrip();  // room for the next turn
  else if (!idle && (g_finger.x + dx < 10.0f || g_finger.x + dx > w - 10.0f))
    regrip();
  if (idle) return;
  g_finger.x += dx;
  engine::Input::Move(g_finger.x, g_finger.y);
}

void steer() {
  mc* ball = mc::Instance();
  Base* base = Base::Instance();
  if (!ball || !base || !ball->isActive || !ball->isGameStarted || mc::stat != userstat::PLAYING) {
    release();
    return;
  }
  const std::optional<Sight> s = look(*ball, *base);
  if (!s) return;
  drag(*base, g_mode == Mode::Win ? winTurn(*s) : loseTurn(*s));
}

// Whether something had to be closed or tapped first.
bool closeWhatCovers() {
  if (engine::services::AdServices::Covering().showing) {
    if (g_finger.down)
      release();
    else
      engine::services::AdServices::Close();
    return true;
  }
  g_controls.Refresh();
  for (size_t i = 0; i < BotControls::kClosers; ++i)
    if (engine::GameObject* g = g_controls.Shown(i)) {
      tap(g);
      return true;
    }
  if (g_mode == Mode::Win && g_controls.Shown(BotControls::kRestartMenu))
    if (engine::GameObject* g = g_controls.Shown(BotControls::kRestartButton)) {
      if (!g_finger.down) engine::Log::Info("[Bot] level " + std::to_string(Base::currentLevel + 1) + " lost");
      tap(g);
      return true;
    }
  return false;
}
}  // namespace

void SetMode(Mode mode) {
  // Switched off, it lets go: what comes next (a script's taps) starts from a free pointer.
  if (g_mode == Mode::Human && mode != Mode::Human) HumanBot::End();
  if (g_mode != Mode::Human && (mode == Mode::Off || mode == Mode::Human)) release();
  if (mode == Mode::Human && g_mode != Mode::Human) HumanBot::Begin(g_seed);
  g_mode = mode;
}
Mode GetMode() { return g_mode; }
void SetSeed(uint64_t seed) { g_seed = seed; }
uint64_t Seed() { return g_seed; }

void Step() {
  if (g_mode == Mode::Off) return;
  // A level is won when the counter moves on (levels are shown 1-based).
  static int lastLevel = Base::currentLevel;
  if (Base::currentLevel > lastLevel) engine::Log::Info("[Bot] level " + std::to_string(Base::currentLevel) + " won");
  lastLevel = Base::currentLevel;
  if (g_mode == Mode::Human) {
    HumanBot::Step();
    return;
  }
  if (g_finger.releaseIn > 0 && --g_finger.releaseIn == 0) {
    release();
    return;
  }
  if (g_cooldown > 0) {
    --g_cooldown;
    return;
  }
  if (closeWhatCovers()) return;
  steer();
}

void RegisterBotCommands() {
  auto parse = [](const ScriptRunner::Command& c, Mode& out) {
    if (c.args.size() != 1) return false;
    if (c.args[0] == "win")
      out = Mode::Win;
    else if (c.args[0] == "lose")
      out = Mode::Lose;
    else if (c.args[0] == "human")
      out = Mode::Human;
    else if (c.args[0] == "off")
      out = Mode::Off;
    else
      return false;
    return true;
  };
  ScriptRunner::Register("autoplay", {[parse](const ScriptRunner::Command& c) {
                                        Mode m;
                                        return parse(c, m) ? std::string()
                                                           : std::string("autoplay takes win, lose, human or off");
                                      },
                                      [parse](const ScriptRunner::Command& c) {
                                        Mode m = Mode::Off;
                                        parse(c, m);
                                        SetMode(m);
                                        return std::string();
                                      },
                                      {}});

  // wait-games N [F]: the games are counted from when the human-like bot was switched on.
  struct Wait {
    long long until = 0;
  };
  auto wait = std::make_shared<Wait>();
  auto counts = [](const ScriptRunner::Command& c, long long& games, long long& frames) {
    auto whole = [](const std::string& s, long long& out) {
      char* end = nullptr;
      out = std::strtoll(s.c_str(), &end, 10);
      return !s.empty() && *end == 0 && out >= 1;
    };
    frames = ScriptRunner::kWaitForFrames;
    return (c.args.size() == 1 || c.args.size() == 2) && whole(c.args[0], games) &&
           (c.args.size() == 1 || whole(c.args[1], frames));
  };
  ScriptRunner::Register(
      "wait-games",
      {[counts](const ScriptRunner::Command& c) {
         long long g = 0, f = 0;
         return counts(c, g, f)
                    ? std::string()
                    : std::string("wait-games needs a number of games and, optionally, the most frames to wait");
       },
       [wait, counts](const ScriptRunner::Command& c) {
         long long g = 0, f = 0;
         counts(c, g, f);
         wait->until = engine::Time::frameCount + f;
         return std::string();
       },
       [wait, counts](const ScriptRunner::Command& c, std::string& error) {
         long long g = 0, f = 0;
         counts(c, g, f);
         if (HumanBot::State().gamesEnded >= g) return false;
         if (engine::Time::frameCount < wait->until) return true;
         error = "wait-games: " + std::to_string(HumanBot::State().gamesEnded) + " of " + c.args[0] +
                 " games ended in time";
         return false;
       }});
}

}  // namespace Bot
