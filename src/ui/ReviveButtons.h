// The small components on the revive and watch-a-video buttons.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

// A watch-a-video button: for a free revive (false) or, from the login offer, three revive
// money with the offer's time stored (true).
class WatchVideoButton : public engine::ComponentT<WatchVideoButton> {
 public:
  bool storesOfferTime = false;  // the argument its button passes

  void onClick(bool withOfferTime);
  void WatchVideo(bool withOfferTime);
  // Stores now as the login offer's time.
  static void StoreOfferTime();
};

// Shows its button exactly while a rewarded video is ready in a normal game (never in a hell
// game); in normal games it looks again every second.
class ShowWhileVideoReady : public engine::ComponentT<ShowWhileVideoReady> {
 public:
  float sinceCheck = 0.0f;
  engine::ObjectRef button;  // the button

  void Start() override;
  void Update() override;
  void Check();
};

// The watched-of-needed count of a pack paid with several videos.
class VideoCountText : public engine::ComponentT<VideoCountText> {
 public:
  engine::ObjectRef text;
  void Update() override;
};

// The first-revive guide's button: buys the revive and hides the guide.
class FirstReviveGuideButton : public engine::ComponentT<FirstReviveGuideButton> {
 public:
  static constexpr const char* kUsedKey = "PlayerFirst80PerDie";
  void OnClick();
};

// The first-revive guide's texts: how far the player got and what the revive costs.
class FirstReviveGuideTexts : public engine::ComponentT<FirstReviveGuideTexts> {
 public:
  engine::ObjectRef progressText, priceText;
  void Init(float per, int pay);
};
