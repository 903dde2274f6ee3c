/*
 * Matches scene objects against a fixed table of names and keeps them in one list per name.
 * Refresh fills the lists by walking the world's objects and Shown reads only those lists, so it
 * finds nothing until Refresh has run. TakesTap doesn't use the lists: it asks which button lies
 * under the centre of a control.
 */
#include "app/BotControls.h"

#include <cstring>
#include <string>

#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"

namespace {
// Indexed by BotControls::Name, so the order must match the enum. An entry left out would be a
// null pointer, and kLengths would no longer compile.
constexpr std::array<const char*, BotControls::kNameCount> kNames = {
    "messageYes",     "messageClose", "SevenDayClose", "HellClose",  "GiftOfferClose", "ChanceReviveClose", "ShopClose",
    "ContinueButton", "StartButton",  "restartMenu",   "restartBTN", "reviveBTN",      "restartADBTN"};
// A tall tower is thousands of objects: the lengths sort out nearly all of them at once.
constexpr std::array<size_t, BotControls::kNameCount> kLengths = [] {
  std::array<size_t, BotControls::kNameCount> n{};
  for (size_t i = 0; i < BotControls::kNameCount; ++i) n[i] = std::char_traits<char>::length(kNames[i]);
  return n;
}();
}  // namespace

const char* BotControls::NameOf(size_t name) { return name < kNameCount ? kNames[name] : ""; }

void BotControls::Refresh() {
  const int loads = engine::SceneManager::loadCount();
  // Without a load in between, a scan at frame 100 serves through frame 129 and frame 130 scans
  // again.
  if (loads == load_ && engine::Time::frameCount - foundAt_ < 30) return;
  load_ = loads;
  foundAt_ = engine::Time::frameCount;
  for (auto& list : byName_) list.clear();
  for (engine::GameObject* o : engine::World::Current().Objects()) {
    const std::string& name = o->name;
    for (size_t i = 0; i < kNameCount; ++i)
      if (name.size() == kLengths[i] && std::memcmp(name.data(), kNames[i], kLengths[i]) == 0)
        byName_[i].emplace_back(o);
  }
}

engine::GameObject* BotControls::Shown(size_t name) const {
  // A reference may give null or a hidden object since the last scan, so both are tested on each
  // call.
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
