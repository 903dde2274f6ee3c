/*
 * Builds the widgets that cover the game during an ad once, hidden, and then lets them follow the
 * ad state. Awake creates the panel with its caption, progress bar and close button; Update reads
 * AdServices::Covering and switches or fills them. The close button only calls AdServices::Close,
 * so the panel disappears when a later Update finds no ad showing.
 */
#include "platform/services/AdCover.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/AdServices.h"

namespace engine::services {
namespace {
// Takes size before pos, while Place wants the position first.
GameObject* child(GameObject* parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos) {
  GameObject* g = World::Current().Create(name, parent);
  g->AddComponent<RectTransform>()->Place(anchor, pos, size);
  return g;
}
}  // namespace

void AdCoverView::Awake() {
  World& w = World::Current();
  // The panel is a child, so hiding it leaves this component's own object active and Update can
  // show it again.
  panel_ = w.Create("AdCover", gameObject());
  panel_->AddComponent<RectTransform>()->Fill();
  // Opaque, as a real full-screen ad is: nothing of the game shows through.
  panel_->AddComponent<Image>()->color = {0.02f, 0.02f, 0.05f, 1.0f};

  GameObject* label = child(panel_, "AdCoverLabel", {0.5f, 0.5f}, {800, 200}, {0, 120});
  auto* t = label->AddComponent<Text>();
  t->text = "AD";
  t->fontSize = 120;
  t->bold = true;
  t->color = {1, 1, 1, 0.85f};

  bar_ = child(panel_, "AdCoverProgress", {0.5f, 0.5f}, {700, 28}, {0, -60});
  auto* track = bar_->AddComponent<Image>();
  track->sprite = "rounded";
  // Half the bar's height of 28, which makes the ends round.
  track->cornerRadius = 14;
  track->color = {1, 1, 1, 0.18f};
  GameObject* fill = w.Create("AdCoverProgressFill", bar_);
  fill->AddComponent<RectTransform>()->Fill();
  barFill_ = fill->AddComponent<Image>();
  barFill_->sprite = "rounded";
  barFill_->cornerRadius = 14;
  barFill_->color = {1.0f, 0.78f, 0.2f, 1};
  barFill_->filled = true;
  barFill_->fillMethod = Image::FillMethod::Horizontal;

  GameObject* close = child(panel_, "AdCloseButton", {1, 1}, {120, 120}, {-90, -110});
  auto* ci = close->AddComponent<Image>();
  ci->sprite = "circle";
  ci->color = {1, 1, 1, 0.9f};
  close->AddComponent<Button>()->AddListener([] { AdServices::Close(); });
  GameObject* x = w.Create("text", close);
  x->AddComponent<RectTransform>()->Fill();
  auto* xt = x->AddComponent<Text>();
  xt->text = "\u2715";
  xt->fontSize = 64;
  xt->color = {0.1f, 0.1f, 0.12f, 1};
  panel_->SetActive(false);
}

void AdCoverView::Update() {
  CoveringAd ad = AdServices::Covering();
  // Switched only when the state differs, so SetActive is not called every frame.
  if (panel_->activeSelf() != ad.showing) panel_->SetActive(ad.showing);
  if (!ad.showing) return;
  // An ad without a running time shows no bar.
  bar_->SetActive(ad.timed);
  barFill_->fillAmount = ad.progress;
}

}  // namespace engine::services
