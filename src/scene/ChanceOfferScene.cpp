// The login offer: three revive money for a video, over the main screen.
#include "platform/Widgets.h"
#include "platform/World.h"
#include "scene/MetaScreens.h"
#include "scene/UiBuild.h"
#include "ui/LoginReviveOffer.h"
#include "ui/ReviveButtons.h"

namespace GameScene {
using namespace GameScene::widgets;

// Builds the offer under loginHost. Both buttons put it away by hiding it, not destroying it, so
// the same object can be shown again.
void BuildChanceOffer(GameObject* loginHost) {
  GameObject* offer = panel(LoginReviveOffer::kOffer, loginHost, false);
  dim(offer);
  GameObject* c = card("card", offer, {860, 760});
  label("title", c, {0.5f, 1}, {0, -100}, {titleWidth(860), 100}, "CHANCE_REVIVE_TITLE", 56, true, kFailAccent);
  // The listener holds an ObjectRef and looks the offer up at the click, so an offer already
  // destroyed is skipped.
  closeButton(c, "ChanceReviveClose", [offer = engine::ObjectRef(offer)] {
    if (GameObject* o = offer.get()) o->SetActive(false);
  });
  icon("heart", c, {-60, 90}, 150, "icon_revive", kFailAccent);
  value("amount", c, {0.5f, 0.5f}, {90, 90}, {200, 120}, 80, kWhite, "x3");
  label("text", c, {0.5f, 0.5f}, {0, -70}, {760, 110}, "CHANCE_REVIVE_TEXT", 40, false, kSoft);
  GameObject* b =
      wideButton("ChanceReviveButton", c, {0.5f, 0}, {0, 120}, {660, 140}, kMainAccent, "WATCH_VIDEO", "icon_ad", {});
  auto* video = b->AddComponent<WatchVideoButton>();
  video->storesOfferTime = true;
  // Added after the button is made, because it needs the WatchVideoButton that sits on it. The
  // offer is hidden first, then the video is asked for.
  b->GetComponent<engine::Button>()->AddListener([video, offer = engine::ObjectRef(offer)] {
    if (GameObject* o = offer.get()) o->SetActive(false);
    video->onClick(true);
  });
}

}  // namespace GameScene
