/*
 * Fills the list with a cell for each hell table row and starts the stage whose cell is tapped.
 * Start() and later calls of UpdateCells() rebuild it from nothing, so cells keep no state between
 * rebuilds. The tap handler is static and finds the list again by its object name, then hands over
 * the cell, whose id is the stage number.
 */
#include "ui/HellStageList.h"

#include <string>

#include "common/SceneNames.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/TowerController.h"
#include "ui/GameStarter.h"
#include "ui/UiController.h"

void HellStageCell::bind() {
  engine::GameObject* self = gameObject();
  rate = self->FindChild("rate");
  name = self->FindChild("name");
  desc = self->FindChild("desc");
}

void HellStageList::UpdateCells() {
  engine::GameObject* list = cellList.get();
  if (!list || !cellTemplate) return;
  engine::World& w = engine::World::Current();
  while (list->childCount() > 0) w.DestroyImmediate(list->GetChild(list->childCount() - 1));
  CsvTable& table = Config::hellLevelTable();
  for (int r = 1; r <= table.length; ++r) {
    engine::GameObject* g = w.Instantiate(cellTemplate, list);
    // Cells carry the list object's name plus their row number, while OnClick() searches for the
    // bare name.
    g->name = ObjectName::kHellStageList + std::to_string(r);
    g->SetActive(true);
    auto* cell = g->GetComponent<HellStageCell>();
    // A template without the cell component still leaves an active copy, but with no id, texts or
    // listener set here.
    if (!cell) continue;
    cell->bind();
    cell->id = r;
    // Read once per rebuild: progress made later shows only after another UpdateCells().
    UiController::SetText(cell->rate, std::to_string(Profile::Current().HellRate(r)) + "%");
    // The table names its texts by localisation key; a plain text shows as written.
    UiController::SetText(cell->name, Localization::TextOr(table.getString(r, "name")));
    UiController::SetText(cell->desc, Localization::TextOr(table.getString(r, "desc")));
    if (auto* b = g->GetComponent<engine::Button>()) {
      engine::Weak<HellStageCell> me(cell);
      b->RemoveAllListeners();
      b->AddListener([me] {
        if (HellStageCell* c = me.get()) HellStageButton::OnClick(*c);
      });
    }
  }
}

void HellStageList::onClickCell(const HellStageCell& cell) {
  // Table rows count from 1, so the default id of 0 marks a cell that was never filled.
  if (cell.id <= 0) return;
  if (GameStarter* start = GameStarter::Find()) start->StartAnimation(cell.id);
}

void HellStageButton::OnClick(const HellStageCell& cell) {
  engine::GameObject* g = engine::World::Current().Find(ObjectName::kHellStageList, true);
  if (HellStageList* list = g ? g->GetComponent<HellStageList>() : nullptr) list->onClickCell(cell);
}
