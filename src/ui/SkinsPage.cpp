/*
 * Turns the skin table and the player's profile into a list of cells that can be tapped. Start
 * rebuilds with a scroll pending, and Update then polls ScrollToWornSkin until the last cell has a
 * position. Taps arrive in onClickCell by way of SkinCellButton. Cells hold the state as it was
 * when they were built and do not follow the profile, so wearing or unlocking a skin comes first
 * and UpdateCells after it.
 */
#include "ui/SkinsPage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ball/BallController.h"
#include "ball/SkinModelList.h"
#include "ball/WornSkinModel.h"
#include "common/SceneNames.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/TowerController.h"
#include "ui/SkinCell.h"
#include "ui/SkinCellButton.h"
#include "ui/UiController.h"

namespace {
std::string text(const std::string& key, const std::string& xxx = "") { return Localization::TextOr(key, xxx); }

void hide(const std::vector<engine::ObjectRef>& list) {
  for (const engine::ObjectRef& r : list) UiController::Show(r, false);
}

// One way of unlocking a skin, as a cell shows it.
struct Condition {
  // Used twice for a condition with a bar: in the hidden desc and in the bar's caption.
  const char* shortKey;
  const char* longKey;
  int type;
  // Both are 0 for a price, which has no progress to count.
  int now, need;
  std::string target;  // what replaces "XXX"
  bool bar;
};

// desc and the bar exclude each other, and both are switched here each time. The last call
// therefore decides what is seen, whatever an earlier condition left in the cell.
void showCondition(SkinCell& cell, const Condition& c) {
  UiController::SetText(cell.desc, text(c.shortKey, c.target));
  UiController::SetText(cell.fullCondition, text(c.longKey, c.target));
  cell.type = c.type;
  cell.now = c.now;
  cell.need = c.need;
  UiController::Show(cell.progressBar, c.bar);
  UiController::Show(cell.desc, !c.bar);
  if (!c.bar) return;
  if (engine::Image* fill = cell.progressFill.get()) fill->fillAmount = SkinsPage::BarFill(c.now, c.need);
  // The bar carries the condition's words itself, with how far the player is.
  UiController::SetText(cell.progressCaption, text(c.shortKey, c.target));
  UiController::SetText(cell.progressCount, std::to_string(c.now) + "/" + std::to_string(c.need));
}

double cashOf(CsvTable& table, int row) {
  const std::string cell = table.getString(row, "cash");
  if (auto v = CsvTable::ParseDecimal(cell)) return *v;
  // The table must hold a number here; a row that does not is shown as not for sale.
  GameLog::Warning("[SkinSetting] row " + std::to_string(row) + ": \"cash\" '" + cell + "' is not a number; read as 0");
  return 0.0;
}
}  // namespace

SkinsPage* SkinsPage::Find() {
  engine::GameObject* g = engine::World::Current().Find(ObjectName::kSkinsPage, true);
  return g ? g->GetComponent<SkinsPage>() : nullptr;
}

// Guards the division: a need of 0 gives a full bar. 1 of 20 would be 0.05 and is raised to 0.1,
// while 15 of 20 stays 0.75. There is no upper limit here.
float SkinsPage::BarFill(int now, int need) {
  const float f = need > 0 ? float(now) / float(need) : 1.0f;
  return std::max(f, 0.1f);
}

