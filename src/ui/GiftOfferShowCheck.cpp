#include "ui/GiftOfferShowCheck.h"

#include "ball/mc.h"
#include "platform/Prefs.h"
#include "ui/TimeCountDownShowGift.h"
#include "ui/UI.h"

using engine::Prefs;

bool GiftOfferShowCheck::Available() {
  return Prefs::GetInt("2018.11.8GiftUIHasShow") == 1 && !TimeCountDownShowGift::Over();
}

void GiftOfferShowCheck::Start() {
  UI::Show(button, Available());
  // Between games only: the first screen of a launch belongs to the player (and the daily page).
  const bool firstScreen = !sawAScene_;
  sawAScene_ = true;
  if (firstScreen || !Available() || mc::go2Next || mc::stat != PlayState::Waiting) return;
  if (Prefs::GetInt("2018.11.7GiftShowFlag") != 0) return;
  Open();
}

void GiftOfferShowCheck::Open() {
  if (!Available()) return;
  Prefs::SetInt("2018.11.7GiftShowFlag", 1);
  UI::Show(offer, true);
}
