// What the ball does on touching things: bounce, death, smash, win, pickups and the two
// power-ups; and how a broken layer flies apart.
#include <algorithm>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "ball/BallController.h"
#include "ball/BallHelpers.h"
#include "ball/CameraController.h"
#include "ball/ScorePopups.h"
#include "ball/ScreenFlash.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "diagnostics/GameLog.h"
#include "platform/Mesh.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "services/DeviceUtil.h"
#include "tower/Theme.h"
#include "tower/ThemeChooser.h"
#include "tower/TowerController.h"

using engine::Prefs;
using namespace BallHelpers;

namespace {
// One more of a wallet counter; a counter at the end of the int range keeps its value, said once a run.
void addPickup(const char* name, int have) {
  if (have < std::numeric_limits<int>::max()) return Profile::Current().Set(name, have + 1);
  if (RunState::Current().countersAtMost.insert(name).second)
    GameLog::Warning(std::string("[mc] the ") + name + " count is at its most, " + std::to_string(have) +
                     "; pickups are not counted");
}

bool isPickupPiece(const std::string& tag) {
  return tag == "coin" || tag == "crown" || tag == "diamond" || tag == "boost" || tag == "flash";
}

// The middle of a piece's mesh in its own space (its origin when the filter has no mesh); none
// without a mesh filter.
std::optional<engine::Vec3> meshCentre(engine::GameObject* g) {
  auto* f = g->GetComponent<engine::MeshFilter>();
  if (!f) return std::nullopt;
  if (!f->sharedMesh) return engine::Vec3{};
  engine::Vec3 lo, hi;
  f->sharedMesh->Bounds(lo, hi);
  return (lo + hi) * 0.5f;
}
}  // namespace

void BallController::OnCollisionEnter(const engine::Collision& c) {
  // Contacts of one step are told together: a segment of a layer that an earlier one smashed or
  // the shield broke has its collider off by now and is a falling piece, not a floor.
  if (c.collider && !c.collider->enabled()) return;
  if (c.gameObject) OnSolidContact(c.gameObject);
}

void BallController::OnTriggerEnter(engine::Collider* other) {
  if (other) OnTrigger(other->gameObject());
}

// ---------------------------------------------------------------- solid contacts

void BallController::OnSolidContact(engine::GameObject* other) {
  const int L = Profile::Current().currentLevel;
  const std::string tag = other->tag;
  dropTime = 0.0f;
  ToDracula();

  const bool shield = shieldShown();
  if (shield && tag != Tag::kFinish)
    if (engine::GameObject* layer = nextLayer()) BreakLayer(layer, true);

  if (tag == Tag::kDeadly && !shield) {
    if (atSmashThreshold()) {
      landedSegment = other;
      combo = L + 1;
      ForceDestroy(other->parent(), true);
      glassEffect();
      OnPlaySkinEffect(1, false);
    } else {
      OnPlaySkinEffect(1, false);
      playEndSceneEffect();
      if (rewardLevel())
        Win();
      else
        Fail();
    }
  }
  if (tag == Tag::kSafe) fallsInRow = 0;

  if (tag == Tag::kFinish) {
    Win();
    combo = 0;
  } else if (other != landedSegment.get()) {
    landedSegment = other;
    if (atSmashThreshold()) {
      glassEffect();
      ForceDestroy(other->parent(), true);
      combo = L + 1;
      OnPlaySkinEffect(1, false);
    } else {
      combo = L + 1;
      splashMark();
      play(splash.get());
      bouncePending = true;
      bounceEffect();
    }
  } else {
    bounceEffect();
    combo = L + 1;
    splashMark();
    bouncePending = true;
    if (scoreNow == 0) {
      playEndSceneEffect();
      if (rewardLevel())
        Win();
      else
        Fail();
    } else {
      play(splash.get());
    }
  }

  if (auto* p = psSplash.get()) p->Play();
  FlashDone();
  if (Profile::Current().vibrateOn == 1)
    if (DeviceUtil* u = DeviceUtil::Instance()) u->StartVibration(20, 0, -1);
  if (skinEffectList.size() > 6) show(skinEffectList[6], false);
  if (engine::Random::Range(0, 100) < 20) playRandomSceneEffect();
}

void BallController::bounceEffect() {
  OnPlaySkinEffect(skinEffectList.size() > 2 && shown(skinEffectList[2]) ? 1 : 0, false);
}

// A death leaves a bigger splat: it shows where the run ended.
void BallController::splashMark() {
  markOn(landedSegment.get(), RunState::Current().playState == PlayState::Dead ? kDeathMarkSize : 1.001f);
}

