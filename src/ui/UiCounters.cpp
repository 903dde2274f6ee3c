// The stamina and revive-money counters and the stored date format.
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "tower/TowerController.h"
#include "ui/StaminaRefill.h"
#include "ui/UiController.h"

void UiController::updateCounters() {
  updateStaminaCounter();
  SetText(reviveMoneyText, std::to_string(Profile::Current().reviveMoney));
}

void UiController::updateStaminaCounter() {
  SetText(staminaCount, StaminaRefill::CountText());
  if (Profile::Current().stamina >= Config::variables().getInt(Config::StaminaMax, "NULL"))
    SetText(staminaRefillText, "MAX");
  if (engine::GameObject* g = staminaRefillText.get(); g && Profile::Current().infiniteStamina) g->SetActive(false);
  if (engine::GameObject* g = staminaCount.get(); g && !g->activeSelf()) g->SetActive(true);
}

void UiController::updateReviveMoneyCounter() {
  SetText(reviveMoneyText, std::to_string(Profile::Current().reviveMoney));
}

std::optional<engine::DateTime> UiController::ToDateTime(const std::string& value) {
  return TimeFormats::ParseStoredDate(value);
}

std::string UiController::toString(const engine::DateTime& time) { return TimeFormats::StoredDate(time); }
