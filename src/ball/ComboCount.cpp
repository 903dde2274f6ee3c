/*
 * Show() decides what the label says and restarts its age; Update() advances that age and place()
 * turns it into scale and height. Once the age reaches kPopSeconds, Update() does nothing until
 * another count arrives.
 */
#include "ball/ComboCount.h"

#include <algorithm>
#include <string>

#include "platform/Time.h"
#include "platform/Widgets.h"

void ComboCount::Show(int streak, int heat) {
  engine::GameObject* g = label.get();
  if (!g) return;
  const int want = streak >= kFirstShown ? streak : 0;
  // A repeated count returns here, so calling this often does not restart the pop.
  if (want == shown_) return;
  shown_ = want;
  g->SetActive(want > 0);
  if (want == 0) return;
  if (auto* t = g->GetComponent<engine::Text>()) {
    t->text = "x" + std::to_string(want);
    // White while it builds, the ball's own fever and super colours once it burns.
    t->color = heat >= 2   ? engine::Color{1.0f, 0.95f, 0.45f, 1}
               : heat == 1 ? engine::Color{1.0f, 0.6f, 0.2f, 1}
                           : engine::Color::white();
    // 64 at x2, 70 at x3, and no larger than 100 from x8 on.
    t->fontSize = 64 + 6 * std::min(want - kFirstShown, 6);
  }
  age_ = 0.0f;
  place();
}

void ComboCount::Update() {
  if (shown_ == 0 || age_ >= kPopSeconds) return;
  age_ = std::min(kPopSeconds, age_ + engine::Time::deltaTime);
  place();
}

void ComboCount::place() {
  engine::GameObject* g = label.get();
  if (!g) return;
  // Halfway through, eased is 0.75: the scale is 1.15 and the label has risen 30 units.
  const float u = age_ / kPopSeconds, eased = 1.0f - (1.0f - u) * (1.0f - u);
  const float s = kPopScale + (1.0f - kPopScale) * eased;
  g->SetLocalScale({s, s, 1});
  if (auto* rt = g->GetComponent<engine::RectTransform>()) rt->anchoredPosition = {0, kRise * eased};
}
