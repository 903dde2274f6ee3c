// The controller's skin boxes: the skins page, the presentation of a locked skin and the
// skin trial offer.
#include "ball/BallController.h"
#include "common/StoredKeys.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"
#include "ui/BoxQueue.h"
#include "ui/UiController.h"

void UiController::OpenSkinBox() {
  if (ShopPageSwitcher* pages = shopPages.get()) {
    pages->ShowSkins();
  } else {
    OpenSecondBox();
    Show(skinBox, true);
  }
  playClick();
}

void UiController::showSkin(int skinId, int now, int need, const std::string& text) {
  // A second presentation over the first must not save the held state as the one to go back to.
  if (RunState::Current().playState != PlayState::UnderAd)
    RunState::Current().savedPlayState = RunState::Current().playState;
  RunState::Current().playState = PlayState::UnderAd;
  SetText(skinShowRateText, std::to_string(now) + "/" + std::to_string(need));
  SetText(skinShowText, text);
  if (engine::GameObject* g = skinShowBarFill.get())
    if (auto* img = g->GetComponent<engine::Image>()) img->fillAmount = need != 0 ? float(now) / float(need) : 0.0f;
  Show(skinShowBar, !(now == 0 && need == 0));
  for (size_t i = 0; i < skinPictures.size(); ++i) Show(skinPictures[i], int(i) == skinId);
  for (const engine::ObjectRef& r : hiddenWhilePresenting) Show(r, false);
  for (const engine::ObjectRef& r : shownWhilePresenting) Show(r, true);
  playClick();
}

void UiController::closeSkinShow() {
  RunState::Current().playState = RunState::Current().savedPlayState;
  for (const engine::ObjectRef& r : hiddenWhilePresenting) Show(r, true);
  for (const engine::ObjectRef& r : shownWhilePresenting) Show(r, false);
  if (RunState::Current().playState != PlayState::Playing && RunState::Current().playState != PlayState::Dead)
    Show(gameScreen, false);
  Show(mainScreen, false);
  playClick();
}

void UiController::showSkinChance() {
  // The trial begins with its box, whenever that gets its turn.
  BoxQueue::Ask(BoxQueue::Kind::SkinChance, [self = engine::Weak<UiController>(this)] {
    UiController* u = self.get();
    if (!u) return;
    Profile::Current().skinTrialState = 1;
    Profile::Current().skinTrialLevel = Profile::Current().currentLevel;
    engine::Prefs::SetInt(StoredKey::kSkinTrialState, Profile::Current().skinTrialState);
    engine::Prefs::SetInt(StoredKey::kSkinTrialLevel, Profile::Current().skinTrialLevel);
    Show(u->skinChanceBox, true);
  });
}

void UiController::closeSkinChance() { Show(skinChanceBox, false); }
