/*
 * Builds the skins list from the skin table and handles taps on it. UpdateCells makes a new cell
 * for each row, fills it from the player's data in Base and remembers the last one in copyLast;
 * mUpdate later measures that cell, once layout has placed it, to size the list and scroll to the
 * worn skin. A tap returns through onClickCell, which wears an owned skin and rebuilds, or hands a
 * locked one to the UI. A rebuild destroys the cells, so no cell pointer may be kept across
 * UpdateCells.
 */
#include "ui/SkinSetting.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ball/mc.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/CSCell.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/NowSkinIndex.h"
#include "ui/SkinChooseOnClick.h"
#include "ui/SkinsListInfo.h"
#include "ui/UI.h"

namespace {
std::string text(const std::string& key, const std::string& xxx = "") {
  return LanguageLocalizationManager::TextOr(key, xxx);
}

void hide(const std::vector<engine::ObjectRef>& list) {
  for (const engine::ObjectRef& r : list) UI::Show(r, false);
}

// One way of unlocking a skin, as a cell shows it.
struct Condition {
  const char* shortKey;
  // Goes into descbak, from which onClickCell reads it back for the presentation.
  const char* longKey;
  int type;
  int now, need;
  std::string target;  // what replaces "XXX"
  bool bar;
};

// Sets type, numbers and the visibility of both desc and the bar on each call, so a later
// condition fully takes over from an earlier one.
void showCondition(CSCell& cell, const Condition& c) {
  UI::SetText(cell.desc, text(c.shortKey, c.target));
  UI::SetText(cell.descbak, text(c.longKey, c.target));
  cell.type = c.type;
  cell.now = c.now;
  cell.need = c.need;
  UI::Show(cell.pbar, c.bar);
  UI::Show(cell.desc, !c.bar);
  if (!c.bar) return;
  if (engine::Image* fill = cell.process.get()) fill->fillAmount = SkinSetting::BarFill(c.now, c.need);
  // The bar carries the condition's words itself, with how far the player is.
  UI::SetText(cell.pbarText, text(c.shortKey, c.target));
  UI::SetText(cell.pbarCount, std::to_string(c.now) + "/" + std::to_string(c.need));
}

double cashOf(CsvTable& table, int row) {
  const std::string cell = table.getString(row, "cash");
  if (auto v = CsvTable::ParseDecimal(cell)) return *v;
  // The table must hold a number here; a row that does not is shown as not for sale.
  Debug::LogWarning("[SkinSetting] row " + std::to_string(row) + ": \"cash\" '" + cell +
                    "' is not a number; read as 0");
  return 0.0;
}
}  // namespace

SkinSetting* SkinSetting::Find() {
  engine::GameObject* g = engine::World::Current().Find("SkinSetting", true);
  return g ? g->GetComponent<SkinSetting>() : nullptr;
}

// 3 of 10 gives 0.3 and 0 of 10 gives the minimum 0.1. A need of 0 or less counts as full, which
// also avoids the division; a now above need gives more than 1.
float SkinSetting::BarFill(int now, int need) {
  const float f = need > 0 ? float(now) / float(need) : 1.0f;
  return std::max(f, 0.1f);
}

std::string SkinSetting::Price(double cash) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", cash);
  std::string s = buf;
  while (!s.empty() && s.back() == '0') s.pop_back();
  // The point ends the loop above, so 10.00 becomes "10" and not "1"; 2.50 becomes "2.5".
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}

