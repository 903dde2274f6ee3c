/*
 * Keeps the list of live score pop-ups in order of age, oldest first, and spaces them out each
 * frame. AddText() makes room and appends, Update() pushes older ones up through PopupRise's lift,
 * and Remove() takes a pop-up off the list when its animation ends.
 */
#include "ball/NewAddCoreText.h"

#include <algorithm>

#include "ball/PopupRise.h"
#include "ball/mc.h"
#include "platform/Widgets.h"
#include "platform/World.h"

void NewAddCoreText::AddText(int nScore) {
  std::erase_if(_ListAddScore, [](const engine::ObjectRef& r) { return !r || r->pendingDestroy(); });
  // Two may stay, as the new one makes three.
  if (_ListAddScore.size() > 2) {
    if (engine::GameObject* old = _ListAddScore.front().get()) {
      old->SetActive(false);
      engine::World::Current().Destroy(old);
    }
    _ListAddScore.erase(_ListAddScore.begin());
  }
  if (!popupTemplate) return;
  engine::GameObject* p = engine::World::Current().Instantiate(popupTemplate, gameObject());
  p->SetActive(true);
  if (auto* t = p->GetComponentInChildren<engine::Text>(true)) t->text = "+" + std::to_string(nScore);
  _ListAddScore.push_back(p);
}

namespace {
constexpr float kLine = 76.0f;  // canvas units between pop-ups: the text's height and a little
}

void NewAddCoreText::Update() {
  if (_ListAddScore.empty()) return;
  if (mc* ball = mc::Instance(); ball && !ball->isActive) return Clear();
  // So low that the newest pop-up, visited first, is not pushed.
  float below = -1e9f;  // the height of the newer pop-up just below
  for (auto it = _ListAddScore.rbegin(); it != _ListAddScore.rend(); ++it) {
    engine::GameObject* g = it->get();
    PopupRise* r = g ? g->GetComponent<PopupRise>() : nullptr;
    if (!r) continue;
    const float y = r->NaturalY() + r->lift;
    // If the newer one is at 0 and this one at 50, lift grows by 26 and this one goes to 76.
    if (y < below + kLine) r->lift += below + kLine - y;
    below = r->NaturalY() + r->lift;
    g->SetLocalPosition({0, below, 0});
  }
}

void NewAddCoreText::Clear() {
  for (engine::ObjectRef& r : _ListAddScore)
    if (engine::GameObject* g = r.get()) {
      g->SetActive(false);
      engine::World::Current().Destroy(g);
    }
  _ListAddScore.clear();
}

void NewAddCoreText::Remove(engine::GameObject* popup) {
  std::erase_if(_ListAddScore, [popup](const engine::ObjectRef& r) { return r.get() == popup; });
}
