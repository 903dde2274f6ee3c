// The page switcher of the second-level box shared by the shop and the skins page: it opens
// one page or the other and lights the tab of the page shown.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class ShopPageSwitcher : public engine::DataComponentT<ShopPageSwitcher> {
 public:
  engine::ObjectRef skinsPage;               // the skins page
  engine::ObjectRef shopPage;                // the shop page
  engine::ObjectRef shopTab, skinTab;        // the two tabs: "ShopTab", "SkinTab"
  engine::ObjectRef shopTabLit, skinTabLit;  // their lit looks, shown in place of the tab of the page shown
  int shopType = 0;                          // the shop type asked for last

  // Opens the shop page on shop type `value`.
  void ShowShop(int value);
  // Opens the skins page, scrolled to the worn skin.
  void ShowSkins();
  // 1: the skins tab is lit; any other value: the shop tab.
  void LightTab(int value);
};
