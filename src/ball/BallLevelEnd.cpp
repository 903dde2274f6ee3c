// The end of a run: win, death, revive, the level-finished sequence, restart and next stage.
#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "ball/BallHelpers.h"
#include "ball/PlayScreens.h"
#include "ball/SkinModelList.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "profile/RunRanking.h"
#include "services/MediationAds.h"
#include "tower/TowerController.h"

using engine::Prefs;
using namespace BallHelpers;

namespace {
// Negative when `to` lies before `from`, as after the clock was set back; PlayedSeconds holds that
// at 0.
double secondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
  return double(engine::WallClock::FromLocal(to) - engine::WallClock::FromLocal(from)) / 1000.0;
}

// The speed is dropped on freezing, so a thawed ball starts from rest instead of going on with its
// old fall.
void freeze(engine::Rigidbody* rb, bool on) {
  if (!rb) return;
  rb->isKinematic = on;
  if (on) rb->velocity = {};
}

// The camera goes back up with the ball; it follows down from there.
void cameraGoUp(float dy) {
  if (engine::GameObject* cam = engine::World::Current().Find(ObjectName::kMainCamera)) cam->Translate({0, dy, 0});
}

void reloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::activeSceneIndex()); }

int var(int row) { return Config::variables().getInt(row, "NULL"); }

// The completed share of the tower in percent, as the hell records keep it: a death on the
// first layer is 0 % (no record), only a share below that reads 1.
int hellPercent(int id, int layers) {
  // With a single layer the division below would be by zero.
  if (layers <= 1) return 0;
  // Whole division against the last index: layer 5 of 21 gives 500 / 20 = 25.
  const int pct = id * 100 / (layers - 1);
  return pct < 0 ? 1 : std::min(pct, 100);
}
}  // namespace

// ---------------------------------------------------------------- win

void BallController::Win() {
  // The finish ring is several segments: touching two at once must not win the level twice.
  if (!inPlay) return;
  PlayScreens* ui = screens;
  if (ui) ui->Won();
  // Must be set before any path below reaches NextLevel, which does nothing without it.
  RunState::Current().winPending = true;
  ToDracula();
  play(winSound.get());
  RunState::Current().playState = PlayState::Event;
  OnPlaySkinEffect(7, false);
  playFireworks();
  inPlay = false;
  RunState::Current().rewardRow = -1;
  freeze(body(), true);
  // A hell stage keeps no best score and grants no skin here; it goes straight to the finish
  // sequence.
  if (Profile::Current().hellStage != 0) {
    NextLevel();
    return;
  }
  RunState::Current().startNextLevelOnLoad = true;
  KeepBest();
  // The skin becomes owned inside this call; the question below only decides whether it is worn
  // now.
  const int skin = SkinEarned();
  // The question needs the one message box; when another box holds it, the skin is still
  // earned and the level goes on rather than waiting for an answer that cannot come.
  auto wear = [this, ui, skin] {
    SkinModelList::Wear(skin, true);
    NextLevel();
    ui->CloseMessageBox();
  };
  auto keep = [this, ui] {
    NextLevel();
    ui->CloseMessageBox();
  };
  // True only when the question is really on screen. Then either answer runs NextLevel; in every
  // other case the last line of this method does, so the sequence starts once. The callbacks use
  // `ui` unchecked because they are handed over only when it exists.
  const bool ask = skin >= 0 && ui && ui->AskYesNo(localized("GETSKIN"), wear, keep, skin + 1);
  if (!(ui && ui->MessageBoxShown()) && Prefs::GetInt(StoredKey::kLimitedOfferShown) == 1)
    Prefs::SetInt(StoredKey::kLimitedOfferShown, 0);
  if (!ask) NextLevel();
}

