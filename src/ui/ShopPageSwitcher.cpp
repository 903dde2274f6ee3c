/*
 * Switches one page object between the shop list and the skins: each entry point opens the second
 * box, prepares its content, hides the game screen, then swaps the two subpages and lights the
 * matching tab.
 */
#include "ui/ShopPageSwitcher.h"

#include "ui/ShopPage.h"
#include "ui/SkinsPage.h"
#include "ui/UiController.h"

void ShopPageSwitcher::ShowShop(int value) {
  UiController* ui = UiController::Instance();
  if (ui) ui->OpenSecondBox();
  shopType = value;
  if (auto* list = gameObject()->GetComponent<ShopPage>()) list->Add(value);
  if (ui) UiController::Show(ui->gameScreen, false);
  UiController::Show(skinsPage, false);
  UiController::Show(shopPage, true);
  LightTab(0);
  gameObject()->SetActive(true);
}

void ShopPageSwitcher::ShowSkins() {
  UiController* ui = UiController::Instance();
  if (ui) ui->OpenSecondBox();
  // The skins page is scrolled to the worn skin before it is shown.
  if (SkinsPage* page = SkinsPage::Find()) page->ScrollToWornSkin(true);
  if (ui) UiController::Show(ui->gameScreen, false);
  gameObject()->SetActive(true);
  UiController::Show(shopPage, false);
  LightTab(1);
  UiController::Show(skinsPage, true);
}

void ShopPageSwitcher::LightTab(int value) {
  // Each tab has a lit and an unlit object with exactly one shown; a value other than 1 lights the
  // shop tab.
  const bool skins = value == 1;
  UiController::Show(shopTabLit, !skins);
  UiController::Show(skinTabLit, skins);
  UiController::Show(shopTab, skins);
  UiController::Show(skinTab, !skins);
}
