// The games the human-like bot plays, followed from the ball's state, and what it does on the
// fail panel: restart, or now and then a revive.
#include <algorithm>
#include <string>

#include "app/HumanBot.h"
#include "ball/BallController.h"
#include "common/StoredKeys.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "profile/RunState.h"
#include "tower/TowerController.h"

// ---------------------------------------------------------------- the games it plays

HumanBot::Game* HumanBot::current() {
  return phase_ == Phase::None || report_.games.empty() ? nullptr : &report_.games.back();
}

void HumanBot::endGame(const char* result) {
  if (Game* g = current()) {
    if (phase_ == Phase::Playing) g->playSeconds += engine::Time::time - stretchFrom_;
    g->result = result;
    g->endedAt = now() - begunAt_;
    ++report_.gamesEnded;
    GameLog::Info("[HumanBot] level " + std::to_string(g->level) + " " + result + " after " +
                      std::to_string(g->playSeconds) + " s",
                  GameLog::OffScreen);
  }
  phase_ = Phase::None;
}

// Follows the ball's state from frame to frame: a game opens when play begins and ends at the
// win, or when it chooses not to revive.
void HumanBot::followGame(BallController* ball) {
  const PlayState s = RunState::Current().playState == PlayState::UnderAd ? RunState::Current().savedPlayState
                                                                          : RunState::Current().playState;
  const bool inPlay = ball && ball->inPlay && ball->gameStarted && s == PlayState::Playing;
  if (phase_ == Phase::None) {
    if (!inPlay) return;
    TowerController* base = TowerController::Instance();
    Game g;
    g.level = Profile::Current().currentLevel + 1;
    g.layers = base ? int(base->layers.size()) : 0;
    g.result = "playing";
    g.startedAt = now() - begunAt_;
    report_.games.push_back(g);
    phase_ = Phase::Playing;
    stretchFrom_ = engine::Time::time;
    return;
  }
  Game& g = report_.games.back();
  if (ball) g.passed = std::max(g.passed, ball->nextLayerIndex);
  if (phase_ == Phase::Playing && s == PlayState::Dead) {
    g.playSeconds += engine::Time::time - stretchFrom_;
    phase_ = Phase::Dead;
  } else if (phase_ == Phase::Dead && inPlay) {
    ++g.revives;
    phase_ = Phase::Playing;
    stretchFrom_ = engine::Time::time;
  } else if (phase_ == Phase::Playing && s == PlayState::Event) {
    endGame("won");
  }
}

// ---------------------------------------------------------------- the fail panel

void HumanBot::decide(const BallController& ball) {
  Game* g = current();
  const TowerController* base = TowerController::Instance();
  const int layers = base ? int(base->layers.size()) : 0;
  const double done = layers > 1 ? double(ball.nextLayerIndex) / double(layers - 1) : 0.0;
  const int price = engine::Prefs::GetInt(StoredKey::kReviveCount, 0) + 1;
  const bool wants = g && g->revives == 0 && done >= kReviveFrom && random_.Uniform() < kReviveChance;
  choice_ = Choice::Restart;
  if (wants && controls_.Shown(BotControls::kReviveButton) &&
      (Profile::Current().infiniteRevives || Profile::Current().reviveMoney >= price))
    choice_ = Choice::PaidRevive;
  else if (wants && controls_.Shown(BotControls::kWatchToReviveButton))
    choice_ = Choice::WatchToRevive;
  choiceAt_ = now();
  if (choice_ == Choice::Restart) endGame("died");
}

// True while the fail panel has its attention.
bool HumanBot::failPanel(BallController* ball) {
  if (!ball || RunState::Current().playState != PlayState::Dead || !controls_.Shown(BotControls::kRestartMenu)) {
    choice_ = Choice::None;
    return false;
  }
  if (choice_ == Choice::None) {
    // It looks at the panel once it is in, as a person reads it then.
    bool in = false;
    for (size_t b : {BotControls::kRestartButton, BotControls::kReviveButton, BotControls::kWatchToReviveButton})
      in = in || BotControls::TakesTap(controls_.Shown(b));
    if (!in) {
      // A box over the panel (a skin a pickup unlocked, say) is closed first.
      if (controls_.Shown(BotControls::kMessageYes) || controls_.Shown(BotControls::kMessageClose)) return false;
      report_.doing = "looking at the fail panel";
      return true;
    }
    decide(*ball);
  }
  if (choice_ != Choice::Restart && now() - choiceAt_ > kReviveGiveUp) {
    choice_ = Choice::Restart;
    endGame("died");
  }
  const size_t button = choice_ == Choice::PaidRevive      ? BotControls::kReviveButton
                        : choice_ == Choice::WatchToRevive ? BotControls::kWatchToReviveButton
                                                           : BotControls::kRestartButton;
  if (!tapTowards(button)) report_.doing = "waiting for " + std::string(BotControls::NameOf(button));
  return true;
}
