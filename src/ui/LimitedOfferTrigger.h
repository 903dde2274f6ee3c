// When the time-limited offer comes up by itself: on the main screen between games (not the first
// of a launch), once the offer is unlocked, at most once between two wins, until its time on
// screen is used up.
#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

class LimitedOfferTrigger : public engine::ComponentT<LimitedOfferTrigger> {
 public:
  engine::ObjectRef offer;   // the offer's box
  engine::ObjectRef button;  // the main screen's way to it
  engine::ObjectRef screen;  // the main screen, which the box is part of
  engine::ObjectRef layer;   // holds the box: shown exactly while the main screen is

  void Start() override;
  // The box's layer follows the main screen, before the box's timer counts the frame.
  void Update() override;
  // Unlocked and not over.
  static bool Available();
  // Shows the box with its two packs.
  void Open();
};