void SkinSetting::UpdateCells(bool notify) {
  engine::GameObject* list = itemList.get();
  if (!list) return;
  // The loop below ends only because DestroyImmediate lowers the child count at once.
  engine::World& w = engine::World::Current();
  while (list->childCount() > 0) w.DestroyImmediate(list->GetChild(list->childCount() - 1));
  copyLast.reset(nullptr);
  if (!itemCell) return;

  CsvTable& table = Config::skinTable();
  UI* ui = UI::Instance();
  const std::string comingSoon = ui && !ui->icons.empty() ? ui->icons[0] : std::string();
  for (int r = 1; r <= table.length; ++r) {
    const int id = table.getInt(r, "skinid");
    const int open = table.getInt(r, "open"), level = table.getInt(r, "level"), dig = table.getInt(r, "dig"),
              days = table.getInt(r, "days"), material = table.getInt(r, "material");
    const double cash = cashOf(table, r);

    engine::GameObject* g = w.Instantiate(itemCell, list);
    g->name = id >= 0 ? "SkinCell" + std::to_string(id) : "SkinCellPlaceholder";
    g->SetActive(true);
    copyLast = g;
    // False also drops a scroll still pending from an earlier rebuild, so the unforced mUpdate
    // leaves the list's position alone.
    isChange = notify;
    CSCell* cell = g->GetComponent<CSCell>();
    if (!cell) continue;
    cell->bind();
    if (auto* b = g->GetComponent<engine::Button>()) {
      engine::ObjectRef me(g);
      // Clears whatever listeners the copy came with, so a tap calls the hook once, with this
      // cell.
      b->RemoveAllListeners();
      b->AddListener([me] { SkinChooseOnClick::OnClickSkin(me.get()); });
    }

    UI::Show(cell->choose, false);
    UI::Show(cell->selected, false);
    cell->open = open >= 1;
    cell->id = id;

    engine::GameObject* holder = cell->icon.get();
    auto* iconImage = holder ? holder->GetComponent<engine::Image>() : nullptr;
    if (!cell->open || id < 0) {
      if (iconImage) iconImage->sprite = comingSoon;
      // A negative id must not reach the lookups by id below, so a placeholder is finished here. A
      // row with an id that is not out goes on and gets its NOTOPEN name at the end.
      if (id < 0) {
        if (iconImage) iconImage->SetEnabled(true);
        hide(cell->notGetList);
        continue;
      }
    } else {
      if (iconImage) iconImage->SetEnabled(false);
      // Icons go by row, not by skin id: row 1 takes entry 0. A row beyond the list gets no
      // picture.
      if (size_t(r - 1) < cell->iconList.size() && cell->iconList[size_t(r - 1)] && holder) {
        engine::GameObject* pic = w.Instantiate(cell->iconList[size_t(r - 1)], holder);
        pic->SetActive(true);
        pic->SetSiblingIndex(0);  // under the lock decorations
      }
    }

    // One character per skin id: with "101" skins 0 and 2 are owned. An id past the end counts as
    // not owned.
    cell->active = size_t(id) < Base::strSkin.size() && Base::strSkin[size_t(id)] == '1';
    UI::SetText(cell->iname, text(table.getString(r, "name")));
    UI::SetText(cell->desc, text(table.getString(r, "desc")));

    if (cell->active) {
      UI::SetText(cell->desc, "");
      hide(cell->notGetList);
    } else {
      // Each condition the row has replaces the one before: the last one is what the cell shows.
      const std::vector<Condition> conditions = {
          {"GETBYLEVELS", "GETBYLEVEL", 0, Base::currentLevel, level, std::to_string(level), true},
          {"GETBYDEEPTHS", "GETBYDEEPTH", 1, Base::currentDepth, dig, std::to_string(dig), true},
          {"GETBYDAYSS", "GETBYDAYS", 2, Base::loginDays, days, std::to_string(days), true},
          {"GETBYCASHS", "GETBYCASH", 3, 0, 0, Price(cash), false},
          {"GETBYMATERIALS", "GETBYMATERIAL", 4,
           size_t(id) < Base::skinMaterial.size() ? Base::skinMaterial[size_t(id)] : 0, material,
           std::to_string(material), true},
      };
      // In the same order as conditions, so the two lists must change together. A row with level 5
      // and cash 1.99 ends up showing the price, without a bar.
      const bool present[] = {level > 0, dig > 0, days > 0, cash > 0.0, material > 0};
      for (size_t i = 0; i < conditions.size(); ++i)
        if (present[i]) showCondition(*cell, conditions[i]);
    }

    // Comes after the conditions, because it has to overwrite the name and desc set above.
    if (!cell->open) {
      UI::SetText(cell->iname, text("NOTOPEN"));
      UI::SetText(cell->desc, "");
    } else if (id == Base::currentSkin) {
      UI::Show(cell->choose, true);
    }
  }
}

void SkinSetting::mUpdate(bool Force) {
  if ((!Force && !isChange) || !copyLast) return;
  engine::GameObject* layout = itemList.get();
  auto* L = layout ? layout->GetComponent<engine::RectTransform>() : nullptr;
  auto* C = copyLast->GetComponent<engine::RectTransform>();
  // isChange stays set on this return, so a later call tries again.
  if (!L || !C || C->anchoredPosition.y == 0) return;  // not laid out yet
  // Cells lie below the top at negative y: a last cell 200 high at -1900 makes the list 2100 high.
  L->sizeDelta.y = std::max(C->sizeDelta.y - C->anchoredPosition.y, 800.0f);
  // The skin number serves as the place in the list. Skins up to 5 leave it at the top; skin 8
  // with cells 200 high gives 3 * 200 - 10 = 590.
  const int k = std::max(Base::currentSkin - 5, 0);
  const float offset = k >= 1 ? float(k) * C->sizeDelta.y - 10.0f : 0.0f;
  // The list hangs from the top of its view: its position is how far it is scrolled.
  L->anchoredPosition = {0, offset};
  if (engine::GameObject* view = layout->parent())
    if (auto* scroll = view->GetComponent<engine::ScrollRect>()) scroll->StopMovement();
  isChange = false;
}

void SkinSetting::onClickCell(CSCell& thiscell) {
  if (!thiscell.open) return;
  if (thiscell.active) {
    const int id = thiscell.id;  // the rebuild below destroys the cell
    SetSkin(id);
    UpdateCells(false);
    if (mc* ball = mc::Instance())
      if (auto* s = ball->diamond.get()) s->Play();
    return;
  }
  std::string longText;
  if (engine::GameObject* g = thiscell.descbak.get())
    if (auto* t = g->GetComponent<engine::Text>()) longText = t->text;
  if (UI* ui = UI::Instance()) ui->showSkin(thiscell.id, thiscell.now, thiscell.need, longText);
}

void SkinSetting::SetSkin(int id) { SkinsListInfo::Wear(id, true); }

int SkinSetting::GetSkin() {
  const NowSkinIndex* now = NowSkinIndex::Find();
  return now ? now->NowIndex : 0;
}

void SkinSetting::CheckSkin() {
  CsvTable& table = Config::skinTable();
  for (int r = 1; r <= table.length; ++r) {
    const int id = table.getInt(r, "skinid"), level = table.getInt(r, "level");
    // Only skins unlocked by a level: a row of level 0 is unlocked some other way. The skin is
    // stored as owned, as every other unlock is.
    if (id < 0 || level <= 0 || level > Base::currentLevel || Base::hasGotSkin(id)) continue;
    // Ownership is written before the next check, so hasGotSkin keeps a later call from announcing
    // the skin again.
    Base::SetSkinData(id, true);
    // The one message box takes the first; the rest are dropped while it is up.
    if (UI* ui = UI::Instance())
      ui->MessageBox(text("GETSKIN"), "", [] {
        // Looks the UI up again when the handler runs instead of keeping the pointer from now.
        if (UI* u = UI::Instance()) u->OpenSkinBox();
      });
  }
  UpdateCells(false);
}