void BallController::markOn(engine::GameObject* seg, float size) {
  if (!seg || skinEffectList.size() <= 4 || !skinEffectList[4]) return;
  const engine::Vec3 ball = gameObject()->position();
  engine::GameObject* mark = engine::World::Current().Instantiate(
      skinEffectList[4].get(), {ball.x, seg->position().y + 1.5f, ball.z}, engine::Quat::identity(), seg);
  mark->SetLocalScale({size, 1.001f, size});
  // Turned at random about the segment's up axis, so the mark lies flat on the ring.
  mark->SetLocalEulerAngles({0, float(engine::Random::Range(-180, 180)), 0});
  mark->SetActive(true);
  // The first layer is bounced on for as long as the menu shows; its marks must not pile up.
  engine::World::Current().Destroy(mark, 3.0f);
}

void BallController::glassEffect() {
  if (glassLevel <= 0) return;
  OnPlaySkinEffect(8, false);
  ShakeCamera(3.0f, 0.26f);
  if (glassLevel == 1 || glassLevel == 2) play(glassSmashSound.get());
}

// ---------------------------------------------------------------- smashing and breaking

void BallController::ForceDestroy(engine::GameObject*, bool isBounce) {
  engine::GameObject* layer = nextLayer();
  ++Profile::Current().forcedBreaks;
  if (auto* p = extraSplash.get()) p->Play();
  RunState::Current().score = addHeld(RunState::Current().score, combo);
  if (auto* t = scorePopups.get()) t->Add(combo);
  if (layer && psPickup) {
    engine::GameObject* burst = engine::World::Current().Instantiate(
        psPickup, layer->position(), engine::Quat::Euler({-90, 0, 0}), stillEffects.get());
    if (auto* ps = burst->GetComponent<engine::ParticleSystem>()) ps->Play();
  }
  Theme* theme = ThemeChooser::Chosen();
  if (layer && !rewardLevel() && !(theme && theme->safeMaterial) && smashMaterial)
    for (engine::GameObject* child : layer->children())
      if (child->tag != Tag::kBoost && child->tag != Tag::kFlash && child->tag != Tag::kPumpkin)
        if (auto* r = child->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(smashMaterial);
  // The index moves on before the break: a boost collected from the breaking layer smashes
  // at once, and must smash the layer after this one rather than this one again.
  nextLayerIndex = std::min(nextLayerIndex + 1, std::max(0, layerCount() - 1));
  if (layer) BreakLayer(layer, true);
  if (glassLevel <= 0) ShakeCamera(kSmashShake, kSmashShakeSeconds);  // glass shakes harder on its own
  if (auto* f = smashFlash.get()) f->Flash();
  if (Profile::Current().vibrateOn == 1)
    if (DeviceUtil* u = DeviceUtil::Instance()) u->StartVibration(kSmashBuzzMs, 0, -1);
  if (isBounce) {
    play(splash.get());
    bouncePending = true;
  } else if (auto* s = pass.get()) {
    s->pitch = float(combo) * 0.2f / float(Profile::Current().currentLevel + 1) + 1.0f;
    s->Play();
  }
}

void BallController::destroyCurrent() {
  if (engine::GameObject* layer = nextLayer()) BreakLayer(layer, false);
}

void BallController::BreakLayer(engine::GameObject* layer, bool force) {
  if (!layer || layer->tag == Tag::kFinish) return;
  if (rewardLevel()) addDepth();
  if (auto* a = layer->GetComponent<engine::Animator>()) a->SetEnabled(false);
  std::vector<engine::ObjectRef> pieces;
  const std::vector<engine::GameObject*> children = layer->children();
  for (engine::GameObject* piece : children) {
    if (auto* col = piece->GetComponent<engine::SectorCollider>()) col->SetEnabled(false);
    pieces.emplace_back(piece);
  }
  for (engine::GameObject* piece : children) piece->SetParent(brokenPieces.get(), true);
  const float ballX = gameObject()->position().x;
  if (force)
    for (engine::ObjectRef& ref : pieces) {
      engine::GameObject* piece = ref.get();
      if (!piece || !isPickupPiece(piece->tag) || !piece->activeInHierarchy()) continue;
      for (engine::GameObject* child : std::vector<engine::GameObject*>(piece->children()))
        if (child->GetComponent<engine::BoxCollider>()) OnTrigger(child);
      piece->SetActive(false);
    }
  StartCoroutine(breakRoutine(layer, std::move(pieces), ballX));
}

engine::Coroutine BallController::breakRoutine(engine::ObjectRef layer, std::vector<engine::ObjectRef> pieces,
                                               float ballX) {
  float elapsed = 0.0f, vspeed = 0.0f;
  // Meshes don't change while the pieces fly: their middles are read once.
  std::vector<std::optional<engine::Vec3>> centres;
  centres.reserve(pieces.size());
  for (engine::ObjectRef& ref : pieces) centres.push_back(ref ? meshCentre(ref.get()) : std::nullopt);
  while (elapsed < 1.0f) {
    const float dt = engine::Time::deltaTime;
    elapsed += dt;
    vspeed += dt * engine::Physics::gravity.y;
    for (size_t i = 0; i < pieces.size(); ++i) {
      engine::GameObject* piece = pieces[i].get();
      if (!piece || !centres[i]) continue;
      engine::Vec3 fwd = piece->TransformDirection({0, 0, 1}) * (dt * 100.0f);
      piece->Translate({fwd.x, vspeed * dt, fwd.z});
      const float yRate = piece->TransformPoint(*centres[i]).x >= ballX ? -90.0f : 90.0f;
      piece->Rotate({45.0f * dt, yRate * dt, 20.0f * dt});
    }
    co_await engine::NextFrame{};
  }
  for (engine::ObjectRef& ref : pieces)
    if (engine::GameObject* piece = ref.get()) piece->SetActive(false);
  engine::World& w = engine::World::Current();
  for (const engine::ObjectRef* parent : {&brokenPieces, &movingEffects, &stillEffects})
    if (engine::GameObject* p = parent->get())
      for (engine::GameObject* child : p->children()) w.Destroy(child, 2.0f);
  if (engine::GameObject* l = layer.get()) l->SetActive(false);
}

// ---------------------------------------------------------------- power-ups

void BallController::Boost() {
  OnPlaySceneEffect(1, false);
  inBoost = true;
  StartCoroutine(boostRoutine());
  FlashDone();
  ToBat();
  Prefs::SetInt(StoredKey::kBoostCount, addHeld(Prefs::GetInt(StoredKey::kBoostCount), 1));
}

engine::Coroutine BallController::boostRoutine() {
  for (int i = 0; i < 5; ++i) {
    combo = addHeld(combo, int64_t(Profile::Current().currentLevel) + 1);
    ForceDestroy(nextLayer(), false);
    co_await engine::WaitForSecondsRealtime{0.15f};
  }
  inBoost = false;
}

void BallController::Flash() {
  ToDracula();
  if (engine::GameObject* layer = nextLayer()) BreakLayer(layer, false);
  OnPlaySceneEffect(2, false);
  flashTime = 3.6f;
  if (engine::Rigidbody* rb = body()) rb->drag = 6.2f;
  show(psFlash, true);
  inBoost = false;
  Prefs::SetInt(StoredKey::kFlashCount, addHeld(Prefs::GetInt(StoredKey::kFlashCount), 1));
}

void BallController::FlashDone() {
  flashTime = 0.0f;
  if (engine::Rigidbody* rb = body()) rb->drag = std::max(0.0f, DragFor(false));
  show(psFlash, false);
}

void BallController::ShakeCamera(float level, float time) {
  // A shake is felt as much as seen: it needs vibration on, and reduced motion stops it too.
  if (Profile::Current().vibrateOn != 1 || Profile::Current().reducedMotion == 1) return;
  if (engine::GameObject* cam = engine::World::Current().Find(ObjectName::kMainCamera))
    if (auto* controller = cam->GetComponent<CameraController>()) controller->shake(level, time);
}

void BallController::OnOrdinarySegment(engine::GameObject*) { fallsInRow = 0; }

// ---------------------------------------------------------------- pickups

void BallController::OnTrigger(engine::GameObject* other) {
  if (!other) return;
  const std::string& tag = other->tag;
  if (tag == Tag::kBoost)
    Boost();
  else if (tag == Tag::kFlash)
    Flash();
  else if (tag == "crown") {
    addPickup(ProfileValue::kCrowns, Profile::Current().currentCrown);
    play(crown.get());
    OnPlaySceneEffect(5, false);
  } else if (tag == "diamond") {
    addPickup(ProfileValue::kDiamonds, Profile::Current().currentDiamond);
    play(diamond.get());
    OnPlaySceneEffect(4, false);
  } else if (tag == "coin") {
    addPickup(ProfileValue::kCoins, Profile::Current().currentCoin);
    play(gold.get());
    OnPlaySceneEffect(3, false);
  } else if (tag == Tag::kPumpkin) {
    play(diamond.get());
    if (engine::GameObject* p = other->parent()) p->SetActive(false);
    CollectPumpkin();
    return;
  } else {
    return;
  }
  if (engine::GameObject* p = other->parent()) p->SetActive(false);
}
