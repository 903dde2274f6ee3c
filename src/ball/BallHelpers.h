// Small helpers shared by the ball controller's source files.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace BallHelpers {
inline void show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}
inline bool shown(const engine::ObjectRef& r) { return r && r->activeInHierarchy(); }
inline void setText(const engine::ObjectRef& r, const std::string& text) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
}
inline void play(engine::AudioSource* s) {
  if (s) s->Play();
}
// a + b held at the ends of the int range: scores and stored counters stop rather than wrap.
inline int addHeld(int a, int64_t b) {
  return int(std::clamp<int64_t>(int64_t(a) + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
// The text of a key, "XXX" replaced when given; the key itself when the table lacks it.
std::string localized(const std::string& key, const std::string& xxx = "");
// A skin is owned when its character in the skin string is not '0'.
bool ownedSkin(int id);
// A reward level digs: broken layers count as depth, deadly segments win.
bool rewardLevel();
}  // namespace BallHelpers
