#include "app/BotControls.h"

#include <cstring>

#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {
const std::array<const char*, BotControls::kNameCount> kNames = {
    "messageYes",     "messageClose", "SevenDayClose", "HellClose",  "GiftOfferClose", "ChanceReviveClose",
    "ContinueButton", "StartButton",  "restartMenu",   "restartBTN", "reviveBTN",      "restartADBTN"};
}  // namespace

const char* BotControls::NameOf(size_t name) { return name < kNameCount ? kNames[name] : ""; }

void BotControls::Refresh() {
  const int loads = engine::SceneManager::loadCount();
  if (loads == load_ && engine::Time::frameCount - foundAt_ < 30) return;
  load_ = loads;
  foundAt_ = engine::Time::frameCount;
  for (auto& list : byName_) list.clear();
  // A tall tower is thousands of objects: the lengths sort out nearly all of them at once.
  static const std::array<size_t, kNameCount> lengths = [] {
    std::array<size_t, kNameCount> n{};
    for (size_t i = 0; i < kNameCount; ++i) n[i] = std::strlen(kNames[i]);
    return n;
  }();
  for (engine::GameObject* o : engine::World::Current().Objects()) {
    const std::string& name = o->name;
    for (size_t i = 0; i < kNameCount; ++i)
      if (name.size() == lengths[i] && std::memcmp(name.data(), kNames[i], lengths[i]) == 0) byName_[i].emplace_back(o);
  }
}

engine::GameObject* BotControls::Shown(size_t name) const {
  for (const engine::ObjectRef& ref : byName_[name])
    if (engine::GameObject* g = ref.get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

bool BotControls::TakesTap(const engine::GameObject* control) {
  const auto* button = control ? control->GetComponent<engine::Button>() : nullptr;
  if (!button) return false;
  const engine::Rect r = engine::ScreenRectOf(control);
  return engine::ButtonAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}) == button;
}
