/*
 * Writes each score on a pop-up and spaces the list every frame, walking it from the newest to the
 * oldest. The push that keeps two apart is stored in each PopupRise's lift, so it lasts into later
 * frames. Add and Remove go through PopupList, while Clear destroys the objects itself.
 */
#include "ball/ScorePopups.h"

#include "ball/BallController.h"
#include "ball/PopupList.h"
#include "ball/PopupRise.h"
#include "platform/Widgets.h"
#include "platform/World.h"

void ScorePopups::Add(int score) {
  engine::GameObject* p = PopupList::Push(popups, popupTemplate, gameObject());
  if (!p) return;
  if (auto* t = p->GetComponentInChildren<engine::Text>(true)) t->text = "+" + std::to_string(score);
}

namespace {
constexpr float kLine = 76.0f;  // canvas units between pop-ups: the text's height and a little
}

void ScorePopups::Update() {
  if (popups.empty()) return;
  if (!ball_) ball_.reset(BallController::Instance());
  if (BallController* ball = ball_.get(); ball && !ball->inPlay) return Clear();
  float below = -1e9f;  // the height of the newer pop-up just below
  for (auto it = popups.rbegin(); it != popups.rend(); ++it) {
    engine::GameObject* g = it->get();
    PopupRise* r = g ? g->GetComponent<PopupRise>() : nullptr;
    if (!r) continue;
    const float y = r->NaturalY() + r->lift;
    // If the newer one is at 0 and this one at 30, lift grows by 0 + 76 - 30 = 46 and this one
    // lands at 76.
    if (y < below + kLine) r->lift += below + kLine - y;
    below = r->NaturalY() + r->lift;
    g->SetLocalPosition({0, below, 0});
  }
}

void ScorePopups::Clear() {
  for (engine::ObjectRef& r : popups)
    if (engine::GameObject* g = r.get()) {
      g->SetActive(false);
      engine::World::Current().Destroy(g);
    }
  popups.clear();
}

void ScorePopups::Remove(engine::GameObject* popup) { PopupList::Remove(popups, popup); }
