// The time-limited offer: 15 minutes of it on screen in all, counted across launches, then it
// ends for good (or once either of its packs has been bought).
#pragma once
#include "common/StoredKeys.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

class LimitedOfferTimer : public engine::ComponentT<LimitedOfferTimer> {
 public:
  static constexpr const char* kTimePass = StoredKey::kLimitedOfferTimePass;
  static constexpr int kPackA = 12, kPackB = 18;  // the offer's packs

  float secondsShown = 0.0f;  // seconds on screen in all
  float limitSeconds = 900.0f, firstStageSeconds = 300.0f, secondStageSeconds = 600.0f;
  engine::ObjectRef closeButton;
  engine::ObjectRef timeLeft, timeLeft2, timeLeft3;

  void Start() override;
  void Update() override;
  // "hh:mm:ss" of whole seconds.
  static std::string TimeSpan(long long seconds);
  // The offer has ended for good.
  static bool Over();

 private:
  void showTexts(const std::string& text);
};
