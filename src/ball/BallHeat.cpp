/*
 * Turns a heat level into the ball's look: Show picks a row of the look table, switches shell,
 * glow and sparks to match and remembers the level, and Update then pulses the glow around that
 * row's size.
 */
#include "ball/BallHeat.h"

#include <cmath>

#include "platform/Mesh.h"
#include "platform/Time.h"

namespace {
struct Look {
  engine::Color shell, glow;
  float glowSize;
};
// Fever warms the ball to orange; super burns it yellow in a red halo, so a screenshot
// tells the two apart from each other and from any skin.
constexpr Look kLooks[] = {
    {{1, 1, 1, 0}, {1, 1, 1, 0}, 1.0f},
    {{1.0f, 0.4f, 0.05f, 0.7f}, {1.0f, 0.5f, 0.1f, 0.75f}, 1.0f},
    {{1.0f, 0.88f, 0.1f, 0.85f}, {1.0f, 0.22f, 0.04f, 0.95f}, 1.45f},
};

void setColor(engine::GameObject* g, engine::Color c) {
  if (!g) return;
  if (auto* r = g->GetComponent<engine::MeshRenderer>()) r->material()->SetColor("_Color", c);
}
}  // namespace

const char* BallHeat::Name(int level) { return level == kSuper ? "super" : level == kFever ? "fever" : "plain"; }

void BallHeat::Show(int level) {
  if (level < kPlain || level > kSuper) level = kPlain;
  // A repeat of the current level stops here, so it can be reported again and again without
  // switching or recolouring anything.
  if (level == level_) return;
  level_ = level;
  const Look& look = kLooks[level];
  const bool hot = level != kPlain;
  if (engine::GameObject* g = shell.get()) {
    g->SetActive(hot);
    setColor(g, look.shell);
  }
  if (engine::GameObject* g = glow.get()) {
    g->SetActive(hot);
    setColor(g, look.glow);
    g->SetLocalScale({look.glowSize, look.glowSize, look.glowSize});
  }
  if (engine::GameObject* g = feverSparks.get()) g->SetActive(level == kFever);
  if (engine::GameObject* g = superSparks.get()) g->SetActive(level == kSuper);
}

void BallHeat::Update() {
  if (level_ == kPlain) return;
  t_ += engine::Time::deltaTime;
  if (engine::GameObject* g = glow.get()) {
    // Swings 8 % either way around the level's own size: super's 1.45 runs between about 1.33 and
    // 1.57.
    const float s = kLooks[level_].glowSize * (1.0f + 0.08f * std::sin(t_ * 9.0f));
    g->SetLocalScale({s, s, s});
  }
}
