// The stamina and revive-money counters, the stored date format and the ad-limited item counter.
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "tower/Base.h"
#include "ui/UI.h"
#include "ui/initGiftItem1.h"

void UI::updateDataCurrency() {
  updateDataSpirit();
  SetText(ReviveCount, std::to_string(Base::currentReverseMoney));
}

void UI::updateDataSpirit() {
  SetText(spiritCount, std::to_string(Base::currentSpirit));
  // Below the maximum the time label is left as it is; this method only ever writes "MAX" to it.
  if (Base::currentSpirit >= Config::variables().getInt(Config::StaminaMax, "NULL")) SetText(spiritRemainTime, "MAX");
  if (engine::GameObject* g = spiritCount.get(); g && !g->activeSelf()) g->SetActive(true);
}

void UI::updateRivive() { SetText(ReviveCount, std::to_string(Base::currentReverseMoney)); }

std::optional<engine::DateTime> UI::toDataTime(const std::string& value) { return TimeFormats::ParseStoredDate(value); }

std::string UI::toString(const engine::DateTime& time) { return TimeFormats::StoredDate(time); }

// Sets reverse_point to 1 on the call that fills the counter and to 0 otherwise. With a maximum of
// 3, the first two calls give 0, the third gives 1 and the count starts again from 0.
void UI::ADSLimitAdd(int& reverse_point) {
  reverse_point = 0;
  if (++initGiftItem1::ADSLimitCount >= initGiftItem1::ADSLimitCountMax) {
    initGiftItem1::ADSLimitCount = 0;
    reverse_point = 1;
  }
}