std::string SkinsPage::Price(double cash) {
  char buf[64];
  // Two decimals are always written, so the zeros trimmed below stand after the point: 30.00 turns
  // into "30." and then "30", and 0.50 into "0.5".
  std::snprintf(buf, sizeof buf, "%.2f", cash);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void SkinsPage::UpdateCells(bool notify) {
  engine::GameObject* list = cellList.get();
  if (!list) return;
  engine::World& w = engine::World::Current();
  while (list->childCount() > 0) w.DestroyImmediate(list->GetChild(list->childCount() - 1));
  // Cleared before the template check, so ScrollToWornSkin has no cell to measure when the list
  // stays empty.
  lastCell.reset(nullptr);
  if (!cellTemplate) return;

  CsvTable& table = Config::skinTable();
  UiController* ui = UiController::Instance();
  // The first UI icon stands in for the picture of a row that is not out; without a UI or icons
  // the sprite name is empty.
  const std::string comingSoon = ui && !ui->icons.empty() ? ui->icons[0] : std::string();
  for (int r = 1; r <= table.length; ++r) {
    const int id = table.getInt(r, "skinid");
    const int open = table.getInt(r, "open"), level = table.getInt(r, "level"), dig = table.getInt(r, "dig"),
              days = table.getInt(r, "days"), material = table.getInt(r, "material");
    const double cash = cashOf(table, r);

    engine::GameObject* g = w.Instantiate(cellTemplate, list);
    g->name = id >= 0 ? "SkinCell" + std::to_string(id) : "SkinCellPlaceholder";
    g->SetActive(true);
    lastCell = g;
    // Set again for each cell made, so an empty table leaves the flag as it was.
    scrollPending = notify;
    SkinCell* cell = g->GetComponent<SkinCell>();
    if (!cell) continue;
    // Must come before the parts are used: a copied cell could otherwise fill the template's
    // children.
    cell->bind();
    if (auto* b = g->GetComponent<engine::Button>()) {
      engine::ObjectRef me(g);
      b->RemoveAllListeners();
      b->AddListener([me] { SkinCellButton::OnCellClicked(me.get()); });
    }

    UiController::Show(cell->wornMarker, false);
    UiController::Show(cell->selected, false);
    cell->open = open >= 1;
    cell->id = id;

    engine::GameObject* holder = cell->icon.get();
    auto* iconImage = holder ? holder->GetComponent<engine::Image>() : nullptr;
    if (!cell->open || id < 0) {
      if (iconImage) iconImage->sprite = comingSoon;
      // Only placeholders stop here. A row with a valid id goes on even when it is not out, since
      // its ownership and conditions are still filled in and a negative id could not index the
      // profile's lists.
      if (id < 0) {
        if (iconImage) iconImage->SetEnabled(true);
        hide(cell->lockMarks);
        continue;
      }
    } else {
      // The holder's own image gives way to the picture created from the row's template.
      if (iconImage) iconImage->SetEnabled(false);
      // Indexed by r - 1 because table rows count from 1; the bounds check covers a table longer
      // than the template list.
      if (size_t(r - 1) < cell->iconTemplates.size() && cell->iconTemplates[size_t(r - 1)] && holder) {
        engine::GameObject* pic = w.Instantiate(cell->iconTemplates[size_t(r - 1)], holder);
        pic->SetActive(true);
        pic->SetSiblingIndex(0);  // under the lock decorations
      }
    }

    // ownedSkins has one character per id, '1' for owned. A string shorter than the id means not
    // owned, so new table rows need no change to stored data.
    cell->active =
        size_t(id) < Profile::Current().ownedSkins.size() && Profile::Current().ownedSkins[size_t(id)] == '1';
    UiController::SetText(cell->nameText, text(table.getString(r, "name")));
    // Stays visible only for a locked row without conditions; otherwise a condition, ownership or
    // NOTOPEN replaces it.
    UiController::SetText(cell->desc, text(table.getString(r, "desc")));

    if (cell->active) {
      UiController::SetText(cell->desc, "");
      hide(cell->lockMarks);
    } else {
      // Each condition the row has replaces the one before: the last one is what the cell shows.
      const std::vector<Condition> conditions = {
          {"GETBYLEVELS", "GETBYLEVEL", 0, Profile::Current().currentLevel, level, std::to_string(level), true},
          {"GETBYDEEPTHS", "GETBYDEEPTH", 1, Profile::Current().currentDepth, dig, std::to_string(dig), true},
          {"GETBYDAYSS", "GETBYDAYS", 2, Profile::Current().loginDays, days, std::to_string(days), true},
          {"GETBYCASHS", "GETBYCASH", 3, 0, 0, Price(cash), false},
          {"GETBYMATERIALS", "GETBYMATERIAL", 4,
           size_t(id) < Profile::Current().skinMaterials.size() ? Profile::Current().skinMaterials[size_t(id)] : 0,
           material, std::to_string(material), true},
      };
      // Entry i switches conditions[i], so a new condition needs a place in both. With level 10
      // and material 30 set, the cell ends on type 4 and counts materials.
      const bool present[] = {level > 0, dig > 0, days > 0, cash > 0.0, material > 0};
      for (size_t i = 0; i < conditions.size(); ++i)
        if (present[i]) showCondition(*cell, conditions[i]);
    }

    if (!cell->open) {
      UiController::SetText(cell->nameText, text("NOTOPEN"));
      // Ownership does not matter here: a row that is not out loses its name and description, and
      // it cannot get the worn marker either.
      UiController::SetText(cell->desc, "");
    } else if (id == Profile::Current().currentSkin) {
      UiController::Show(cell->wornMarker, true);
    }
  }
}

void SkinsPage::ScrollToWornSkin(bool force) {
  // The pending flag limits the work to once per rebuild, so the player can scroll freely
  // afterwards; force skips the flag but still needs a cell.
  if ((!force && !scrollPending) || !lastCell) return;
  engine::GameObject* layout = cellList.get();
  auto* L = layout ? layout->GetComponent<engine::RectTransform>() : nullptr;
  auto* C = lastCell->GetComponent<engine::RectTransform>();
  if (!L || !C || C->anchoredPosition.y == 0) return;  // not laid out yet
  // The last cell's lower edge sets the height: 200 high at y -1000 gives 1200. At y -400 the sum
  // is 600, and the minimum of 800 applies.
  L->sizeDelta.y = std::max(C->sizeDelta.y - C->anchoredPosition.y, 800.0f);
  // Assumes skin ids follow the order of the rows. Skin 6 gives k = 1, so with cells 200 high the
  // list moves by 190; skins 0 to 5 give offset 0.
  const int k = std::max(Profile::Current().currentSkin - 5, 0);
  const float offset = k >= 1 ? float(k) * C->sizeDelta.y - 10.0f : 0.0f;
  // The list hangs from the top of its view: its position is how far it is scrolled.
  L->anchoredPosition = {0, offset};
  // Stops a scroll still in motion, which could carry the list away from the position just set.
  if (engine::GameObject* view = layout->parent())
    if (auto* scroll = view->GetComponent<engine::ScrollRect>()) scroll->StopMovement();
  scrollPending = false;
}

void SkinsPage::onClickCell(SkinCell& cell) {
  if (!cell.open) return;
  if (cell.active) {
    const int id = cell.id;  // the rebuild below destroys the cell
    SetSkin(id);
    // Moves the worn marker by building the cells anew; false keeps the page from jumping under
    // the player's finger.
    UpdateCells(false);
    if (BallController* ball = BallController::Instance())
      if (auto* s = ball->diamond.get()) s->Play();
    return;
  }
  std::string longText;
  if (engine::GameObject* g = cell.fullCondition.get())
    if (auto* t = g->GetComponent<engine::Text>()) longText = t->text;
  // For a locked skin the page changes nothing itself. It passes on the numbers of the condition
  // shown last, and an empty text if the cell has no long one.
  if (UiController* ui = UiController::Instance()) ui->showSkin(cell.id, cell.now, cell.need, longText);
}

void SkinsPage::SetSkin(int id) { SkinModelList::Wear(id, true); }

int SkinsPage::WornSkin() {
  const WornSkinModel* now = WornSkinModel::Find();
  return now ? now->index : 0;
}

void SkinsPage::UnlockReachedSkins() {
  CsvTable& table = Config::skinTable();
  for (int r = 1; r <= table.length; ++r) {
    const int id = table.getInt(r, "skinid"), level = table.getInt(r, "level");
    // Only skins unlocked by a level: a row of level 0 is unlocked some other way. The skin is
    // stored as owned, as every other unlock is.
    if (id < 0 || level <= 0 || level > Profile::Current().currentLevel || Profile::Current().OwnsSkin(id)) continue;
    Profile::Current().SetSkinOwned(id, true);
    // The one message box takes the first; the rest are dropped while it is up.
    if (UiController* ui = UiController::Instance())
      ui->MessageBox(text("GETSKIN"), "", [] {
        if (UiController* u = UiController::Instance()) u->OpenSkinBox();
      });
  }
  // Runs even when nothing was unlocked, which also refreshes the progress in the cells.
  UpdateCells(false);
}
