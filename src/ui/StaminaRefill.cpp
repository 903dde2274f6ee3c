#include "ui/StaminaRefill.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "ball/BallController.h"
#include "common/StoredKeys.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/Widgets.h"
#include "tower/TowerController.h"

using engine::Prefs;

namespace {
void setText(const engine::ObjectRef& r, const std::string& text, bool shown = true) {
  engine::GameObject* g = r.get();
  if (!g) return;
  if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
  if (g->activeSelf() != shown) g->SetActive(shown);
}
}  // namespace

std::string StaminaRefill::Countdown(long long seconds) {
  seconds = std::max(0LL, seconds);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", seconds / 60, seconds % 60);
  return buf;
}

void StaminaRefill::restartClock() {
  lastAdd = engine::WallClock::NowLocal();
  lastText_ = TimeFormats::StoredDate(lastAdd);
  // Whole seconds, as the stored text holds them.
  engine::DateTime whole = lastAdd;
  whole.millisecond = 0;
  lastAddUtc_ = engine::WallClock::FromLocal(whole);
  Prefs::SetString(kLastAddKey, lastText_);
}

void StaminaRefill::readLastAdd() {
  const std::string s = Prefs::GetString(kLastAddKey, "null");
  if (s == "null") {
    restartClock();
    return;
  }
  if (s == lastText_) return;
  if (auto t = TimeFormats::ParseStoredDate(s)) {
    lastAdd = *t;
    lastText_ = s;
    lastAddUtc_ = engine::WallClock::FromLocal(*t);
    return;
  }
  // Only this counter writes the key; a damaged value must not stop the game.
  GameLog::Warning("[TiliUpdate] \"" + std::string(kLastAddKey) + "\" holds \"" + s +
                   "\", which is not a time; the refill counts from now");
  restartClock();
}

void StaminaRefill::Start() {
  readLastAdd();
  const int stored = Prefs::GetInt(StoredKey::kStamina, -1);
  if (stored != -1) Profile::Current().stamina = stored;
}

std::string StaminaRefill::CountText() {
  return Profile::Current().infiniteStamina ? kInfinite : std::to_string(Profile::Current().stamina);
}

void StaminaRefill::Update() {
  const int period = Config::variables().getInt(Config::StaminaRefillTime, "NULL");
  const int max = Config::variables().getInt(Config::StaminaMax, "NULL");
  if (Profile::Current().stamina <= 1) Profile::Current().stamina = Prefs::GetInt(StoredKey::kStamina, 0);
  // Infinite stamina never runs short: the counter says so, with no refill beside it.
  const bool timeShown = !Profile::Current().infiniteStamina;

  bool restart = false;
  if (Profile::Current().stamina < max) {
    readLastAdd();
    if (period <= 0) {
      // No period, no refill: a broken table must not divide by zero.
      if (!warnedPeriod_) GameLog::Warning("[TiliUpdate] RespiritTime is not positive; stamina does not refill");
      warnedPeriod_ = true;
      setText(timeText, "--:--", timeShown);
    } else {
      // A stamp ahead of the clock was written by a clock that ran fast: waiting for the clock to
      // catch up would stop the refill (for good, for a stamp years ahead), so it counts from now.
      if (engine::WallClock::NowUtcMillis() < lastAddUtc_) restartClock();
      const int64_t ms = engine::WallClock::NowUtcMillis() - lastAddUtc_;
      const long long e = std::max<int64_t>(0, ms / 1000);  // whole seconds
      setText(timeText, Countdown(period - e), timeShown);
      if (e > period) {
        BallController* ball = BallController::Instance();
        restart = Profile::Current().stamina == 0 && ball && !ball->inPlay;
        Profile::Current().AddStamina(int(std::min<long long>(e / period, INT_MAX)), true);
        restartClock();
      }
    }
  } else {
    setText(timeText, "MAX", timeShown);
    Prefs::SetString(kLastAddKey, "null");
  }
  setText(countText, CountText());
  // After the texts, so the restart starts from what the player last saw.
  if (restart)
    if (BallController* ball = BallController::Instance()) ball->Restart();
}
