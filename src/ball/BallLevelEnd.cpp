// The end of a run: win, death, revive, the level-finished sequence, restart and next stage.
#include <algorithm>
#include <cmath>

#include "ball/BallController.h"
#include "ball/BallHelpers.h"
#include "common/SceneNames.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "profile/StoredKeys.h"
#include "services/MediationAds.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using engine::Prefs;
using namespace BallHelpers;

namespace {
double secondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
  return double(engine::WallClock::FromLocal(to) - engine::WallClock::FromLocal(from)) / 1000.0;
}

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
  if (layers <= 1) return 0;
  const int pct = id * 100 / (layers - 1);
  return pct < 0 ? 1 : std::min(pct, 100);
}
}  // namespace

// ---------------------------------------------------------------- win

void BallController::Win() {
  // The finish ring is several segments: touching two at once must not win the level twice.
  if (!inPlay) return;
  UiController* ui = UiController::Instance();
  if (ui) show(ui->infoBar, false);
  winPending = true;
  ToDracula();
  play(winSound.get());
  playState = PlayState::Event;
  OnPlaySkinEffect(7, false);
  playFireworks();
  inPlay = false;
  rewardRow = -1;
  freeze(body(), true);
  if (Profile::hellStage != 0) {
    NextLevel();
    return;
  }
  startNextLevelOnLoad = true;
  const int skin = SkinEarned();
  // The question needs the one message box; when another box holds it, the skin is still
  // earned and the level goes on rather than waiting for an answer that cannot come.
  auto wear = [this, skin] {
    Profile::WearSkin(skin);
    NextLevel();
    if (UiController* u = UiController::Instance()) u->CloseMessageBox(0);
  };
  auto keep = [this] {
    NextLevel();
    if (UiController* u = UiController::Instance()) u->CloseMessageBox(0);
  };
  const bool ask = skin >= 0 && ui && ui->MessageBoxYesNo(localized("GETSKIN"), "", wear, keep, skin + 1);
  if (!(ui && UiController::Shown(ui->messagePanel)) && Prefs::GetInt(StoredKey::kLimitedOfferShown) == 1)
    Prefs::SetInt(StoredKey::kLimitedOfferShown, 0);
  if (!ask) NextLevel();
}

