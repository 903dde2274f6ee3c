// The profile setter of the ball controller.
#include <string>

#include "ball/BallController.h"
#include "platform/Prefs.h"
#include "tower/Base.h"
#include "ui/UiController.h"

namespace {
// Currency changes may come before the screens exist (profile load, tests without a UI).
void updateCounters() {
  if (UiController* ui = UiController::Instance()) ui->updateCounters();
}
void showHellTickets(int count) {
  if (UiController* ui = UiController::Instance()) UiController::SetText(ui->hellTickets, "x" + std::to_string(count));
}
}  // namespace

// Updates the live value in Base and the stored one together, so the two stay in step. A negative
// value is dropped whole: nothing is stored and no counter is refreshed.
void BallController::setPrefs(const std::string& name, int value) {
  if (value < 0) return;
  using engine::Prefs;
  if (name == "spirit") {
    Base::currentSpirit = value;
    Prefs::SetInt("currentSpirit", value);
  } else if (name == "coin") {
    Base::currentCoin = value;
    Prefs::SetInt("currentCoin", value);
  } else if (name == "diamond") {
    Base::currentDiamond = value;
    Prefs::SetInt("currentDiamond", value);
  } else if (name == "crown") {
    Base::currentCrown = value;
    Prefs::SetInt("currentCrown", value);
  } else if (name == "revivemoney") {
    Base::currentReverseMoney = value;
    Prefs::SetInt("revivemoney", value);
  } else if (name == "currentTickets") {
    Base::currentTickets = value;
    Prefs::SetInt("currentTickets", value);
    // The ticket label is written here directly, in addition to the general refresh at the end.
    showHellTickets(value);
  } else if (name == "vip") {
    // For the four flags the live value is only true or false, while the number itself is stored:
    // 5 gives true in Base and 5 in Prefs.
    Base::isVIP = value != 0;
    Prefs::SetInt("vip", value);
  } else if (name == "inifiteRevive") {
    Base::isInifiteRevive = value != 0;
    Prefs::SetInt("inifiteRevive", value);
  } else if (name == "inifiteSpirite") {
    Base::isInifiteSpirite = value != 0;
    Prefs::SetInt("inifiteSpirite", value);
  } else if (name == "NoAds") {
    Base::isNoAds = value != 0;
    Prefs::SetInt("NoAds", value);
  }
  // Also reached for a name that matches no branch, which changes no value but still refreshes the
  // counters.
  updateCounters();
}