// Grants at most one skin per call: the first unowned row, in table order, with one of its goals
// met. Further skins already due wait for the next call. Returns -1 when none is due.
int BallController::SkinEarned() {
  CsvTable& skins = Config::skinTable();
  for (int row = 1; row <= skins.getCount(); ++row) {
    const int id = skins.getInt(row, "skinid");
    if (id < 0 || id >= Profile::kIdCount || ownedSkin(id)) continue;
    const int level = skins.getInt(row, "level"), dig = skins.getInt(row, "dig"),
              material = skins.getInt(row, "material");
    // One goal is enough, and a goal of 0 or less is switched off. The level counter runs one
    // behind the number the player sees, so a counter of 9 meets a level goal of 10.
    if ((level > 0 && Profile::Current().currentLevel + 1 >= level) ||
        (dig > 0 && Profile::Current().currentDepth >= dig) ||
        (material > 0 && Profile::Current().skinMaterials[size_t(id)] >= material)) {
      Profile::Current().SetSkinOwned(id, true);
      return id;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- the level-finished sequence

void BallController::NextLevel() {
  // The flag is used up here, so a second call for the same win, from an answer or through Next,
  // cannot advance the level twice.
  if (!RunState::Current().winPending) return;
  RunState::Current().winPending = false;
  StartCoroutine(nextLevelRoutine());
}

void BallController::Next() { NextLevel(); }

void BallController::KeepBest() {
  if (Profile::Current().hellStage != 0) return;
  RunState& run = RunState::Current();
  const int stored = Prefs::GetInt(StoredKey::kBestScore);
  // Equalling the stored best is no record.
  if (run.score <= stored) return;
  // Filled only at the first save of a run. With 100 stored, a pause at 120 and a death at 150
  // store 120 and then 150, while this stays 100.
  if (run.bestBeforeRun < 0) run.bestBeforeRun = stored;
  Prefs::SetInt(StoredKey::kBestScore, run.score);
}

int BallController::BestBeforeRun() {
  const int before = RunState::Current().bestBeforeRun;
  // Below zero means this run has stored no best yet, so the stored one is still the one it
  // started with.
  return before >= 0 ? before : Prefs::GetInt(StoredKey::kBestScore);
}

void BallController::OnApplicationQuit() {
  KeepBest();
  // Restart has ranked the run already; quitting while the reload is pending must not enter it
  // twice.
  if (!restarting_) rankEndedRun();
}

void BallController::OnApplicationPause(bool paused) {
  const int64_t now = engine::WallClock::NowUtcMillis();
  if (paused) {
    // A paused app may never come back.
    KeepBest();
    // Only a cover stops the play clock. After another kind of pause nothing is set, and the time
    // away counts as played.
    if (engine::Application::isCovered()) coveredSince_ = now;
    return;
  }
  if (!coveredSince_) return;
  // Moves the start forward by the covered time: a start at 10:00:00 and a 30 second cover give
  // 10:00:30, so the elapsed time leaves the cover out.
  RunState::Current().playStart =
      engine::WallClock::ToLocal(engine::WallClock::FromLocal(RunState::Current().playStart) + (now - *coveredSince_));
  coveredSince_.reset();
}

int BallController::PlayedSeconds(const engine::DateTime& now) {
  // Each part loses its fraction before the sum: 12.9 and 7.8 seconds give 19, not 20.
  const long long elapsed = (long long)std::trunc(secondsBetween(RunState::Current().playStart, now));
  const long long total = elapsed + (long long)std::trunc(RunState::Current().playedBeforeRevive);
  return int(std::clamp<long long>(total, 0, 1LL << 30));
}

engine::Coroutine BallController::nextLevelRoutine() {
  for (const char* key :
       {StoredKey::kFailCount, StoredKey::kReviveCount, StoredKey::kBoostCount, StoredKey::kFlashCount,
        StoredKey::kReviveUseCount, StoredKey::kAdReviveUseCount, StoredKey::kGotPumpkinCount})
    Prefs::SetInt(key, 0);
  co_await engine::WaitForSeconds{0.2f};

  const bool hell = Profile::Current().hellStage != 0;
  // Read before the counter moves: a counter of 4 is announced as level 5 passed, and after the
  // step the next level reads 6.
  const int finished = Profile::Current().currentLevel + 1;  // the number the player saw
  if (!hell && !rewardLevel()) {
    if (Profile::Current().currentLevel < Profile::kMaxLevel)
      ++Profile::Current().currentLevel;
    else
      GameLog::Warning("[mc] the level counter stays at the last level, " + std::to_string(Profile::kMaxLevel));
    Prefs::SetInt(StoredKey::kCurrentLevel, Profile::Current().currentLevel);
  }
  const engine::DateTime now = engine::WallClock::NowLocal();
  // Has to be taken before the two resets below, which start the next level's time at zero.
  const int total = PlayedSeconds(now);
  RunState::Current().playStart = now;
  RunState::Current().playedBeforeRevive = 0.0;
  setText(finishTimeText, localized("USETIME", std::to_string(total)));
  // Hidden first because only nextSkinHint shows them again, and it does so only when it finds a
  // skin to advertise.
  show(finishSkinIcon, false);
  show(finishSkinText, false);
  show(finishSkinBar, false);
  if (hell) {
    // A cleared stage is stored as 100, the top of the scale that hellPercent gives for deaths.
    Profile::Current().SetHellRate(Profile::Current().hellStage, 100);
    setText(finishLevelText, localized("HELL_STAGE_PASSED"));
    show(nextLevelText, false);
    show(finishMenu, true);
  } else {
    // The same amount feeds the text and the credit below, so the card cannot promise something
    // else.
    const int give = var(Config::StaminaPerWin);
    setText(finishLevelText, localized("LEVEL_PASSED", std::to_string(finished)));
    setText(finishStaminaText, "+" + std::to_string(give));
    nextSkinHint();
    // What comes next, by the number the player will see (a reward level keeps the counter).
    setText(nextLevelText, localized("NEXT_LEVEL", std::to_string(Profile::Current().currentLevel + 1)));
    show(nextLevelText, true);
    show(finishMenu, true);
    RunState::Current().playState = PlayState::Waiting;
    Profile::Current().AddStamina(give, true);
    if (screens) screens->UpdateCounters();
  }
  show(finishStamina, !hell);
  show(finishStaminaText, !hell);
  co_await engine::WaitForSeconds{1.5f};
}

// Advertises one skin: the first open, unowned row with something still to reach, trying level,
// then material, then cash. When no row fits, the icon, text and bar stay hidden as
// nextLevelRoutine left them.
void BallController::nextSkinHint() {
  CsvTable& skins = Config::skinTable();
  const int C = Profile::Current().currentLevel;
  const PlayScreens* ui = screens;
  for (int row = 1; row <= skins.getCount(); ++row) {
    const int id = skins.getInt(row, "skinid");
    if (id < 0 || id >= Profile::kIdCount || skins.getInt(row, "open") != 1 || ownedSkin(id)) continue;
    const int level = skins.getInt(row, "level"), material = skins.getInt(row, "material");
    // A cell that is no number counts as 0, so the row offers no purchase.
    const double cash = CsvTable::ParseDecimal(skins.getString(row, "cash")).value_or(0.0);
    const int have = Profile::Current().skinMaterials[size_t(id)];
    std::string text;
    float fill = 0.0f;
    // After an ordinary level the counter has already moved, so it is compared without the + 1 of
    // SkinEarned. Counter 6 and goal 10 leave 4 levels and fill the bar to 0.6.
    if (level > 0 && C < level) {
      text = localized("LEFTBYLEVEL", std::to_string(level - C));
      fill = float(C) / float(level);
    } else if (material > 0 && have < material) {
      text = localized("LEFTBYMATERIAL", std::to_string(material - have));
      fill = float(have) / float(material);
    } else if (cash > 0.0) {
      std::string c = skins.getString(row, "cash");
      text = localized("LEFTBYCASH", c);
      fill = 1.0f;
    } else {
      continue;
    }
    setText(finishSkinText, text);
    // The icon list runs one ahead of the skin ids: skin 3 has icon 4. A list too short for it
    // leaves the old picture.
    if (engine::GameObject* icon = finishSkinIcon.get())
      if (auto* img = icon->GetComponent<engine::Image>(); img && ui && size_t(id + 1) < ui->Icons().size())
        img->sprite = ui->Icons()[size_t(id + 1)];
    if (engine::GameObject* bar = finishSkinBarFill.get())
      if (auto* img = bar->GetComponent<engine::Image>()) img->fillAmount = fill;
    show(finishSkinIcon, true);
    show(finishSkinText, true);
    show(finishSkinBar, true);
    return;
  }
}

// ---------------------------------------------------------------- death and revive

void BallController::Fail() {
  // Dead or done already: a second contact in the same step changes nothing.
  if (!inPlay) return;
  ToDracula();
  const bool hell = Profile::Current().hellStage != 0;
  // Deaths in hell are left out of this count, which NextLevel's routine clears after a win.
  if (!hell) Prefs::SetInt(StoredKey::kFailCount, addHeld(Prefs::GetInt(StoredKey::kFailCount), 1));
  RunState::Current().playState = PlayState::Dead;
  PlayScreens* ui = screens;
  if (ui) ui->Died();
  // From here on a further Fail or Win returns at once, until Revive sets it again.
  inPlay = false;
  combo = 0;
  freeze(body(), true);
  show(restartButton, false);
  show(restartMenu, true);
  restartButtonDelay = 1.0f;
  play(death.get());
  ShakeCamera(kDeathShake, kDeathShakeSeconds);
  // Squashes the ball flat and wide; Revive restores the even scale.
  gameObject()->SetLocalScale({2.3f, 1.7f, 2.3f});
  if (Prefs::HasKey(StoredKey::kSessionsCount)) sessionsCount = Prefs::GetInt(StoredKey::kSessionsCount);
  show(bestUI, false);
  const int bestSoFar = BestBeforeRun();
  const int n = layerCount();
  if (hell) {
    const int pct = hellPercent(nextLayerIndex, n);
    int prev = Profile::Current().HellRate(Profile::Current().hellStage);
    if (prev < pct) {
      show(newRecord, true);
      Profile::Current().SetHellRate(Profile::Current().hellStage, pct);
      setText(newRecord, localized("NEW_RECORD") + "\n" + std::to_string(pct));
      // Carried into the best text below, so in hell a new record shows at once as the best.
      prev = pct;
    }
    setText(nowScore, std::to_string(pct) + "%");
    setText(bestScore, std::to_string(prev) + "%");
    show(restartAdButton, false);
  } else {
    // Measured against the best the run started with: a best stored at a win or a pause of this
    // run is still this run's record.
    if (bestSoFar < RunState::Current().score) {
      show(newRecord, true);
      KeepBest();
      setText(newRecord, localized("NEW_RECORD") + "\n" + std::to_string(RunState::Current().score));
    }
    setText(nowScore, std::to_string(RunState::Current().score));
    // Here the best from before the run is shown, even beside a new record: 100 stored and 150
    // reached read as 150 against 100.
    setText(bestScore, std::to_string(bestSoFar));
    // The share of layers passed, 25 for layer 5 of 21; a tower of one layer gives 0 rather than a
    // division by zero.
    if (ui) ui->OfferRevive(n > 1 ? float(nextLayerIndex) * 100.0f / float(n - 1) : 0.0f);
  }
  show(reviveButton, !hell);
  if (auto* a = animator.get()) a->Play("lava");
  if (ui) ui->ShowGameScreen();
  show(restartMenu, true);
  // Banks the stretch that ends here. Revive starts a new one, so 30 seconds, a death and 15 more
  // count as 45, without the time spent on the card.
  RunState::Current().playedBeforeRevive +=
      secondsBetween(RunState::Current().playStart, engine::WallClock::NowLocal());
}

void BallController::Revive() {
  // Hell stages have no revive; Fail hides the button for them too.
  if (Profile::Current().hellStage != 0) return;
  Prefs::SetInt(StoredKey::kReviveCount, addHeld(Prefs::GetInt(StoredKey::kReviveCount), 1));
  if (screens) screens->Revived();
  if (skinEffectList.size() > 6) show(skinEffectList[6], true);
  gameObject()->SetLocalScale({1.816f, 1.816f, 1.816f});
  inPlay = true;
  freeze(body(), false);
  show(restartMenu, false);
  // A revive on the first layer stays on it: there is no layer above to go back to.
  nextLayerIndex = std::max(0, nextLayerIndex - 1);
  // The ball and, below, the camera rise by the same 20 units, so the ball keeps its place in the
  // view.
  gameObject()->Translate({0, 20.0f, 0});
  if (TowerController* base = theTower()) base->TurnBackToStart();
  if (auto* a = animator.get()) a->Play("stand");
  cameraGoUp(20.0f);
  RunState::Current().playStart = engine::WallClock::NowLocal();
  RunState::Current().playState = PlayState::Playing;
}

// ---------------------------------------------------------------- restart and next stage

void BallController::InterstitialClosed(const std::string& advertiser) {
  // Only logs. The reload is started by Restart and NextStage themselves and does not hang on this
  // callback.
  GameLog::Info("Interstitial closed from: " + advertiser + " -> Resume Game ");
}

void BallController::Restart() {
  if (restarting_) {
    GameLog::Info("[mc] restart already on its way");
    return;
  }
  restarting_ = true;
  // Needs the dead state, the hell stage and the score as the run left them, so it comes before
  // all the resets: with the stage already cleared, a hell run would be ranked as a normal one.
  rankEndedRun();
  MediationAds::ShowInterstitial(&BallController::InterstitialClosed);
  GameLog::Info("OOOOOOOOOOOT " + engine::SceneManager::activeSceneName());
  const engine::DateTime now = engine::WallClock::NowLocal();
  const double elapsed = secondsBetween(RunState::Current().playStart, now);
  RunState::Current().playStart = now;
  if (Profile::Current().hellStage != 0) {
    RunState::Current().playState = PlayState::Dead;
    // Restarting from hell leads back to the normal game; it costs no stamina and leaves the
    // revive and boost counts alone.
    Profile::Current().hellStage = 0;
  } else {
    for (const char* key : {StoredKey::kReviveCount, StoredKey::kBoostCount, StoredKey::kFlashCount,
                            StoredKey::kReviveUseCount, StoredKey::kAdReviveUseCount})
      Prefs::SetInt(key, 0);
    if (Profile::Current().stamina > 0) {
      Profile::Current().stamina -= var(Config::StaminaPerRestart);
      Profile::Current().Set(ProfileValue::kStamina, Profile::Current().stamina);
    }
  }
  // An ad is requested only after more than 3 whole seconds and above the protected level: with
  // protection at 5, from level 6 on. It must be worked out before the routine below clears the
  // earlier time.
  if ((long long)std::trunc(elapsed) + (long long)std::trunc(RunState::Current().playedBeforeRevive) > 3 &&
      var(Config::ProtectLevel) < Profile::Current().currentLevel + 1)
    if (screens) screens->RequestInterstitial();
  StartCoroutine(restartRoutine());
}

void BallController::rankEndedRun() {
  const RunState& run = RunState::Current();
  // Dead, or dead under the video of a revive that did not come.
  const bool dead = run.playState == PlayState::Dead ||
                    (run.playState == PlayState::UnderAd && run.savedPlayState == PlayState::Dead);
  // A quit in the middle of play is not ranked, and neither is any hell run.
  if (!dead || Profile::Current().hellStage != 0) return;
  RunRanking::Record(run.score, Profile::Current().currentLevel + 1, engine::WallClock::NowLocal());
}

engine::Coroutine BallController::restartRoutine() {
  RunState::Current().playState = PlayState::Waiting;
  if (Prefs::HasKey(StoredKey::kSessionsCount)) sessionsCount = Prefs::GetInt(StoredKey::kSessionsCount);
  sessionsCount = addHeld(sessionsCount, 1);
  Prefs::SetInt(StoredKey::kSessionsCount, sessionsCount);
  RunState::Current().score = 0;
  // Back to "none stored", so the next run is measured against the best as it stands then.
  RunState::Current().bestBeforeRun = -1;
  RunState::Current().playedBeforeRevive = 0.0;
  co_await engine::WaitForSeconds{0.2f};
  reloadScene();
}

void BallController::NextStage() {
  // Hell goes through Restart, which leaves the stage and resets the run. A normal game only
  // reloads: the score lives in RunState and is not cleared here, so the run goes on into the next
  // level.
  if (Profile::Current().hellStage != 0) {
    MediationAds::ShowInterstitial(&BallController::InterstitialClosed);
    Restart();
    return;
  }
  MediationAds::ShowInterstitial(&BallController::InterstitialClosed);
  reloadScene();
  if (Prefs::GetInt(StoredKey::kCurrentLevel) != 6)
    if (screens) screens->RequestInterstitial();
}
