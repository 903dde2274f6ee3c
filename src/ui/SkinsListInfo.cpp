/*
 * Makes ball models on first use and switches which one is shown. Start restores the worn skin and
 * Wear changes it later; both end in putOn, which shows the model and activates its effects. The
 * id now worn is kept in NowSkinIndex, while Base::currentSkin and the stored "currentSkin" change
 * only for a skin that is kept.
 */
#include "ui/SkinsListInfo.h"

#include "ball/mc.h"
#include "diagnostics/Debug.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/ActiveSkinEffect.h"
#include "ui/NowSkinIndex.h"

SkinsListInfo* SkinsListInfo::Find() {
  engine::GameObject* g = engine::World::Current().Find("SkinsList", true);
  return g ? g->GetComponent<SkinsListInfo>() : nullptr;
}

engine::GameObject* SkinsListInfo::Model(int id) {
  if (id < 0 || size_t(id) >= Skins.size()) return nullptr;
  engine::ObjectRef& slot = Skins[size_t(id)];
  // If Build returns null the slot stays empty, so the next call tries again.
  if (!slot && Build) slot = Build(id);
  return slot.get();
}

int SkinsListInfo::Shown() const {
  for (size_t i = 0; i < Skins.size(); ++i)
    if (engine::GameObject* g = Skins[i].get(); g && g->activeSelf()) return int(i);
  return -1;
}

void SkinsListInfo::putOn(int id) {
  engine::GameObject* model = Model(id);
  if (!model) return;
  model->SetActive(true);
  if (auto* effects = model->GetComponent<ActiveSkinEffect>()) effects->ActiveSkin();
}

void SkinsListInfo::Start() {
  // A trial lasts the level it was offered on; past it the ball wears the player's own skin again.
  bool trialOver = false;
  // A trial offered on level 7 goes on while currentLevel is 7 and ends at the first start on
  // another level.
  if (Base::testedSkinStat == 1 && Base::currentLevel != Base::testSkinLevel) {
    Base::testedSkinStat = 0;
    engine::Prefs::SetInt("testedSkinStat", 0);
    trialOver = true;
  }
  NowSkinIndex* now = NowSkinIndex::Find();
  if (!now) now = NowSkinIndex::FindOrCreate(engine::Prefs::GetInt("currentSkin"));
  if (trialOver) now->NowIndex = Base::currentSkin;
  int id = now->NowIndex;
  if (!Model(id)) {
    Debug::LogWarning("[SkinsListInfo] no model for skin " + std::to_string(id) + "; the ball wears skin 0");
    id = now->NowIndex = 0;
  }
  if (Skins.empty()) return;
  // Model 0 may already be active; left on, it would show beside the worn one.
  if (id != 0)
    if (engine::GameObject* first = Skins[0].get()) first->SetActive(false);
  putOn(id);
}

bool SkinsListInfo::Wear(int id, bool keep) {
  SkinsListInfo* list = Find();
  NowSkinIndex* now = NowSkinIndex::FindOrCreate(0);
  // Checked before anything is hidden, so a refused id leaves the old model on.
  if (!list || !list->Model(id)) return false;
  // The bat stands in for the model worn: it goes before another model comes.
  if (mc* ball = mc::Instance(); ball && ball->isBat) {
    ball->isBat = false;
    if (engine::GameObject* bat = list->Batman.get()) bat->SetActive(false);
  }
  const int old = now->NowIndex;
  // The old model goes before the new one comes: wearing the same id again would otherwise end
  // with it hidden.
  if (old >= 0 && size_t(old) < list->Skins.size())
    if (engine::GameObject* g = list->Skins[size_t(old)].get()) g->SetActive(false);
  list->putOn(id);
  now->NowIndex = id;
  if (!keep) return true;
  Base::currentSkin = id;
  engine::Prefs::SetInt("currentSkin", id);
  return true;
}
