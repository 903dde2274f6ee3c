/*
 * Builds the game scene's screens under one canvas and stores them in the fields of a new UI
 * component. Only the main screen starts active; the other panels, the stage caption and the drag
 * hint are made inactive. The start button reaches the UI component through UI::Instance(), while
 * the drag hint goes to the Base.
 */
#include "scene/UIScene.h"

#include "ball/RightLeftBeginerDone.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "tower/Base.h"
#include "ui/UI.h"

namespace GameScene {
namespace {
engine::GameObject* panel(const char* name, engine::GameObject* parent, bool shown) {
  engine::GameObject* g = engine::World::Current().Create(name, parent);
  g->AddComponent<engine::RectTransform>()->Fill();
  g->SetActive(shown);
  return g;
}

// The screens that starting a game needs: the main screen with its start control, the in-game
// overlay and info bars, the stage caption, the boxes that pause the drag, the drag hint.
}  // namespace

// `base` may be null: the drag hint is still made, but no Base then holds it.
void BuildScreens(engine::GameObject* canvas, Base* base) {
  engine::World& w = engine::World::Current();
  UI* ui = w.Create("UI")->AddComponent<UI>();
  ui->MM = panel("MM", canvas, false);
  ui->mainScence = panel("mainScence", canvas, true);

  engine::GameObject* start = w.Create("StartButton", ui->mainScence.get());
  auto* r = start->AddComponent<engine::RectTransform>();
  // Anchor and pivot are both at the bottom centre, so the offset is measured from edge to edge:
  // the button spans 260 to 440 units above the screen's bottom.
  r->anchorMin = r->anchorMax = {0.5f, 0.0f};
  r->pivot = {0.5f, 0.0f};
  r->sizeDelta = {560, 180};
  r->anchoredPosition = {0, 260};
  auto* img = start->AddComponent<engine::Image>();
  img->sprite = "rounded";
  img->color = {1.0f, 0.42f, 0.24f, 1};
  img->cornerRadius = 60;
  // The UI is looked up at each click instead of being captured, so a click does nothing when
  // there is no instance.
  start->AddComponent<engine::Button>()->AddListener([] {
    if (UI* u = UI::Instance()) u->GamePlay();
  });
  engine::GameObject* play = w.Create("text", start);
  play->AddComponent<engine::RectTransform>()->Fill();
  auto* playText = play->AddComponent<engine::Text>();
  playText->text = "\u25B6";  // a play sign reads in every language
  playText->fontSize = 90;
  playText->bold = true;

  ui->gameScence = panel("gameScence", canvas, false);
  ui->InfoBox = panel("InfoBox", canvas, false);
  ui->HelInfoBox = panel("HelInfoBox", canvas, false);
  engine::GameObject* stage = w.Create("stageText", canvas);
  auto* sr = stage->AddComponent<engine::RectTransform>();
  // Hung from the top centre by its own top edge, the caption spans 360 to 450 units below the
  // canvas top.
  sr->anchorMin = sr->anchorMax = {0.5f, 1.0f};
  sr->pivot = {0.5f, 1.0f};
  sr->sizeDelta = {900, 90};
  sr->anchoredPosition = {0, -360};
  auto* st = stage->AddComponent<engine::Text>();
  st->fontSize = 56;
  st->bold = true;
  stage->SetActive(false);
  ui->stageText = stage;
  ui->messagebox = panel("messagebox", canvas, false);
  ui->ShopBox = panel("ShopBox", canvas, false);

  engine::GameObject* hint = w.Create("m_Beginer_RightLeft", canvas);
  auto* hr = hint->AddComponent<engine::RectTransform>();
  hr->anchorMin = hr->anchorMax = {0.5f, 0.5f};
  hr->sizeDelta = {700, 160};
  hr->anchoredPosition = {0, -420};
  auto* ht = hint->AddComponent<engine::Text>();
  ht->text = "\u25C0      \u25B6";  // drag left and right, without words
  ht->fontSize = 110;
  hint->AddComponent<RightLeftBeginerDone>();
  hint->SetActive(false);
  if (base) base->m_Beginer_RightLeft = hint;
}

}  // namespace GameScene
