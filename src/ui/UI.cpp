#include "ui/UI.h"

#include "ball/mc.h"
#include "ball/colorManager.h"
#include "platform/Widgets.h"
#include "tower/Base.h"

namespace {
void show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}
}  // namespace

void UI::GamePlay() {
  // A hell stage brings its own look; a normal level's was applied when the scene started.
  if (Base::GameMode >= 1)
    if (auto* colors = engine::World::Current().FindObjectOfType<colorManager>()) colors->ChangeThemes();
  show(MM, true);
  show(mainScence, false);
  show(InfoBox, true);
  show(MM, false);
  if (mc* ball = mc::Instance()) ball->isGameStarted = true;
  if (Base* base = Base::Instance()) base->StartGame();
}

void UI::ShowStageText(const std::string& text) {
  engine::GameObject* g = stageText.get();
  if (!g) return;
  if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
  g->SetActive(true);
}
