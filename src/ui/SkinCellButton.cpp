/*
 * Passes button taps on: a cell goes to the SkinsPage below the page background, a model index to
 * SkinModelList and then the prefs, and a close control hides its grandparent.
 */
#include "ui/SkinCellButton.h"

#include "ball/SkinModelList.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "ui/SkinCell.h"
#include "ui/SkinsPage.h"

void SkinCellButton::OnCellClicked(engine::GameObject* cell) {
  SkinCell* c = cell ? cell->GetComponent<SkinCell>() : nullptr;
  if (!c) return;
  // The page's list sits inside its background.
  engine::GameObject* page = engine::World::Current().Find(ObjectName::kSkinsPageBackground, true);
  SkinsPage* setting = page ? page->GetComponentInChildren<SkinsPage>(true) : nullptr;
  if (setting) setting->onClickCell(*c);
}

void SkinCellButton::OnClick(int i) {
  // Stored only when Wear succeeds, so a refused index does not reach the prefs.
  if (SkinModelList::Wear(i, false)) engine::Prefs::SetInt(StoredKey::kCurrentSkin, i);
}

void ClosePanelButton::OnClick() {
  engine::GameObject* g = gameObject();
  engine::GameObject* panel = g && g->parent() ? g->parent()->parent() : nullptr;
  if (panel) panel->SetActive(false);
}
