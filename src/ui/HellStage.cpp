/*
 * Builds one cell for each row of the hell level table and turns a tap on it into the start of
 * that stage. UpdateCells() copies the template, binds the copy to its own children and stores the
 * row number as its id. A tap runs from the button's listener through onClickStageCess(), which
 * looks the list up by object name, to onClickCell(), which passes the id to the start animation.
 */
#include "ui/HellStage.h"

#include <string>

#include "ball/startGameWithAnimation.h"
#include "config/Config.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"

void StageCell::bind() {
  engine::GameObject* self = gameObject();
  rate = self->FindChild("rate");
  name = self->FindChild("name");
  desc = self->FindChild("desc");
}

void HellStage::UpdateCells() {
  engine::GameObject* list = itemList.get();
  // Returns before the old cells are cleared, so a missing container or template leaves the list
  // as it was.
  if (!list || !itemCell) return;
  engine::World& w = engine::World::Current();
  while (list->childCount() > 0) w.DestroyImmediate(list->GetChild(list->childCount() - 1));
  CsvTable& table = Config::hellLevelTable();
  for (int r = 1; r <= table.length; ++r) {
    engine::GameObject* g = w.Instantiate(itemCell, list);
    g->name = "HellStage" + std::to_string(r);
    g->SetActive(true);
    auto* cell = g->GetComponent<StageCell>();
    if (!cell) continue;
    // Must come before the texts are set, which go through the references it fills.
    cell->bind();
    cell->id = r;
    UI::SetText(cell->rate, std::to_string(Base::getHellData(r)) + "%");
    // The table names its texts by localisation key; a plain text shows as written.
    UI::SetText(cell->name, LanguageLocalizationManager::TextOr(table.getString(r, "name")));
    UI::SetText(cell->desc, LanguageLocalizationManager::TextOr(table.getString(r, "desc")));
    if (auto* b = g->GetComponent<engine::Button>()) {
      // Held weakly, as a rebuild destroys the cells: a late click then finds null and does
      // nothing.
      engine::Weak<StageCell> me(cell);
      b->RemoveAllListeners();
      b->AddListener([me] {
        if (StageCell* c = me.get()) SkinStageCheck::onClickStageCess(*c);
      });
    }
  }
}

void HellStage::onClickCell(const StageCell& cell) {
  if (cell.id <= 0) return;
  if (startGameWithAnimation* start = startGameWithAnimation::Find()) start->StartAnimation(cell.id);
}

void SkinStageCheck::onClickStageCess(const StageCell& cell) {
  engine::GameObject* g = engine::World::Current().Find("HellStage", true);
  if (HellStage* list = g ? g->GetComponent<HellStage>() : nullptr) list->onClickCell(cell);
}
