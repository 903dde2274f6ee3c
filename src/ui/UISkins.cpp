// The controller's skin boxes: the skins page, the presentation of a locked skin and the
// skin trial offer.
#include "ball/mc.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "tower/Base.h"
#include "ui/UI.h"

void UI::OpenSkinBox() {
  if (ShopShowControll* pages = shopShowControll.get()) {
    pages->ShowGift();
  } else {
    OpenSecondBox();
    Show(skinBox, true);
  }
  playClick();
}

void UI::showSkin(int skinid, int now, int need, const std::string& text) {
  // A second presentation over the first must not save the held state as the one to go back to.
  if (mc::stat != PlayState::UnderAd) mc::statbak = mc::stat;
  mc::stat = PlayState::UnderAd;
  SetText(SKINSSHOWTRATEEXT, std::to_string(now) + "/" + std::to_string(need));
  SetText(SKINSSHOWTEXT, text);
  if (engine::GameObject* g = SKINSSHOWTBARIMG.get())
    if (auto* img = g->GetComponent<engine::Image>()) img->fillAmount = need != 0 ? float(now) / float(need) : 0.0f;
  Show(SKINSSHOWTBAR, !(now == 0 && need == 0));
  for (size_t i = 0; i < SKINSLIST.size(); ++i) Show(SKINSLIST[i], int(i) == skinid);
  for (const engine::ObjectRef& r : SKINHIDELIST) Show(r, false);
  for (const engine::ObjectRef& r : SKINSHOWLIST) Show(r, true);
  playClick();
}

void UI::closeSkinShow() {
  mc::stat = mc::statbak;
  for (const engine::ObjectRef& r : SKINHIDELIST) Show(r, true);
  for (const engine::ObjectRef& r : SKINSHOWLIST) Show(r, false);
  if (mc::stat != PlayState::Playing && mc::stat != PlayState::Dead) Show(gameScence, false);
  Show(mainScence, false);
  playClick();
}

void UI::showSkinChance() {
  Base::testedSkinStat = 1;
  Base::testSkinLevel = Base::currentLevel;
  engine::Prefs::SetInt("testedSkinStat", Base::testedSkinStat);
  engine::Prefs::SetInt("testSkinLevel", Base::testSkinLevel);
  Show(skinChanceBox, true);
}

void UI::closeSkinChance() { Show(skinChanceBox, false); }
