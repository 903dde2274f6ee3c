/*
 * Swaps two pages inside the second-level box: each entry point opens the box, hides the UI's
 * gameScence, shows one page and hides the other, and has HideType set the tabs to match.
 */
#include "ui/ShopShowControll.h"

#include "ui/SkinSetting.h"
#include "ui/UI.h"
#include "ui/addGiftItem.h"

void ShopShowControll::ShowShop(int value) {
  UI* ui = UI::Instance();
  if (ui) ui->OpenSecondBox();
  shopType = value;
  if (auto* list = gameObject()->GetComponent<addGiftItem>()) list->Add(value);
  if (ui) UI::Show(ui->gameScence, false);
  UI::Show(skin_setting, false);
  UI::Show(shopObj, true);
  HideType(0);
  gameObject()->SetActive(true);
}

void ShopShowControll::ShowGift() {
  UI* ui = UI::Instance();
  if (ui) ui->OpenSecondBox();
  // Forced, so the list returns to the worn skin even with no rebuild pending.
  if (SkinSetting* page = SkinSetting::Find()) page->mUpdate(true);
  if (ui) UI::Show(ui->gameScence, false);
  gameObject()->SetActive(true);
  UI::Show(shopObj, false);
  HideType(1);
  UI::Show(skin_setting, true);
}

void ShopShowControll::HideType(int value) {
  const bool skins = value == 1;
  UI::Show(shopBack, !skins);
  UI::Show(giftBack, skins);
  UI::Show(shopBt, skins);
  UI::Show(giftBt, !skins);
}
