// The counters (stamina, revive money, the wallet, the revive shortage) and the stored date format.
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "tower/TowerController.h"
#include "ui/StaminaRefill.h"
#include "ui/UiController.h"

void UiController::updateCounters() {
  updateStaminaCounter();
  SetText(reviveMoneyText, std::to_string(Profile::Current().reviveMoney));
  updateWallet();
  updateReviveShortage();
}

void UiController::updateStaminaCounter() {
  SetText(staminaCount, StaminaRefill::CountText());
  // At or above the maximum counts as full, so stamina pushed past the limit still reads MAX.
  // Below it, staminaRefillText keeps whatever it held.
  if (Profile::Current().stamina >= Config::variables().getInt(Config::StaminaMax, "NULL"))
    SetText(staminaRefillText, "MAX");
  // Comes after the text is set: infinite stamina hides the refill line even when it reads MAX.
  if (engine::GameObject* g = staminaRefillText.get(); g && Profile::Current().infiniteStamina) g->SetActive(false);
  if (engine::GameObject* g = staminaCount.get(); g && !g->activeSelf()) g->SetActive(true);
}

void UiController::updateReviveMoneyCounter() {
  SetText(reviveMoneyText, std::to_string(Profile::Current().reviveMoney));
}

void UiController::updateWallet() {
  const Profile& p = Profile::Current();
  // currentLevel counts from zero and is shown one higher, so a stored 4 reads as level 5.
  SetText(mainLevelText, Localization::TextOr("LEVEL", std::to_string(p.currentLevel + 1)));
  SetText(coinCount, std::to_string(p.currentCoin));
  SetText(shopCoinCount, std::to_string(p.currentCoin));
  SetText(shopCrownCount, std::to_string(p.currentCrown));
}

// A balance equal to the price is enough: at a price of 3 the text shows with 2 held and hides
// with 3. Infinite revives hide it at any price.
void UiController::updateReviveShortage() {
  const Profile& p = Profile::Current();
  // Told before the tap: the price is out of reach, and the tap opens the revive-money shop.
  Show(reviveShortText, !p.infiniteRevives && revivePrice > p.reviveMoney);
}

// The result can be empty, so callers must check it before use.
std::optional<engine::DateTime> UiController::ToDateTime(const std::string& value) {
  return TimeFormats::ParseStoredDate(value);
}

std::string UiController::toString(const engine::DateTime& time) { return TimeFormats::StoredDate(time); }
