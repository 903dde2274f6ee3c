// What play tells the screens and asks of them. The ball's layer owns it, so play knows no
// screens: the UI controller answers, and the scene builder hands the ball its screens.
#pragma once
#include <string>
#include <vector>

#include "common/Types.h"

class PlayScreens {
 public:
  virtual ~PlayScreens() = default;

  // --- what play reports
  // The level is won (the info bar goes), the ball died (both info bars go) or was revived (the
  // info bar comes back).
  virtual void Won() = 0;
  virtual void Died() = 0;
  virtual void Revived() = 0;
  // The in-game overlay, under which the fail and finish panels live.
  virtual void ShowGameScreen() = 0;
  // A layer was passed: the stage caption goes.
  virtual void LayerPassed() = 0;
  // A hell stage's progress: layers passed and layers left.
  virtual void ShowHellProgress(int passed, int remaining) = 0;
  // The wallet changed.
  virtual void UpdateCounters() = 0;
  // A death on a normal level: the revive offer, at the share of the tower passed (percent).
  virtual void OfferRevive(float progress) = 0;
  // The skin tip: a text and an icon (an index into Icons()) for a while.
  virtual void ShowSkinTip(const std::string& text, int icon) = 0;

  // --- what play asks
  // Opens the shop from play.
  virtual void OpenShop() = 0;
  // Asks for an interstitial between games.
  virtual void RequestInterstitial() = 0;
  // A yes/no question in the one message box; false when another box holds it.
  virtual bool AskYesNo(const std::string& text, ClickCallback yes, ClickCallback no, int icon) = 0;
  virtual void CloseMessageBox() = 0;
  virtual bool MessageBoxShown() const = 0;
  virtual bool HellBoxShown() const = 0;
  // The sprite names of the skins' icons, by skin id + 1.
  virtual const std::vector<std::string>& Icons() const = 0;
};
