// The stamina counter: refills one point per period of wall-clock time up to the cap, and
// shows the count ("∞" while stamina is infinite) and, apart from it, the time to the next point
// ("mm:ss", or "MAX" when full; nothing while stamina is infinite).
#pragma once
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/WallClock.h"

class StaminaRefill : public engine::ComponentT<StaminaRefill> {
 public:
  // "yyyy-MM-dd   HH:mm:ss" from which the next point is counted, or "null" while full.
  static constexpr const char* kLastAddKey = "LastSpiritAddTime";

  engine::ObjectRef timeText;   // time to the next point
  engine::ObjectRef countText;  // stamina
  engine::DateTime lastAdd{};

  // Reads the refill stamp (or starts it now) and the stored stamina.
  void Start() override;
  // The refill, the time text and the count text.
  void Update() override;

  // "mm:ss" of a number of seconds, each part with at least two digits; 0 below 0.
  static std::string Countdown(long long seconds);
  // The count as the counter shows it: the stamina, or kInfinite while it is infinite.
  static std::string CountText();
  static constexpr const char* kInfinite = "∞";

 private:
  // The stored stamp into lastAdd; "null" (or a text that is not a stamp) restarts it now.
  void readLastAdd();
  void restartClock();
  bool warnedPeriod_ = false;
  // The stamp last read and its instant: the time zone is consulted only when the stamp changes.
  std::string lastText_;
  int64_t lastAddUtc_ = 0;
};
