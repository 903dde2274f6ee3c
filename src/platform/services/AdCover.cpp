/*
 * Shows a dark panel while an ad covers the game and passes its close tap to AdServices. Awake
 * builds the panel once and keeps pointers to the progress bar and its fill; Update then polls
 * AdServices::Covering() and copies the answer into those widgets. The view stores no ad state of
 * its own, and Awake has to run before the first Update, which uses both pointers.
 */
#include "platform/services/AdCover.h"

#include "platform/GameObject.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "platform/services/AdServices.h"

namespace engine::services {

void AdCoverView::Awake() {
  World& w = World::Current();
  // Opaque, as a real full-screen ad is: nothing of the game shows through.
  GameObject* panel = MakePanel("AdCover", {0.02f, 0.02f, 0.05f, 1.0f});

  GameObject* label = PlaceWidget(panel, "AdCoverLabel", {0.5f, 0.5f}, {800, 200}, {0, 120});
  auto* t = label->AddComponent<Text>();
  t->text = "AD";
  t->fontSize = 120;
  t->bold = true;
  t->color = {1, 1, 1, 0.85f};

  bar_ = PlaceWidget(panel, "AdCoverProgress", {0.5f, 0.5f}, {700, 28}, {0, -60});
  auto* track = bar_->AddComponent<Image>();
  track->sprite = "rounded";
  // Half of the bar's height of 28, which rounds its ends fully; the fill uses the same radius to
  // match.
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

  GameObject* close = PlaceWidget(panel, "AdCloseButton", {1, 1}, {120, 120}, {-90, -110});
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
  ShowPanel(false);
}

void AdCoverView::Update() {
  CoveringAd ad = AdServices::Covering();
  // When this returns false, the bar and its fill simply keep their old values.
  if (!ShowPanel(ad.showing)) return;
  bar_->SetActive(ad.timed);
  barFill_->fillAmount = ad.progress;
}

}  // namespace engine::services
