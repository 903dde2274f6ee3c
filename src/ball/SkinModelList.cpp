/*
 * Keeps the ball's models by skin id and makes sure one is worn. Start picks the id from the
 * WornSkinModel or the store, and Wear changes it during play; both end in putOn, which shows the
 * model and passes its effects to the ball. The id in WornSkinModel tells Wear which model to hide
 * next.
 */
#include "ball/SkinModelList.h"

#include "ball/BallController.h"
#include "ball/SkinModelEffects.h"
#include "ball/WornSkinModel.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/World.h"
#include "tower/TowerController.h"

SkinModelList* SkinModelList::Find() {
  engine::GameObject* g = engine::World::Current().Find(ObjectName::kSkinModels, true);
  return g ? g->GetComponent<SkinModelList>() : nullptr;
}

engine::GameObject* SkinModelList::Model(int id) {
  if (id < 0 || size_t(id) >= models.size()) return nullptr;
  engine::ObjectRef& slot = models[size_t(id)];
  // An empty slot is built here and kept; if Build gives null, the next call tries again.
  if (!slot && Build) slot = Build(id);
  return slot.get();
}

int SkinModelList::Shown() const {
  for (size_t i = 0; i < models.size(); ++i)
    if (engine::GameObject* g = models[i].get(); g && g->activeSelf()) return int(i);
  return -1;
}

void SkinModelList::putOn(int id) {
  engine::GameObject* model = Model(id);
  if (!model) return;
  model->SetActive(true);
  if (auto* effects = model->GetComponent<SkinModelEffects>()) effects->PutOnBall();
}

void SkinModelList::Start() {
  // A trial lasts the level it was offered on; past it the ball wears the player's own skin again.
  bool trialOver = false;
  if (Profile::Current().skinTrialState == 1 && Profile::Current().currentLevel != Profile::Current().skinTrialLevel) {
    Profile::Current().skinTrialState = 0;
    engine::Prefs::SetInt(StoredKey::kSkinTrialState, 0);
    trialOver = true;
  }
  WornSkinModel* now = WornSkinModel::Find();
  if (!now) now = WornSkinModel::FindOrCreate(engine::Prefs::GetInt(StoredKey::kCurrentSkin));
  // The surviving object may still hold the trial's skin, so its index is set back from the
  // profile.
  if (trialOver) now->index = Profile::Current().currentSkin;
  int id = now->index;
  if (!Model(id)) {
    GameLog::Warning("[SkinsListInfo] no model for skin " + std::to_string(id) + "; the ball wears skin 0");
    id = now->index = 0;
  }
  if (models.empty()) return;
  if (id != 0)
    if (engine::GameObject* first = models[0].get()) first->SetActive(false);
  putOn(id);
}

bool SkinModelList::Wear(int id, bool keep) {
  SkinModelList* list = Find();
  WornSkinModel* now = WornSkinModel::FindOrCreate(0);
  // Checked before the bat or the old model is hidden, so a failed call leaves the ball's look as
  // it was.
  if (!list || !list->Model(id)) return false;
  // The bat stands in for the model worn: it goes before another model comes.
  if (BallController* ball = BallController::Instance(); ball && ball->isBat) {
    ball->isBat = false;
    if (engine::GameObject* bat = list->bat.get()) bat->SetActive(false);
  }
  const int old = now->index;
  // Hidden before putOn: when id equals old, the other order would leave the ball without a model.
  if (old >= 0 && size_t(old) < list->models.size())
    if (engine::GameObject* g = list->models[size_t(old)].get()) g->SetActive(false);
  list->putOn(id);
  now->index = id;
  // Without keep, the profile still names the player's own skin, which Start returns to once a
  // trial is over.
  if (!keep) return true;
  Profile::Current().currentSkin = id;
  engine::Prefs::SetInt(StoredKey::kCurrentSkin, id);
  return true;
}
