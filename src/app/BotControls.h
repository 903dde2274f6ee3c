// The screen controls the bots look for by name: the boxes that open by themselves over the
// game and the fail panel's buttons. Found again on each scene load and every half second (a box
// made later is found then), so that a frame only checks whether one of them is shown.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/GameObject.h"

class BotControls {
 public:
  // Boxes that open by themselves, closed as a player would, in this order, then the fail
  // panel and its buttons. The shop opens by itself when a start finds no stamina.
  enum Name : size_t {
    kMessageYes,
    kMessageClose,
    kSevenDayClose,
    kHellClose,
    kGiftOfferClose,
    kChanceReviveClose,
    kShopClose,
    kContinueButton,
    kStartButton,
    kRestartMenu,
    kRestartButton,
    kReviveButton,
    kWatchToReviveButton,
    kNameCount
  };
  static constexpr size_t kClosers = kRestartMenu;  // the names before the fail panel's

  static const char* NameOf(size_t name);

  void Refresh();
  // The first shown object of that name, in creation order, or null.
  engine::GameObject* Shown(size_t name) const;
  // Whether a tap on the middle of this shown control reaches its button now: not while the
  // panel it is on still comes in, nor while something lies over it.
  static bool TakesTap(const engine::GameObject* control);

 private:
  int load_ = -1;
  long long foundAt_ = -1;
  std::array<std::vector<engine::ObjectRef>, kNameCount> byName_;
};
