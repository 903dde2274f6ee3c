// The second-level box the shop and the skins page share, with its two tabs; the skins page
// with its scrolling list of cells; the presentation of a locked skin and the trial offer.
#include "ui/SkinsPage.h"

#include <string>

#include "ball/SkinModelList.h"
#include "common/SceneNames.h"
#include "config/Config.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/MetaScreens.h"
#include "scene/SceneCache.h"
#include "scene/SkinLooks.h"
#include "scene/SkinPictures.h"
#include "scene/SkinsScene.h"
#include "scene/UiBuild.h"
#include "tower/TowerController.h"
#include "ui/LocalizedText.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/SkinCell.h"
#include "ui/SkinCellButton.h"
#include "ui/UiController.h"

namespace GameScene {
namespace {
using namespace GameScene::widgets;
using engine::TextAnchor;

const Vec2 kCell{960, 200};
const Color kRow{0.2f, 0.2f, 0.28f, 0.92f};

UiController* ui() { return UiController::Instance(); }

// ---------------------------------------------------------------- the cell template

// The icon template of a skin, made once a game.
GameObject* iconTemplate(int id) {
  engine::ObjectRef& made = SceneCache::Current().skinIcons[size_t(id)];
  if (GameObject* g = made.get()) return g;
  GameObject* g = engine::World::Templates().Create("picture");
  g->AddComponent<engine::RectTransform>()->Fill();
  paint(g, SkinPictures::Icon(id).c_str(), kWhite, 0, false);
  made = g;
  return g;
}

// One icon a data row of the skin table, in table order (a placeholder row has none).
std::vector<GameObject*> iconTemplates() {
  std::vector<GameObject*> icons;
  CsvTable& table = Config::skinTable();
  for (int r = 1; r <= table.length; ++r) {
    const int id = table.getInt(r, "skinid");
    icons.push_back(id >= 0 && id < SkinLooks::kCount ? iconTemplate(id) : nullptr);
  }
  return icons;
}

GameObject* cellTemplate() {
  engine::ObjectRef& made = SceneCache::Current().skinCell;
  if (GameObject* g = made.get()) {
    g->GetComponent<SkinCell>()->iconTemplates = iconTemplates();  // the rows as the table has them now
    return g;
  }
  GameObject* cell = engine::World::Templates().Create("SkinCell");
  cell->AddComponent<engine::RectTransform>()->sizeDelta = kCell;
  cell->AddComponent<engine::Button>();
  cell->AddComponent<SkinCellButton>();
  auto* c = cell->AddComponent<SkinCell>();
  c->iconTemplates = iconTemplates();

  paint(tfill("bgimg", cell, 14), "", kRow, 40, false);
  GameObject* selected = tfill("selected", cell, 14);
  paint(selected, "", {1, 1, 1, 0.08f}, 40, false);
  selected->SetActive(false);

  // The picture, with a shade and a padlock over it while the skin is locked.
  GameObject* icon = tnode("icon", cell, {0, 0.5f}, {122, 0}, {164, 164});
  paint(icon, "", kWhite, 0, false);
  paint(tfill("lock", icon, 0), "circle", {0.05f, 0.05f, 0.08f, 0.5f}, 0, false);
  paint(tnode("padlock", icon, {1, 0}, {-22, 22}, {58, 58}), "icon_lock", {1, 1, 1, 0.95f}, 0, false);

  ttext(tnode("iname", cell, {0, 0.5f}, {230, 40}, {600, 66}, {0, 0.5f}), 44, true, kWhite, TextAnchor::MiddleLeft);
  ttext(tnode("desc", cell, {0, 0.5f}, {230, -32}, {600, 56}, {0, 0.5f}), 34, true, kPlayAccent,
        TextAnchor::MiddleLeft);
  GameObject* fullCondition = tnode("descbak", cell, {0, 0.5f}, {230, -32}, {600, 56}, {0, 0.5f});
  ttext(fullCondition, 30, false, kSoft, TextAnchor::MiddleLeft);
  fullCondition->SetActive(false);

  // The progress bar carries its own words: the condition on the left, now/need on the right.
  GameObject* progressBar = tnode("pbar", cell, {0, 0.5f}, {230, -36}, {560, 82}, {0, 0.5f});
  ttext(tnode("caption", progressBar, {0, 1}, {0, 0}, {400, 44}, {0, 1}), 30, false, kSoft, TextAnchor::MiddleLeft);
  ttext(tnode("count", progressBar, {1, 1}, {0, 0}, {160, 44}, {1, 1}), 30, true, kWhite, TextAnchor::MiddleRight);
  GameObject* track = tnode("track", progressBar, {0.5f, 0}, {0, 14}, {560, 26});
  paint(track, "", {0, 0, 0, 0.35f}, 13, false);
  engine::Image* fill = paint(tfill("fill", track, 0), "", kBoxAccent, 13, false);
  fill->filled = true;
  fill->fillAmount = 0;
  progressBar->SetActive(false);

  // The worn marker: the row lit in green and a check on its right.
  GameObject* wornMarker = tfill("choose", cell, 14);
  paint(wornMarker, "", {kWinAccent.r, kWinAccent.g, kWinAccent.b, 0.2f}, 40, false);
  GameObject* badge = tnode("badge", wornMarker, {1, 0.5f}, {-80, 0}, {88, 88});
  paint(badge, "circle", kWinAccent, 0, false);
  paint(tnode("check", badge, {0.5f, 0.5f}, {0, 0}, {56, 56}), "icon_check", kWhite, 0, false);
  wornMarker->SetActive(false);

  made = cell;
  return cell;
}

// ---------------------------------------------------------------- tabs

// A tab: its button, and the lit look shown in its place while its page is up.
void tab(GameObject* bar, const char* name, const char* litName, float x, const char* key, Color accent,
         std::function<void()> onClick, engine::ObjectRef& button, engine::ObjectRef& lit,
         GameObject** litLabel = nullptr) {
  GameObject* b = widgets::button(name, bar, {0.5f, 0.5f}, {x, 0}, {320, 104}, {1, 1, 1, 0.1f}, std::move(onClick));
  label("caption", b, {0.5f, 0.5f}, {0, 0}, {290, 90}, key, 46, true, kSoft);
  GameObject* on = node(litName, bar, {0.5f, 0.5f}, {x, 0}, {320, 104});
  paint(on, "rounded", accent, 36, false);
  GameObject* caption = label("caption", on, {0.5f, 0.5f}, {0, 0}, {290, 90}, key, 50, true, kWhite);
  if (litLabel) *litLabel = caption;
  on->SetActive(false);
  button = b;
  lit = on;
}
}  // namespace

void BuildShopAndSkins(UiController& u, GameObject* second) {
  GameObject* box = panel("ShopShowControll", second, false);
  paint(box, "", kPage);
  auto* pages = box->AddComponent<ShopPageSwitcher>();
  u.shopPages = pages;

  GameObject* tabs = node("tabs", box, {0.5f, 1}, {0, -110}, {680, 110});
  GameObject* shopTitle = nullptr;
  tab(
      tabs, "ShopTab", "ShopTabOn", -170, "SHOP", kMainAccent,
      [] {
        if (UiController* v = ui())
          if (ShopPageSwitcher* s = v->shopPages.get()) s->ShowShop(-1);
      },
      pages->shopTab, pages->shopTabLit, &shopTitle);
  tab(
      tabs, "SkinTab", "SkinTabOn", 170, "SKINS", kBoxAccent,
      [] {
        if (UiController* v = ui())
          if (ShopPageSwitcher* s = v->shopPages.get()) s->ShowSkins();
      },
      pages->skinTab, pages->skinTabLit);
  u.shopTitle = shopTitle;

  BuildShopPage(u, box);

  // The skins page: a scrolling list inside a rounded panel, as wide as a phone.
  GameObject* skins = panel("skinBox", box, false);
  closeButton(skins, "SkinClose", [] {
    if (UiController* v = ui()) v->CloseSkinBox();
  });
  u.skinBox = skins;
  pages->skinsPage = skins;
  GameObject* background = node(ObjectName::kSkinsPageBackground, skins, {0.5f, 0.5f}, {0, -85}, {1020, 0});
  auto* br = background->GetComponent<engine::RectTransform>();
  br->anchorMin = {0.5f, 0};
  br->anchorMax = {0.5f, 1};
  br->sizeDelta = {1020, -230};
  paint(background, "", {0.06f, 0.06f, 0.1f, 0.55f}, 48, false);
  GameObject* view = panel(ObjectName::kSkinsPage, background, true);
  view->GetComponent<engine::RectTransform>()->Fill(0, 16, 0, 16);
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  GameObject* layout = node("layout", view, {0.5f, 1}, {0, 0}, {kCell.x, 800}, {0.5f, 1});
  auto* grid = layout->AddComponent<engine::LayoutGroup>();
  grid->columns = 1;
  grid->cellSize = kCell;
  scroll->content = layout;
  auto* setting = view->AddComponent<SkinsPage>();
  setting->cellList = layout;
  setting->cellTemplate = cellTemplate();
  // The presentation takes the page's place: the list and the tabs go while it is up.
  u.hiddenWhilePresenting = {background, tabs};
}

void BuildSkinBoxes(UiController& u, GameObject* canvas) {
  // The presentation of a locked skin: its large picture and name, how it is unlocked, the bar.
  GameObject* show = panel("skinShowBox", canvas, false);
  u.skinShowBox = show;
  dim(show);
  GameObject* sc = card("card", show, {920, 1240});
  CsvTable& table = Config::skinTable();
  std::vector<std::string> names(SkinLooks::kCount);
  for (int r = 1; r <= table.length; ++r) {
    const int id = table.getInt(r, "skinid");
    if (id >= 0 && id < SkinLooks::kCount) names[size_t(id)] = table.getString(r, "name");
  }
  u.skinPictures.clear();
  for (int id = 0; id < SkinLooks::kCount; ++id) {
    GameObject* pic = node(("SkinPicture" + std::to_string(id)).c_str(), sc, {0.5f, 0.5f}, {0, 250}, {620, 620});
    paint(pic, SkinPictures::Art(id).c_str(), kWhite, 0, false);
    label("name", pic, {0.5f, 0}, {0, -40}, {titleWidth(920) + 200, 90}, names[size_t(id)].c_str(), 60, true,
          kBoxAccent);
    pic->SetActive(false);
    u.skinPictures.push_back(pic);
  }
  u.skinShowText = value("SKINSSHOWTEXT", sc, {0.5f, 0.5f}, {0, -255}, {780, 150}, 42, kWhite);
  GameObject* fill = nullptr;
  GameObject* bar = widgets::bar("SKINSSHOWTBAR", sc, {0.5f, 0}, {0, 140}, {640, 40}, kBoxAccent, &fill);
  fill->name = "SKINSSHOWTBARIMG";
  u.skinShowBar = bar;
  u.skinShowBarFill = fill;
  // Part of the bar, so a skin sold for money shows neither.
  u.skinShowRateText = value("SKINSSHOWTRATEEXT", bar, {0.5f, 1}, {0, 50}, {400, 60}, 44, kSoft);
  closeButton(sc, "SkinShowClose", [] {
    if (UiController* v = ui()) v->closeSkinShow();
  });
  u.shownWhilePresenting = {show};

  // The trial offer: the vampire skin and its bat for one level.
  GameObject* chance = panel("skinChanceBox", canvas, false);
  u.skinChanceBox = chance;
  dim(chance);
  GameObject* cc = card("card", chance, {880, 1160});
  label("title", cc, {0.5f, 1}, {0, -100}, {titleWidth(880), 110}, "SKIN_TRIAL", 52, true, kBoxAccent);
  icon("skin", cc, {0, 90}, 520, SkinPictures::Art(7).c_str());
  label("name", cc, {0.5f, 0.5f}, {0, -210}, {700, 80}, names[7].c_str(), 52, true, kWhite);
  wideButton("SkinTrialYes", cc, {0.5f, 0}, {0, 140}, {620, 150}, kBoxAccent, "SKIN_TRY", "icon_play", [] {
    SkinModelList::Wear(7, false);
    if (UiController* v = ui()) v->closeSkinChance();
  });
  GameObject* close = closeButton(cc, "SkinTrialClose", {});
  auto* hide = close->AddComponent<ClosePanelButton>();
  engine::Weak<ClosePanelButton> h(hide);
  auto* b = close->GetComponent<engine::Button>();
  b->RemoveAllListeners();
  b->AddListener([h] {
    if (ClosePanelButton* x = h.get()) x->OnClick();
  });
}

}  // namespace GameScene
