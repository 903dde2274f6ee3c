// The effects the ball spawns around itself, and the bat form of the vampire skin.
#include "ball/BallController.h"
#include "ball/BallHelpers.h"
#include "ball/PlayScreens.h"
#include "ball/SkinModelList.h"
#include "ball/WornSkinModel.h"
#include "platform/Effects.h"
#include "platform/World.h"
#include "tower/TowerController.h"

using namespace BallHelpers;

namespace {
constexpr float kEffectLife = 2.0f;

engine::GameObject* spawn(engine::GameObject* original, engine::Vec3 at, engine::Quat rot, engine::GameObject* parent) {
  if (!original) return nullptr;
  engine::GameObject* g = engine::World::Current().Instantiate(original, at, rot, parent);
  g->SetActive(true);
  // Bursts are done within two seconds; on the menu no layer break would ever sweep them up.
  engine::World::Current().Destroy(g, kEffectLife);
  return g;
}

// A turn in [0, 360) that looks random but draws nothing from the game's random numbers: how
// an effect is turned must not change how a seeded run plays on.
float lookTurn() {
  uint32_t& x = RunState::Current().effectTurn;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  return float(x % 36000u) / 100.0f;
}

bool batSkin() { return Profile::Current().currentSkin == 7 || Profile::Current().skinTrialState == 1; }

// The bat takes the place of the model worn (the vampire's, unless a trial lends its bat to
// another skin), so the ball never shows two bodies.
void showBatModel(SkinModelList& list, bool bat) {
  if (engine::GameObject* g = list.bat.get()) g->SetActive(bat);
  const WornSkinModel* now = WornSkinModel::Find();
  const size_t worn = now && now->index >= 0 && size_t(now->index) < list.models.size() ? size_t(now->index) : 7;
  if (engine::GameObject* g = list.models[worn].get()) g->SetActive(!bat);
}
}  // namespace

void BallController::OnPlaySkinEffect(int id, bool followBall) {
  if (id < 0 || size_t(id) >= skinEffectList.size() || !skinEffectList[size_t(id)]) return;
  engine::GameObject* slot = skinEffectList[size_t(id)].get();
  engine::World& w = engine::World::Current();
  engine::GameObject* g = nullptr;
  if (followBall) {
    g = w.Instantiate(slot, movingEffects.get());
    g->SetLocalScale({1.001f, 1.001f, 1.001f});
  } else {
    g = w.Instantiate(slot, gameObject()->position(), engine::Quat::identity(), stillEffects.get());
  }
  g->SetRotation(engine::Quat::identity());
  g->SetActive(true);
  w.Destroy(g, kEffectLife);
  if (inPlay)
    if (auto* a = animator.get()) a->Play("stand");
  towerAngleAtEffect = Profile::Current().towerAngle;
}

void BallController::OnPlaySceneEffect(int id, bool) {
  if (id < 0 || size_t(id) >= sceneEffects.size()) return;
  spawn(sceneEffects[size_t(id)], gameObject()->position(), engine::Quat::identity(), movingEffects.get());
}

void BallController::playEndSceneEffect() {
  const size_t k = size_t(std::max(0, Profile::Current().levelKind));
  if (endSceneEffects.size() >= k + 1)
    spawn(endSceneEffects[k], gameObject()->position(), engine::Quat::identity(), stillEffects.get());
}

namespace {
void showOnly(std::vector<engine::GameObject*>& list, int kind) {
  for (engine::GameObject* g : list)
    if (g) g->SetActive(false);
  const size_t k = size_t(std::max(0, kind));
  if (list.size() >= k + 1 && list[k]) list[k]->SetActive(true);
}
}  // namespace

void BallController::playFrontSceneEffect() { showOnly(frontSceneEffects, Profile::Current().levelKind); }
void BallController::playBackSceneEffect() { showOnly(backSceneEffects, Profile::Current().levelKind); }

void BallController::playRandomSceneEffect() {
  const size_t k = size_t(std::max(0, Profile::Current().levelKind));
  if (randomSceneEffects.size() >= k + 1)
    spawn(randomSceneEffects[k], gameObject()->position(), engine::Quat::AngleAxis(lookTurn(), engine::Vec3::up()),
          movingEffects.get());
}

void BallController::ToBat() {
  if (!batSkin()) return;
  SkinModelList* list = SkinModelList::Find();
  if (!list || list->models.size() <= 7 || isBat) return;
  if (auto* p = batEffect.get()) p->Play();
  isBat = true;
  showBatModel(*list, true);
}

void BallController::ToDracula() {
  if (!batSkin()) return;
  SkinModelList* list = SkinModelList::Find();
  if (!list || list->models.size() <= 7 || !isBat) return;
  isBat = false;
  showBatModel(*list, false);
}

void BallController::CollectSkinMaterial(int id) {
  if (ownedSkin(id)) return;
  Profile::Current().AddSkinMaterial(id, 1);
  const int s = SkinEarned();
  if (s < 0) return;
  PlayScreens* ui = screens;
  if (!ui) return;
  ui->AskYesNo(
      localized("GETSKIN"),
      [ui, s] {
        SkinModelList::Wear(s, true);
        ui->CloseMessageBox();
      },
      [ui] { ui->CloseMessageBox(); }, -1);
}

void BallController::playFireworks() {
  // The bursts of every colour hang under the one effect; each plays its own.
  engine::ParticleSystem* root = fireworksEffect.get();
  std::vector<engine::GameObject*> open{root ? root->gameObject() : nullptr};
  while (!open.empty()) {
    engine::GameObject* g = open.back();
    open.pop_back();
    if (!g) continue;
    if (auto* p = g->GetComponent<engine::ParticleSystem>()) p->Play();
    for (engine::GameObject* child : g->children()) open.push_back(child);
  }
  play(fireworks.get());
}
