#include "ui/KeyControls.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Widgets.h"
#include "platform/World.h"

using engine::Input;

namespace {
// Whether a tap on the control's middle would reach it now.
bool takesTap(engine::GameObject* g) {
  auto* b = g->GetComponent<engine::Button>();
  if (!b || !b->enabled() || !b->interactable || !g->activeInHierarchy()) return false;
  const engine::Rect r = engine::ScreenRectOf(g);
  return engine::ButtonAt({r.x + r.width * 0.5f, r.y + r.height * 0.5f}) == b;
}
}  // namespace

const std::vector<std::string>& KeyControls::MainControls() {
  // Start, continue after a win, restart after a loss; an information box's and a presented
  // skin's close, and the seven-day page's, which only let the player go on.
  static const std::vector<std::string> names = {"StartButton",   "ContinueButton", "restartBTN",
                                                 "SevenDayClose", "SkinShowClose",  "messageClose"};
  return names;
}

const std::vector<std::string>& KeyControls::CloseControls() {
  // "messageNo" is a question's way out; "close" that of the pages built alike.
  static const std::vector<std::string> names = {"SevenDayClose", "HellClose", "GiftOfferClose", "ChanceReviveClose",
                                                 "ShopClose",     "SkinClose", "SkinShowClose",  "SkinTrialClose",
                                                 "ResourceClose", "RankClose", "SettingClose",   "messageClose",
                                                 "messageNo",     "close",     "StoreCancel",    "AdCloseButton"};
  return names;
}

void KeyControls::Awake() {
  mainKeys_ = {Input::KeyFromName("Space"), Input::KeyFromName("Return"), Input::KeyFromName("Keypad Enter")};
  closeKeys_ = {Input::KeyFromName("Escape")};
  mainPad_ = {Input::PadButtonFromName("a"), Input::PadButtonFromName("start")};
  closePad_ = {Input::PadButtonFromName("b"), Input::PadButtonFromName("back")};
}

bool KeyControls::PressFirstOf(const std::vector<std::string>& names) {
  // Rare (a key press): a walk over the scene costs nothing that counts.
  for (engine::GameObject* g : engine::World::Current().Objects()) {
    if (std::find(names.begin(), names.end(), g->name) == names.end() || !takesTap(g)) continue;
    g->GetComponent<engine::Button>()->Click();
    return true;
  }
  return false;
}

void KeyControls::Update() {
  auto pressed = [](const std::vector<int>& keys, const std::vector<int>& pad) {
    return std::any_of(keys.begin(), keys.end(), [](int k) { return Input::GetKeyDown(k); }) ||
           std::any_of(pad.begin(), pad.end(), [](int b) { return Input::GetPadButtonDown(b); });
  };
  if (pressed(closeKeys_, closePad_)) PressFirstOf(CloseControls());
  if (pressed(mainKeys_, mainPad_)) PressFirstOf(MainControls());
}
