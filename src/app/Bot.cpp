#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/ScriptRunner.h"
#include "ball/mc.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/AdServices.h"
#include "tower/Base.h"

namespace Bot {
namespace {
Mode g_mode = Mode::Off;

enum class Under { Gap, Safe, Deadly };

struct Finger {
  bool down = false;      // the pointer is held
  float x = 0, y = 0;
  int pendingTap = 0;     // frames until the tap's release
  int stillFrames = 0;    // frames held without moving (a release then leaves no coast)
};
Finger g_finger;
int g_cooldown = 0;  // frames to let a tapped control do its work (a start animation, a reload)

engine::GameObject* shownNamed(const char* name) {
  engine::GameObject* g = engine::World::Current().Find(name);
  return g && g->activeInHierarchy() ? g : nullptr;
}

// Releases a held pointer without a swipe; true when the finger is free.
bool lift() {
  if (!g_finger.down) return true;
  if (g_finger.stillFrames < 5) {
    ++g_finger.stillFrames;
    engine::Input::Move(g_finger.x, g_finger.y);
    return false;
  }
  engine::Input::Release(g_finger.x, g_finger.y);
  g_finger.down = false;
  return false;
}

bool tap(engine::GameObject* widget) {
  if (!lift()) return true;
  engine::Rect r = engine::ScreenRectOf(widget);
  const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
  engine::Input::Press(x, y);
  g_finger = {true, x, y, 1, 0};
  g_cooldown = 45;
  return true;
}

// What the ball would meet on a layer if the tower turned by delta degrees more.
// With a margin, the worst of the ball's width; without, what lies under its middle.
Under underBall(engine::GameObject* layer, engine::Vec3 ball, float delta, float margin = 13.0f) {
  Under worst = Under::Gap;
  for (float off : {-margin, 0.0f, margin}) {
    // The tower turning by +d moves the ball, seen from the tower, by −d.
    engine::Vec3 p = engine::Quat::AngleAxis(-(delta + off), engine::Vec3::up()) * engine::Vec3{ball.x, 0, ball.z};
    p.y = layer->position().y;
    for (engine::GameObject* seg : layer->children()) {
      if (!seg->activeInHierarchy()) continue;
      auto* c = seg->GetComponent<engine::SectorCollider>();
      if (!c || !c->enabled()) continue;
      engine::Vec3 local = seg->InverseTransformPoint(p);
      const float rr = std::sqrt(local.x * local.x + local.z * local.z);
      if (rr < c->innerRadius || rr > c->outerRadius) continue;
      if (!c->CoversAngle(engine::SectorCollider::AngleOf(local))) continue;
      if (seg->tag == "Fail") return Under::Deadly;
      worst = Under::Safe;
    }
  }
  return worst;
}

// The turn (degrees) that best suits the mode, preferring small turns.
float chooseTurn(Base& base, mc& ball, engine::Vec3 pos) {
  engine::GameObject* next = ball.nextLayer();
  if (!next) return 0.0f;
  const size_t after = size_t(ball.currentPlayformId + 1);
  engine::GameObject* below = after < base.platforms.size() ? base.platforms[after].get() : nullptr;
  float bestTurn = 0.0f;
  int bestCost = 1 << 30;
  for (int step = 0; step <= 120; ++step) {
    const float d = float((step + 1) / 2) * 3.0f * (step % 2 ? 1.0f : -1.0f);
    const Under u = underBall(next, pos, d);
    int cost = 0;
    if (g_mode == Mode::Win) {
      cost = u == Under::Gap ? 0 : u == Under::Safe ? 200 : 100000;
      // A gap over a deadly spot only delays the problem by one layer.
      if (u == Under::Gap && below && underBall(below, pos, d) == Under::Deadly) cost += 120;
    } else {
      cost = underBall(next, pos, d, 0.0f) == Under::Deadly ? 0 : u == Under::Gap ? 200 : 100000;
    }
    cost += int(std::fabs(d));
    if (cost < bestCost) bestCost = cost, bestTurn = d;
  }
  return bestTurn;
}

void steer() {
  mc* ball = mc::Instance();
  Base* base = Base::Instance();
  if (!ball || !base || !ball->isActive || !ball->isGameStarted || mc::stat != userstat::PLAYING) {
    lift();
    return;
  }
  engine::GameObject* next = ball->nextLayer();
  if (!next) return;
  const engine::Vec3 pos = ball->gameObject()->position();
  const int w = engine::Screen::width;
  if (!g_finger.down) {
    g_finger = {true, w * 0.5f, engine::Screen::height * 0.7f, 0, 0};
    engine::Input::Press(g_finger.x, g_finger.y);
    return;
  }
  float turn = chooseTurn(*base, *ball, pos);
  // Close above a layer a turn would sweep segments into the ball; only a deadly spot is worth it.
  const bool close = pos.y - next->position().y < 2.2f;
  const Under here = underBall(next, pos, 0.0f, g_mode == Mode::Win ? 13.0f : 0.0f);
  const bool bad = g_mode == Mode::Win ? here == Under::Deadly : here != Under::Deadly;
  if (close && !bad) turn = 0.0f;
  // Right drags lower the angle: dx pixels turn the tower by −dx / width × rotateSpeed, and no
  // more than maxRotSpeed of the width counts in a frame.
  float dx = -turn / base->rotateSpeed * float(w);
  const float most = base->maxRotSpeed * float(w);
  dx = std::clamp(dx, -most, most);
  if (std::fabs(dx) < 0.05f) {
    ++g_finger.stillFrames;
    engine::Input::Move(g_finger.x, g_finger.y);
    return;
  }
  const float nx = g_finger.x + dx;
  if (nx < 10.0f || nx > float(w) - 10.0f) {
    // Out of room: lift without a swipe and take hold again in the middle.
    if (lift()) g_finger = {false, w * 0.5f, engine::Screen::height * 0.7f, 0, 0};
    return;
  }
  g_finger.x = nx;
  g_finger.stillFrames = 0;
  engine::Input::Move(g_finger.x, g_finger.y);
}
}  // namespace

void SetMode(Mode mode) { g_mode = mode; }
Mode GetMode() { return g_mode; }

void Step() {
  if (g_mode == Mode::Off) return;
  // A level is won when the counter moves on (levels are shown 1-based).
  static int lastLevel = Base::currentLevel;
  if (Base::currentLevel > lastLevel) engine::Log::Info("[Bot] level " + std::to_string(Base::currentLevel) + " won");
  lastLevel = Base::currentLevel;
  if (g_finger.pendingTap > 0 && --g_finger.pendingTap == 0) {
    engine::Input::Release(g_finger.x, g_finger.y);
    g_finger.down = false;
    return;
  }
  if (g_cooldown > 0) {
    --g_cooldown;
    return;
  }
  if (engine::services::AdServices::Covering().showing) {
    if (lift()) engine::services::AdServices::Close();
    return;
  }
  // Boxes that open by themselves over the main screen are closed first, as a player would.
  for (const char* name : {"messageYes", "messageClose", "SevenDayClose", "HellClose", "GiftOfferClose", "ContinueButton", "StartButton"})
    if (engine::GameObject* g = shownNamed(name)) {
      tap(g);
      return;
    }
  if (g_mode == Mode::Win && shownNamed("restartMenu"))
    if (engine::GameObject* g = shownNamed("restartBTN")) {
      engine::Log::Info("[Bot] level " + std::to_string(Base::currentLevel + 1) + " lost");
      tap(g);
      return;
    }
  steer();
}

void RegisterBotCommands() {
  auto parse = [](const ScriptRunner::Command& c, Mode& out) {
    if (c.args.size() != 1) return false;
    if (c.args[0] == "win") out = Mode::Win;
    else if (c.args[0] == "lose") out = Mode::Lose;
    else if (c.args[0] == "off") out = Mode::Off;
    else return false;
    return true;
  };
  ScriptRunner::Register("autoplay", {[parse](const ScriptRunner::Command& c) {
                                        Mode m;
                                        return parse(c, m) ? std::string() : std::string("autoplay takes win, lose or off");
                                      },
                                      [parse](const ScriptRunner::Command& c) {
                                        Mode m = Mode::Off;
                                        parse(c, m);
                                        SetMode(m);
                                        return std::string();
                                      }});
}

}  // namespace Bot