int BallController::SkinEarned() {
  CsvTable& skins = Config::skinTable();
  for (int row = 1; row <= skins.getCount(); ++row) {
    const int id = skins.getInt(row, "skinid");
    if (id < 0 || id >= Profile::kIdCount || ownedSkin(id)) continue;
    const int level = skins.getInt(row, "level"), dig = skins.getInt(row, "dig"),
              material = skins.getInt(row, "material");
    if ((level > 0 && Profile::currentLevel + 1 >= level) || (dig > 0 && Profile::currentDepth >= dig) ||
        (material > 0 && Profile::skinMaterials[size_t(id)] >= material)) {
      Profile::SetSkinOwned(id, true);
      return id;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- the level-finished sequence

void BallController::NextLevel() {
  if (!winPending) return;
  winPending = false;
  StartCoroutine(nextLevelRoutine());
}

void BallController::Next() { NextLevel(); }

void BallController::OnApplicationPause(bool paused) {
  const int64_t now = engine::WallClock::NowUtcMillis();
  if (paused) {
    if (engine::Application::isCovered()) coveredSince_ = now;
    return;
  }
  if (!coveredSince_) return;
  playStart = engine::WallClock::ToLocal(engine::WallClock::FromLocal(playStart) + (now - *coveredSince_));
  coveredSince_.reset();
}

int BallController::PlayedSeconds(const engine::DateTime& now) {
  const long long elapsed = (long long)std::trunc(secondsBetween(playStart, now));
  const long long total = elapsed + (long long)std::trunc(playedBeforeRevive);
  return int(std::clamp<long long>(total, 0, 1LL << 30));
}

engine::Coroutine BallController::nextLevelRoutine() {
  for (const char* key :
       {StoredKey::kFailCount, StoredKey::kReviveCount, StoredKey::kBoostCount, StoredKey::kFlashCount,
        StoredKey::kReviveUseCount, StoredKey::kAdReviveUseCount, StoredKey::kGotPumpkinCount})
    Prefs::SetInt(key, 0);
  co_await engine::WaitForSeconds{0.2f};

  const bool hell = Profile::hellStage != 0;
  const int finished = Profile::currentLevel + 1;  // the number the player saw
  if (!hell && !rewardLevel()) {
    if (Profile::currentLevel < Profile::kMaxLevel)
      ++Profile::currentLevel;
    else
      GameLog::Warning("[mc] the level counter stays at the last level, " + std::to_string(Profile::kMaxLevel));
    Prefs::SetInt(StoredKey::kCurrentLevel, Profile::currentLevel);
  }
  const engine::DateTime now = engine::WallClock::NowLocal();
  const int total = PlayedSeconds(now);
  playStart = now;
  playedBeforeRevive = 0.0;
  setText(finishTimeText, localized("USETIME", std::to_string(total)));
  show(finishSkinIcon, false);
  show(finishSkinText, false);
  show(finishSkinBar, false);
  if (hell) {
    Profile::SetHellRate(Profile::hellStage, 100);
    setText(finishLevelText, "THIS STAGE PASSED");
    show(nextLevelText, false);
    show(finishMenu, true);
  } else {
    const int give = var(Config::StaminaPerWin);
    setText(finishLevelText, "Level " + std::to_string(finished) + " passed");
    setText(finishStaminaText, "+" + std::to_string(give));
    nextSkinHint();
    // What comes next, by the number the player will see (a reward level keeps the counter).
    setText(nextLevelText, localized("NEXT_LEVEL", std::to_string(Profile::currentLevel + 1)));
    show(nextLevelText, true);
    show(finishMenu, true);
    playState = PlayState::Waiting;
    Profile::AddStamina(give, true);
    if (UiController* ui = UiController::Instance()) ui->updateCounters();
  }
  show(finishStamina, !hell);
  show(finishStaminaText, !hell);
  co_await engine::WaitForSeconds{1.5f};
}

void BallController::nextSkinHint() {
  CsvTable& skins = Config::skinTable();
  const int C = Profile::currentLevel;
  UiController* ui = UiController::Instance();
  for (int row = 1; row <= skins.getCount(); ++row) {
    const int id = skins.getInt(row, "skinid");
    if (id < 0 || id >= Profile::kIdCount || skins.getInt(row, "open") != 1 || ownedSkin(id)) continue;
    const int level = skins.getInt(row, "level"), material = skins.getInt(row, "material");
    const double cash = CsvTable::ParseDecimal(skins.getString(row, "cash")).value_or(0.0);
    const int have = Profile::skinMaterials[size_t(id)];
    std::string text;
    float fill = 0.0f;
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
    if (engine::GameObject* icon = finishSkinIcon.get())
      if (auto* img = icon->GetComponent<engine::Image>(); img && ui && size_t(id + 1) < ui->icons.size())
        img->sprite = ui->icons[size_t(id + 1)];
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
  const bool hell = Profile::hellStage != 0;
  if (!hell) Prefs::SetInt(StoredKey::kFailCount, addHeld(Prefs::GetInt(StoredKey::kFailCount), 1));
  playState = PlayState::Dead;
  UiController* ui = UiController::Instance();
  if (ui) {
    show(ui->infoBar, false);
    show(ui->hellInfoBar, false);
  }
  inPlay = false;
  combo = 0;
  freeze(body(), true);
  show(restartButton, false);
  show(restartMenu, true);
  restartButtonDelay = 1.0f;
  play(death.get());
  ShakeCamera(kDeathShake, kDeathShakeSeconds);
  gameObject()->SetLocalScale({2.3f, 1.7f, 2.3f});
  if (Prefs::HasKey(StoredKey::kSessionsCount)) sessionsCount = Prefs::GetInt(StoredKey::kSessionsCount);
  if (ui && (sessionsCount == 5 || sessionsCount == 25 || sessionsCount == 100 || sessionsCount == 200 ||
             sessionsCount == 500))
    ui->StartRateUs();
  show(bestUI, false);
  int bestSoFar = Prefs::GetInt(StoredKey::kBestScore);
  const int n = layerCount();
  if (hell) {
    const int pct = hellPercent(nextLayerIndex, n);
    int prev = Profile::HellRate(Profile::hellStage);
    if (prev < pct) {
      show(newRecord, true);
      Profile::SetHellRate(Profile::hellStage, pct);
      setText(newRecord, localized("NEW_RECORD") + "\n" + std::to_string(pct));
      prev = pct;
    }
    setText(nowScore, std::to_string(pct) + "%");
    setText(bestScore, std::to_string(prev) + "%");
    show(restartAdButton, false);
  } else {
    if (bestSoFar < score) {
      show(newRecord, true);
      Prefs::SetInt(StoredKey::kBestScore, score);
      setText(newRecord, localized("NEW_RECORD") + "\n" + std::to_string(score));
    }
    setText(nowScore, std::to_string(score));
    setText(bestScore, std::to_string(bestSoFar));
    if (ui) ui->ShowRevive(n > 1 ? float(nextLayerIndex) * 100.0f / float(n - 1) : 0.0f);
  }
  show(reviveButton, !hell);
  if (auto* a = animator.get()) a->Play("lava");
  if (ui) show(ui->gameScreen, true);
  show(restartMenu, true);
  playedBeforeRevive += secondsBetween(playStart, engine::WallClock::NowLocal());
}

void BallController::Revive() {
  if (Profile::hellStage != 0) return;
  Prefs::SetInt(StoredKey::kReviveCount, addHeld(Prefs::GetInt(StoredKey::kReviveCount), 1));
  if (UiController* ui = UiController::Instance()) show(ui->infoBar, true);
  if (skinEffectList.size() > 6) show(skinEffectList[6], true);
  gameObject()->SetLocalScale({1.816f, 1.816f, 1.816f});
  inPlay = true;
  freeze(body(), false);
  show(restartMenu, false);
  // A revive on the first layer stays on it: there is no layer above to go back to.
  nextLayerIndex = std::max(0, nextLayerIndex - 1);
  gameObject()->Translate({0, 20.0f, 0});
  if (TowerController* base = TowerController::Instance()) base->TurnBackToStart();
  if (auto* a = animator.get()) a->Play("stand");
  cameraGoUp(20.0f);
  playStart = engine::WallClock::NowLocal();
  playState = PlayState::Playing;
}

// ---------------------------------------------------------------- restart and next stage

void BallController::InterstitialClosed(const std::string& advertiser) {
  GameLog::Info("Interstitial closed from: " + advertiser + " -> Resume Game ");
}

void BallController::Restart() {
  if (restarting_) {
    GameLog::Info("[mc] restart already on its way");
    return;
  }
  restarting_ = true;
  MediationAds::ShowInterstitial(&BallController::InterstitialClosed);
  GameLog::Info("OOOOOOOOOOOT " + engine::SceneManager::activeSceneName());
  const engine::DateTime now = engine::WallClock::NowLocal();
  const double elapsed = secondsBetween(playStart, now);
  playStart = now;
  if (Profile::hellStage != 0) {
    playState = PlayState::Dead;
    Profile::hellStage = 0;
  } else {
    for (const char* key : {StoredKey::kReviveCount, StoredKey::kBoostCount, StoredKey::kFlashCount,
                            StoredKey::kReviveUseCount, StoredKey::kAdReviveUseCount})
      Prefs::SetInt(key, 0);
    if (Profile::stamina > 0) {
      Profile::stamina -= var(Config::StaminaPerRestart);
      Profile::Set(ProfileValue::kStamina, Profile::stamina);
    }
  }
  if ((long long)std::trunc(elapsed) + (long long)std::trunc(playedBeforeRevive) > 3 &&
      var(Config::ProtectLevel) < Profile::currentLevel + 1)
    if (UiController* ui = UiController::Instance()) ui->RequestAd(0, nullptr);
  StartCoroutine(restartRoutine());
}

engine::Coroutine BallController::restartRoutine() {
  playState = PlayState::Waiting;
  if (Prefs::HasKey(StoredKey::kSessionsCount)) sessionsCount = Prefs::GetInt(StoredKey::kSessionsCount);
  ++sessionsCount;
  Prefs::SetInt(StoredKey::kSessionsCount, sessionsCount);
  score = 0;
  playedBeforeRevive = 0.0;
  co_await engine::WaitForSeconds{0.2f};
  reloadScene();
}

void BallController::NextStage() {
  if (Profile::hellStage != 0) {
    MediationAds::ShowInterstitial(&BallController::InterstitialClosed);
    Restart();
    return;
  }
  MediationAds::ShowInterstitial(&BallController::InterstitialClosed);
  reloadScene();
  if (Prefs::GetInt(StoredKey::kCurrentLevel) != 6)
    if (UiController* ui = UiController::Instance()) ui->RequestAd(0, nullptr);
}
