/*
 * Connects skin buttons to the code that acts on them: taps go to SkinSetting, direct choices to
 * SkinsListInfo.
 */
#include "ui/SkinChooseOnClick.h"

#include "platform/Prefs.h"
#include "platform/World.h"
#include "ui/CSCell.h"
#include "ui/SkinSetting.h"
#include "ui/SkinsListInfo.h"

void SkinChooseOnClick::OnClickSkin(engine::GameObject* cell) {
  CSCell* c = cell ? cell->GetComponent<CSCell>() : nullptr;
  if (!c) return;
  // The page's list sits inside its background.
  engine::GameObject* page = engine::World::Current().Find("backgroundSkin", true);
  SkinSetting* setting = page ? page->GetComponentInChildren<SkinSetting>(true) : nullptr;
  if (setting) setting->onClickCell(*c);
}

void SkinChooseOnClick::OnClick(int i) {
  // The choice is stored only if Wear accepts the index.
  if (SkinsListInfo::Wear(i, false)) engine::Prefs::SetInt("currentSkin", i);
}

void HideSkinUI::OnClick() {
  engine::GameObject* g = gameObject();
  // With fewer than two levels above it, nothing is hidden.
  engine::GameObject* panel = g && g->parent() ? g->parent()->parent() : nullptr;
  if (panel) panel->SetActive(false);
}
