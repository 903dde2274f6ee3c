/*
 * Tracks the purchase component that woke last, and applies a VIP grant to the preferences, the UI
 * and the ball's sound.
 */
#include "services/IapManger.h"

#include "ball/mc.h"
#include "diagnostics/Debug.h"
#include "platform/Effects.h"
#include "platform/GameObject.h"
#include "ui/UI.h"

IapManger* IapManger::instance() { return _instance.get(); }

void IapManger::Awake() { _instance.reset(this); }

void IapManger::OnDestroy() {
  // Clears the reference only if it still names this component: if A wakes, then B, destroying A
  // leaves B registered.
  if (_instance.get() == this) _instance.reset(nullptr);
}

void IapManger::Start() {
  if (!IsInitialized()) InitializePurchasing();
}

void IapManger::InitializePurchasing() {}

bool IapManger::IsInitialized() { return false; }

void IapManger::BuyProductID(const std::string&) {
  if (!IsInitialized()) Debug::Log("BuyProductID FAIL. Not initialized.");
}

void BuyVip::Buy() {
  // Stored first, so the grant does not depend on a UI or ball being present.
  mc::setPrefs("vip", 1);
  if (UI* ui = UI::Instance()) UI::Show(ui->_VIP_Button, false);
  gameObject()->SetActive(false);
  if (mc* ball = mc::Instance())
    if (engine::AudioSource* s = ball->diamond.get()) s->Play();
}
