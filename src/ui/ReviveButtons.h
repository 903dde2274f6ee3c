// The small components on the revive and watch-a-video buttons.
#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"

// A watch-a-video button: for a free revive (false) or, from the login offer, three revive
// money with the offer's time stored (true).
class seeAdGetRevive : public engine::ComponentT<seeAdGetRevive> {
 public:
  static constexpr const char* kTimeKey = "LoginSeeAdGetReward_Time";
  bool registerTime = false;  // the argument its button passes

  void onClick(bool bRegisterTime);
  void startADS(bool bRegisterTime);
  // Stores now as the login offer's time.
  static void RegisterTime();
};

// Shows its button exactly while a rewarded video is ready; in normal games it looks again
// every second.
class checkSeeAdShow : public engine::ComponentT<checkSeeAdShow> {
 public:
  float fTime = 0.0f;
  engine::ObjectRef _obj;  // the button

  void Start() override;
  void Update() override;
  void Check();
};

// The watched-of-needed count of a pack paid with several videos.
class updateSeeAdText : public engine::ComponentT<updateSeeAdText> {
 public:
  engine::ObjectRef text;
  void Update() override;
};

// The first-revive guide's button: buys the revive and hides the guide.
class guidRevive : public engine::ComponentT<guidRevive> {
 public:
  static constexpr const char* kUsedKey = "PlayerFirst80PerDie";
  void OnClick();
};

// The first-revive guide's texts: how far the player got and what the revive costs.
class FirstReviveInit : public engine::ComponentT<FirstReviveInit> {
 public:
  engine::ObjectRef m_per, m_pay;
  void Init(float per, int pay);
};
