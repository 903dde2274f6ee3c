/*
 * Hands one model's effects to the ball: slot by slot it carries over which effects are active,
 * then replaces the ball's whole list and, if the model has one, its animator.
 */
#include "ball/SkinModelEffects.h"

#include "ball/BallController.h"
#include "common/SceneNames.h"
#include "platform/World.h"

std::vector<engine::ObjectRef> SkinModelEffects::Slots() const {
  return {smallBurst, largeBurst, feverTrail, superTrail, splashMark, endEffect, reviveShield, winEffect, glassBreak};
}

void SkinModelEffects::PutOnBall() {
  engine::World& w = engine::World::Current();
  engine::GameObject* ballObject = w.FindWithTag(Tag::kBall);
  BallController* ball = ballObject ? ballObject->GetComponent<BallController>() : nullptr;
  if (!ball) return;
  std::vector<engine::ObjectRef> next = Slots();
  // Templates are spawned and never shown; only the slots that live on the ball carry a state.
  for (size_t i = 0; i < next.size() && i < ball->skinEffectList.size(); ++i) {
    engine::GameObject* old = ball->skinEffectList[i].get();
    engine::GameObject* now = next[i].get();
    // Without old == now, wearing the same model again would switch its running effects off in the
    // two lines below.
    if (!old || !now || old == now || old->world() != &w || now->world() != &w) continue;
    now->SetActive(old->activeSelf());
    old->SetActive(false);
  }
  // Moved in only after the loop, which still reads the old list.
  ball->skinEffectList = std::move(next);
  if (engine::Animator* a = animator.get()) ball->animator = a;
}
