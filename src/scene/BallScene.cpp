#include "scene/BallScene.h"

#include <cmath>
#include <map>

#include "ball/BallController.h"
#include "ball/BallHeat.h"
#include "ball/ComboCount.h"
#include "ball/FaceCamera.h"
#include "ball/FlyingRewardIcon.h"
#include "ball/HideOnAnimationEnd.h"
#include "ball/PopupRise.h"
#include "ball/PumpkinRewardPopups.h"
#include "ball/ScorePopups.h"
#include "ball/ScreenFlash.h"
#include "common/SceneNames.h"
#include "platform/Effects.h"
#include "platform/Mesh.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "scene/EffectParts.h"
#include "scene/MeshShapes.h"
#include "scene/SceneCache.h"
#include "scene/SkinPictures.h"
#include "scene/SkinsScene.h"
#include "tower/TowerController.h"

namespace GameScene {
namespace {
constexpr float kBallRadius = 0.9f;  // in the world
// The ball's own scale, which a revive sets again: its mesh and collider are drawn to it, so the
// revived ball is as big as before and still fits through a one-slot gap.
constexpr float kBallScale = 1.816f;
// Over the middle of the ring (inner 1.7, outer 8) on the camera's side.
constexpr float kBallZ = -4.9f;
constexpr float kBallStartY = 3.0f;
// A 60 units/s bounce then peaks about 8 units up, well under the layer above (15 up).
constexpr float kGravity = -220.0f;

engine::ParticleSystem* particles(engine::GameObject* parent, const char* name, int burst, bool loop = false) {
  engine::GameObject* g = engine::World::Current().Create(name, parent);
  auto* p = g->AddComponent<engine::ParticleSystem>();
  p->burst = burst;
  p->loop = loop;
  return p;
}

engine::AudioSource* sound(engine::GameObject* parent, const char* name, const char* clip) {
  engine::GameObject* g = engine::World::Current().Create(name, parent);
  auto* s = g->AddComponent<engine::AudioSource>();
  s->clip = clip;
  return s;
}

// A template effect: particles that play as soon as a copy wakes.
// Templates are made once a game; scene reloads reuse them.
engine::GameObject* templateObject(const std::string& name) {
  engine::ObjectRef& slot = SceneCache::Current().ballEffects[name];
  if (engine::GameObject* g = slot.get()) return g;
  engine::GameObject* g = engine::World::Templates().Create(name);
  slot = g;
  return g;
}

engine::GameObject* effectTemplate(const char* name, int burst) {
  engine::GameObject* g = templateObject(name);
  if (g->GetComponent<engine::ParticleSystem>()) return g;
  auto* p = g->AddComponent<engine::ParticleSystem>();
  p->burst = burst;
  p->playOnAwake = true;
  return g;
}

engine::GameObject* rect(const char* name, engine::GameObject* parent, engine::Vec2 size, engine::Vec2 pos,
                         engine::Vec2 anchor = {0.5f, 0.5f}) {
  engine::GameObject* g = engine::World::Current().Create(name, parent);
  g->AddComponent<engine::RectTransform>()->Place(anchor, pos, size);
  return g;
}

// A pop-up's life: its animation moves it and, at the end, removes it.
void popup(engine::GameObject* tpl, float seconds, float rise) {
  auto* clip = tpl->AddComponent<engine::Animation>();
  clip->clip = "popup";
  clip->length = seconds;
  clip->playAutomatically = true;
  auto* hide = tpl->AddComponent<HideOnAnimationEnd>();
  hide->clipName = "popup";
  tpl->AddComponent<PopupRise>()->rise = rise;
}

// The score and reward pop-ups, on a canvas of their own above the screens.
void buildPopups(BallController& m) {
  engine::World& w = engine::World::Current();
  engine::GameObject* canvas = w.Create("BallCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 100;
  canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {1080, 1920};

  // First under the canvas, so the pop-ups are drawn over the flash.
  engine::GameObject* flash = w.Create("smashFlash", canvas);
  flash->AddComponent<engine::RectTransform>()->Fill();
  auto* flashImage = flash->AddComponent<engine::Image>();
  flashImage->color = {1.0f, 0.97f, 0.88f, 0};
  flashImage->raycastTarget = false;
  m.smashFlash = flash->AddComponent<ScreenFlash>();
  flash->SetActive(false);

  // On the ball's other side from the score pop-ups.
  engine::GameObject* combo = rect("comboCount", canvas, {300, 200}, {-200, 10});
  auto* count = combo->AddComponent<ComboCount>();
  engine::GameObject* comboLabel = rect("comboText", combo, {300, 140}, {0, 0});
  auto* comboText = comboLabel->AddComponent<engine::Text>();
  comboText->fontSize = 64;
  comboText->bold = true;
  comboText->outline = 5;
  comboText->wrap = false;
  comboLabel->SetActive(false);
  count->label = comboLabel;
  m.comboCount = count;

  // Beside the ball, clear of the score at the top: each "+N" swells in, rises and fades.
  engine::GameObject* pops = rect("m_newAddCoreText", canvas, {400, 400}, {230, -80});
  auto* popText = pops->AddComponent<ScorePopups>();
  engine::GameObject* popTpl = templateObject("scorePopup");
  if (!popTpl->GetComponent<engine::Text>()) {
    popTpl->AddComponent<engine::RectTransform>()->sizeDelta = {300, 90};
    auto* t = popTpl->AddComponent<engine::Text>();
    t->fontSize = 64;
    t->bold = true;
    t->color = {1.0f, 0.86f, 0.3f, 1};
    t->outline = 4;  // a dark rim reads on the pale pole and on every theme
    popup(popTpl, 0.9f, 260);
  }
  popText->popupTemplate = popTpl;
  m.scorePopups = popText;
  engine::GameObject* rewards = rect("m_newAddNanGuaReward", canvas, {300, 300}, {0, 300});
  auto* popups = rewards->AddComponent<PumpkinRewardPopups>();
  popups->sprites = {"reward_boost",        "reward_flash",     "reward_spirit",      "reward_revive",
                     SkinPictures::Icon(6), "reward_fireworks", SkinPictures::Icon(7)};
  engine::GameObject* rewardTpl = templateObject("rewardPopup");
  if (!rewardTpl->GetComponent<engine::Image>()) {
    rewardTpl->AddComponent<engine::RectTransform>()->sizeDelta = {200, 200};
    rewardTpl->AddComponent<engine::Image>();
    popup(rewardTpl, 1.4f, 160);
  }
  popups->popupTemplate = rewardTpl;
  m.pumpkinPopups = popups;
  engine::GameObject* icon = templateObject("flyingIcon");
  if (!icon->GetComponent<FlyingRewardIcon>()) {
    icon->AddComponent<engine::RectTransform>()->sizeDelta = {120, 120};
    icon->AddComponent<engine::Image>()->sprite = "icon_stamina";
    icon->AddComponent<FlyingRewardIcon>();
  }
  m.flyingIcon = icon;
}

// The ball's fever and super look, in world units like the skins (it undoes the ball's scale).
void buildHeat(engine::GameObject* ball, BallController& m) {
  engine::GameObject* g = engine::World::Current().Create("ballHeat", ball);
  const float inv = 1.0f / kBallScale;
  g->SetLocalScale({inv, inv, inv});
  auto* heat = g->AddComponent<BallHeat>();
  // Own materials: the heat recolours them.
  auto own = [](const char* name) {
    auto mat = std::make_shared<engine::Material>();
    mat->name = name;
    mat->SetColor("_Color", {1, 1, 1, 0.5f});
    mat->SetColor("_SpecColor", {1, 1, 1, 1});
    return mat;
  };
  engine::GameObject* shell =
      EffectParts::Piece(g, "shell", MeshShapes::Sphere(kBallRadius * 1.12f, 12, 18), own("ball heat"));
  engine::GameObject* glow =
      EffectParts::Piece(g, "glow", MeshShapes::Glow(kBallRadius * 2.6f), own("ball heat glow"), {0, 0.2f, 0.8f});
  glow->AddComponent<FaceCamera>();
  engine::GameObject* fever = engine::World::Current().Create("feverSparks", g);
  EffectParts::Sparks(fever, "sparks", {1.0f, 0.6f, 0.15f, 1}, 8, 3.5f, 0.35f, 0.45f, true);
  engine::GameObject* super = engine::World::Current().Create("superSparks", g);
  EffectParts::Sparks(super, "sparks", {1.0f, 0.95f, 0.5f, 1}, 18, 7.0f, 0.5f, 0.4f, true);
  EffectParts::Sparks(super, "embers", {1.0f, 0.35f, 0.1f, 1}, 12, 4.0f, 0.6f, 0.6f, true);
  for (engine::GameObject* part : {shell, glow, fever, super}) part->SetActive(false);
  heat->shell = shell;
  heat->glow = glow;
  heat->feverSparks = fever;
  heat->superSparks = super;
  m.heat = heat;
}
}  // namespace

void BuildBall(TowerController* base) {
  engine::World& w = engine::World::Current();
  engine::Physics::gravity = {0.0f, kGravity, 0.0f};

  engine::GameObject* ball = w.Create("ball");
  ball->tag = Tag::kBall;
  ball->SetLocalPosition({0, kBallStartY, kBallZ});
  // The ball's own scale is the one a revive sets; the skins drawn on it undo it (SkinModels).
  ball->SetLocalScale({kBallScale, kBallScale, kBallScale});
  auto* rb = ball->AddComponent<engine::Rigidbody>();
  rb->constraints = engine::RigidbodyConstraints::FreezePositionX | engine::RigidbodyConstraints::FreezePositionZ;
  auto* col = ball->AddComponent<engine::SphereCollider>();
  col->radius = kBallRadius / kBallScale;
  auto mat = std::make_shared<engine::PhysicMaterial>();
  mat->bounciness = 0.9f;
  col->material = mat;

  BallController* m = ball->AddComponent<BallController>();
  m->mat = mat;
  m->startDrag = 1.5f;
  m->finalDrag = 0.8f;
  m->smashMaterial = std::make_shared<engine::Material>();
  m->smashMaterial->name = "smashed";
  m->smashMaterial->SetColor("_Color", {0.95f, 0.95f, 0.95f, 1});

  m->psSplash = particles(ball, "psSplash", 12);
  m->psGlow = particles(ball, "psGlow", 8, true);
  m->extraSplash = particles(ball, "extraSplash", 32);
  m->batEffect = particles(ball, "wBatEffect", 20);
  m->batEffect->startColor = {0.5f, 0.25f, 0.65f, 1};  // a puff of night as the bat appears
  m->batEffect->startSize = 0.6f;
  m->fireworksEffect = particles(ball, "wFireworks", 48);
  m->fireworksEffect->startColor = {1.0f, 0.85f, 0.3f, 1};
  m->fireworksEffect->startSpeed = 12.0f;
  m->fireworksEffect->startSize = 0.7f;
  m->fireworksEffect->duration = 1.3f;
  // Bursts of other colours around it, higher up and to the sides, as a show rather than a puff.
  const struct {
    engine::Color color;
    engine::Vec3 at;
  } shells[] = {
      {{1.0f, 0.35f, 0.45f, 1}, {-2.2f, 2.6f, 0}},
      {{0.35f, 0.8f, 1.0f, 1}, {2.3f, 3.4f, 0}},
      {{0.55f, 1.0f, 0.5f, 1}, {-0.6f, 4.6f, 0}},
  };
  for (const auto& shell : shells) {
    engine::ParticleSystem* p = particles(m->fireworksEffect->gameObject(), "shell", 36);
    p->startColor = shell.color;
    p->startSpeed = 10.0f;
    p->startSize = 0.6f;
    p->duration = 1.2f;
    p->gameObject()->SetLocalPosition(shell.at);
  }
  m->psGlow->gameObject()->SetActive(false);
  engine::GameObject* flash = w.Create("psFlash", ball);
  flash->AddComponent<engine::ParticleSystem>()->loop = true;
  flash->SetActive(false);
  m->psFlash = flash;

  engine::GameObject* sounds = w.Create("sounds", ball);
  m->pass = sound(sounds, "pass", "pass");
  m->splash = sound(sounds, "splash", "bounce");
  m->death = sound(sounds, "death", "death");
  m->gold = sound(sounds, "gold", "coin");
  m->diamond = sound(sounds, "diamond", "diamond");
  m->crown = sound(sounds, "crown", "crown");
  m->winSound = sound(sounds, "openg", "win");
  m->glassBreakSound = sound(sounds, "gbreak", "glass");
  m->glassSmashSound = sound(sounds, "sbreak", "glass");
  m->fireworks = sound(sounds, "fireworks", "fireworks");

  engine::GameObject* anim = w.Create("animator", ball);
  auto* a = anim->AddComponent<engine::Animator>();
  a->defaultState = "stand";
  m->animator = a;

  m->movingEffects = w.Create("wEffM", ball);
  m->stillEffects = w.Create("wEffS");
  m->brokenPieces = w.Create("wPlatforms");
  m->psPickup = effectTemplate("psPickup", 24);

  buildHeat(ball, *m);
  // The worn skin's model and effects, and what the scene throws at the ball.
  BuildSkinModels(ball, *m);
  BuildBallEffects(*m);
  buildPopups(*m);
}

}  // namespace GameScene
