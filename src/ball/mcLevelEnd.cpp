// The end of a run: win, death, revive, the level-finished sequence, restart and next stage.
#include <algorithm>
#include <cmath>

#include "ball/mc.h"
#include "ball/mcHelpers.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "platform/Application.h"
#include "platform/Physics.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/World.h"
#include "services/MediationAds.h"
#include "tower/Base.h"
#include "ui/UI.h"

using engine::Prefs;
using namespace mcHelpers;

namespace {
// Converts both local times to the wall clock's milliseconds first. The result keeps its fraction
// and its sign, so it is negative when the clock was set back between the two readings.
double secondsBetween(const engine::DateTime& from, const engine::DateTime& to) {
  return double(engine::WallClock::FromLocal(to) - engine::WallClock::FromLocal(from)) / 1000.0;
}

// A frozen ball is kinematic, so forces and gravity stop moving it. The velocity is cleared on
// freezing, so no old speed is left over for the moment the ball is released again.
void freeze(engine::Rigidbody* rb, bool on) {
  if (!rb) return;
  rb->isKinematic = on;
  if (on) rb->velocity = {};
}

// The camera goes back up with the ball; it follows down from there.
void cameraGoUp(float dy) {
  if (engine::GameObject* cam = engine::World::Current().Find("Main Camera")) cam->Translate({0, dy, 0});
}

// Class-wide fields such as score, _durTime and go2Next keep their values through this, so whoever
// reloads must first reset what the next run may not inherit.
void reloadScene() { engine::SceneManager::LoadScene(engine::SceneManager::activeSceneIndex()); }

int var(int row) { return Config::vardata().getInt(row, "NULL"); }

// The completed share of the tower in percent, as the hell records keep it: a death on the
// first layer is 0 % (no record), only a share below that reads 1.
int hellPercent(int id, int layers) {
  // Guards the division below: a tower of one layer, or no tower at all, would divide by zero or
  // less.
  if (layers <= 1) return 0;
  // Multiplying before dividing keeps the integer result exact enough: layer 7 of 21 gives 700 /
  // 20 = 35. The index can equal the layer count once the last layer is passed (2100 / 20 = 105),
  // hence the cap at 100.
  const int pct = id * 100 / (layers - 1);
  return pct < 0 ? 1 : std::min(pct, 100);
}
}  // namespace

// ---------------------------------------------------------------- win

void mc::Win() {
  // The finish ring is several segments: touching two at once must not win the level twice.
  if (!isActive) return;
  UI* ui = UI::Instance();
  if (ui) show(ui->InfoBox, false);
  // Has to be set before any path below reaches NextLevel, which does nothing without it.
  NextProcess = true;
  ToDracula();
  play(openg.get());
  stat = userstat::EVENT;
  OnPlaySkinEffect(7, false);
  playFireworks();
  isActive = false;
  nextRewards = -1;
  freeze(body(), true);
  // Hell stages skip the skin check and go2Next and go straight to the finished sequence.
  if (Base::GameMode != 0) {
    NextLevel();
    return;
  }
  go2Next = true;
  // The skin is granted inside this call, before the player is asked. The question below is just
  // about wearing it.
  const int skin = checkSkin();
  // The question needs the one message box; when another box holds it, the skin is still
  // earned and the level goes on rather than waiting for an answer that cannot come.
  auto wear = [this, skin] {
    // The skin is put on before the sequence starts. NextLevel uses up NextProcess, so a further
    // call to it for the same win starts nothing.
    Base::UISetSkin(skin);
    NextLevel();
    if (UI* u = UI::Instance()) u->CloseMessageBox(0);
  };
  auto keep = [this] {
    NextLevel();
    if (UI* u = UI::Instance()) u->CloseMessageBox(0);
  };
  // The box is opened only when a skin was earned and a UI exists. A false result means nobody
  // will press a button, so the sequence is started directly further down.
  const bool ask = skin >= 0 && ui && ui->MessageBoxYes_No(localized("GETSKIN"), "", wear, keep, skin + 1);
  if (!(ui && UI::Shown(ui->messagebox)) && Prefs::GetInt("2018.11.7GiftShowFlag") == 1)
    Prefs::SetInt("2018.11.7GiftShowFlag", 0);
  if (!ask) NextLevel();
}

// Grants at most one skin per call, the first row in table order whose condition is met; further
// ones wait for the next call. Returns its id, or -1 when nothing was earned. Win uses the id for
// its question, while addDepth ignores it.
int mc::checkSkin() {
  CSV& skins = Config::skindata();
  for (int row = 1; row <= skins.getCount(); ++row) {
    const int id = skins.getInt(row, "skinid");
    // The range check comes first because the id indexes skinMaterial below.
    if (id < 0 || id >= Base::kIdCount || ownedSkin(id)) continue;
    const int level = skins.getInt(row, "level"), dig = skins.getInt(row, "dig"),
              material = skins.getInt(row, "material");
    // Any one condition is enough, and a threshold of 0 or less switches that way off. Levels
    // compare with the number the player sees: a row with level 5 is met at currentLevel 4. Win
    // calls this before the counter is raised, so finishing level 5 earns it.
    if ((level > 0 && Base::currentLevel + 1 >= level) || (dig > 0 && Base::currentDepth >= dig) ||
        (material > 0 && Base::skinMaterial[size_t(id)] >= material)) {
      Base::SetSkinData(id, true);
      return id;
    }
  }
  return -1;
}

// ---------------------------------------------------------------- the level-finished sequence

void mc::NextLevel() {
  // NextProcess works as a one-time ticket. Win issues it and the first call takes it, so a
  // message box answer and a Next button cannot start the sequence twice.
  if (!NextProcess) return;
  NextProcess = false;
  StartCoroutine(nextLevelRoutine());
}

void mc::Next() { NextLevel(); }

void mc::OnApplicationPause(bool paused) {
  const int64_t now = engine::WallClock::NowUtcMillis();
  if (paused) {
    // A pause without a cover is not noted, so that time still counts as play.
    if (engine::Application::isCovered()) coveredSince_ = now;
    return;
  }
  if (!coveredSince_) return;
  // Moves the start forward by the covered time instead of keeping a separate total. With a start
  // at 10:00:00 and a cover from 10:00:20 to 10:00:50, the start becomes 10:00:30 and the elapsed
  // time is still 20 seconds.
  startTime = engine::WallClock::ToLocal(engine::WallClock::FromLocal(startTime) + (now - *coveredSince_));
  coveredSince_.reset();
}

int mc::PlayedSeconds(const engine::DateTime& now) {
  // The two stretches are cut to whole seconds separately: 12.7 and 3.6 give 12 + 3 = 15, not 16.
  // The sum is made in 64 bits and clamped, so a clock set back reads 0 and a huge jump still fits
  // an int.
  const long long elapsed = (long long)std::trunc(secondsBetween(startTime, now));
  const long long total = elapsed + (long long)std::trunc(_durTime);
  return int(std::clamp<long long>(total, 0, 1LL << 30));
}

engine::Coroutine mc::nextLevelRoutine() {
  // These counters belong to one level. Restart clears a shorter list, leaving FailCount and
  // GotPumpinCount to run on through retries until the level is won.
  for (const char* key :
       {"FailCount", "ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount", "GotPumpinCount"})
    Prefs::SetInt(key, 0);
  co_await engine::WaitForSeconds{0.2f};

  const bool hell = Base::GameMode != 0;
  // Read before the counter goes up, otherwise the menu would name the next level as the one just
  // passed.
  const int finished = Base::currentLevel + 1;  // the number the player saw
  // Hell stages and reward levels leave the normal level counter where it is.
  if (!hell && !rewardLevel()) {
    if (Base::currentLevel < Base::kMaxLevel)
      ++Base::currentLevel;
    else
      Debug::LogWarning("[mc] the level counter stays at the last level, " + std::to_string(Base::kMaxLevel));
    Prefs::SetInt("currentLevel", Base::currentLevel);
  }
  const engine::DateTime now = engine::WallClock::NowLocal();
  // Must come before the two resets below, since PlayedSeconds reads both startTime and _durTime.
  const int total = PlayedSeconds(now);
  startTime = now;
  _durTime = 0.0;
  setText(finishTimeText, localized("USETIME", std::to_string(total)));
  // The hint starts hidden because nextSkinHint shows these three only if it finds a skin to
  // advertise, and a hell stage does not ask it.
  show(finishSkinIcon, false);
  show(finishSkinText, false);
  show(finishSkinBar, false);
  if (hell) {
    Base::setHellData(Base::GameMode, 100);
    setText(finishLevelText, "THIS STAGE PASSED");
    show(nextLevelText, false);
    show(finishMenu, true);
  } else {
    const int give = var(Config::FinishGiveSpirit);
    setText(finishLevelText, "Level " + std::to_string(finished) + " passed");
    setText(finishSpiritText, "+" + std::to_string(give));
    // Runs after the counter was raised, so the levels still missing are counted from the new
    // value.
    nextSkinHint();
    // What comes next, by the number the player will see (a reward level keeps the counter).
    setText(nextLevelText, localized("NEXT_LEVEL", std::to_string(Base::currentLevel + 1)));
    show(nextLevelText, true);
    show(finishMenu, true);
    stat = userstat::WAITTING;
    Base::AddUserSprite(give, true);
    if (UI* ui = UI::Instance()) ui->updateDataCurrency();
  }
  show(finishSpirit, !hell);
  show(finishSpiritText, !hell);
  co_await engine::WaitForSeconds{1.5f};
}

// Describes one skin: the first open, unowned row that still has a way to be earned. The level is
// looked at first, then material, then cash, so a row whose level is already reached falls through
// to the next way.
void mc::nextSkinHint() {
  CSV& skins = Config::skindata();
  const int C = Base::currentLevel;
  UI* ui = UI::Instance();
  for (int row = 1; row <= skins.getCount(); ++row) {
    const int id = skins.getInt(row, "skinid");
    if (id < 0 || id >= Base::kIdCount || skins.getInt(row, "open") != 1 || ownedSkin(id)) continue;
    const int level = skins.getInt(row, "level"), material = skins.getInt(row, "material");
    const double cash = CSV::ParseDecimal(skins.getString(row, "cash")).value_or(0.0);
    const int have = Base::skinMaterial[size_t(id)];
    std::string text;
    float fill = 0.0f;
    if (level > 0 && C < level) {
      // With currentLevel 3 and a skin at level 10, the text says 7 and the bar is filled to 0.3.
      text = localized("LEFTBYLEVEL", std::to_string(level - C));
      fill = float(C) / float(level);
    } else if (material > 0 && have < material) {
      text = localized("LEFTBYMATERIAL", std::to_string(material - have));
      fill = float(have) / float(material);
    } else if (cash > 0.0) {
      std::string c = skins.getString(row, "cash");
      text = localized("LEFTBYCASH", c);
      // Buying has no progress to show, so the bar is full.
      fill = 1.0f;
    } else {
      continue;
    }
    setText(finishSkinText, text);
    // Icons are stored one place above the skin id. If the list is too short, the old picture
    // stays.
    if (engine::GameObject* icon = finishSkinIcon.get())
      if (auto* img = icon->GetComponent<engine::Image>(); img && ui && size_t(id + 1) < ui->icons.size())
        img->sprite = ui->icons[size_t(id + 1)];
    if (engine::GameObject* bar = finishSkinBarProcess.get())
      if (auto* img = bar->GetComponent<engine::Image>()) img->fillAmount = fill;
    show(finishSkinIcon, true);
    show(finishSkinText, true);
    show(finishSkinBar, true);
    return;
  }
}

// ---------------------------------------------------------------- death and revive

void mc::Fail() {
  // Dead or done already: a second contact in the same step changes nothing.
  if (!isActive) return;
  ToDracula();
  const bool hell = Base::GameMode != 0;
  // addHeld stops the count at the end of the int range instead of letting it wrap.
  if (!hell) Prefs::SetInt("FailCount", addHeld(Prefs::GetInt("FailCount"), 1));
  stat = userstat::DEAD;
  UI* ui = UI::Instance();
  if (ui) {
    show(ui->InfoBox, false);
    show(ui->HelInfoBox, false);
  }
  // Closes the guard at the top of Fail and Win until Revive opens it again.
  isActive = false;
  scoreInRow = 0;
  freeze(body(), true);
  show(restartBTN, false);
  show(restartMenu, true);
  restartBTNTime = 1.0f;
  play(death.get());
  mcshark(kDeathShake, kDeathShakeSeconds);
  // Squashes the ball flat for the death; Revive puts the even 1.816 scale back.
  gameObject()->SetLocalScale({2.3f, 1.7f, 2.3f});
  if (Prefs::HasKey("sessionsCount")) sessionsCount = Prefs::GetInt("sessionsCount");
  if (ui && (sessionsCount == 5 || sessionsCount == 25 || sessionsCount == 100 || sessionsCount == 200 ||
             sessionsCount == 500))
    ui->StartRateUs();
  show(bestUI, false);
  int bestSoFar = Prefs::GetInt("bestScore");
  const int n = layerCount();
  if (hell) {
    const int pct = hellPercent(currentPlayformId, n);
    int prev = Base::getHellData(Base::GameMode);
    if (prev < pct) {
      show(newRecord, true);
      Base::setHellData(Base::GameMode, pct);
      setText(newRecord, localized("NEW_RECORD") + "\n" + std::to_string(pct));
      prev = pct;
    }
    setText(nowScore, std::to_string(pct) + "%");
    setText(bestScore, std::to_string(prev) + "%");
    show(restartADBTN, false);
  } else {
    if (bestSoFar < score) {
      show(newRecord, true);
      Prefs::SetInt("bestScore", score);
      setText(newRecord, localized("NEW_RECORD") + "\n" + std::to_string(score));
    }
    setText(nowScore, std::to_string(score));
    setText(bestScore, std::to_string(bestSoFar));
    // Passes the share of the tower as a percentage: layer 5 of 21 gives 25. A tower of one layer
    // passes 0 to avoid dividing by zero.
    if (ui) ui->ShowRevive(n > 1 ? float(currentPlayformId) * 100.0f / float(n - 1) : 0.0f);
  }
  show(reviveBTN, !hell);
  if (auto* a = animator.get()) a->Play("lava");
  if (ui) show(ui->gameScence, true);
  show(restartMenu, true);
  // Banks the stretch that ends here. Revive starts a new one, so dying after 30 seconds and
  // playing 12 more counts as 42.
  _durTime += secondsBetween(startTime, engine::WallClock::NowLocal());
}

void mc::Revive() {
  // Hell stages have no revive, matching Fail, which hides the button there.
  if (Base::GameMode != 0) return;
  Prefs::SetInt("ReviveCount", addHeld(Prefs::GetInt("ReviveCount"), 1));
  if (UI* ui = UI::Instance()) show(ui->InfoBox, true);
  // Slot 6 is the shield that shieldShown looks for. While it is visible, Update holds back the
  // combo trails.
  if (skinEffectList.size() > 6) show(skinEffectList[6], true);
  gameObject()->SetLocalScale({1.816f, 1.816f, 1.816f});
  isActive = true;
  freeze(body(), false);
  show(restartMenu, false);
  // A revive on the first layer stays on it: there is no layer above to go back to.
  currentPlayformId = std::max(0, currentPlayformId - 1);
  gameObject()->Translate({0, 20.0f, 0});
  // Gets the index after the step back above, so tower and ball agree on the next layer.
  if (Base* base = Base::Instance()) base->Revive(currentPlayformId);
  if (auto* a = animator.get()) a->Play("stand");
  // The same 20 units as the ball, which keeps the ball where it was in the view.
  cameraGoUp(20.0f);
  // Starts a fresh stretch, so the time spent on the death menu is not counted.
  startTime = engine::WallClock::NowLocal();
  stat = userstat::PLAYING;
}

// ---------------------------------------------------------------- restart and next stage

void mc::InterstitialClosed(const std::string& advertiser) {
  Debug::Log("Interstitial closed from: " + advertiser + " -> Resume Game ");
}

void mc::Restart() {
  if (restarting_) {
    Debug::Log("[mc] restart already on its way");
    return;
  }
  restarting_ = true;
  MediationAds::ShowInterstitial(&mc::InterstitialClosed);
  Debug::Log("OOOOOOOOOOOT " + engine::SceneManager::activeSceneName());
  const engine::DateTime now = engine::WallClock::NowLocal();
  // Taken before startTime is overwritten, because the check further down still needs the length
  // of this run.
  const double elapsed = secondsBetween(startTime, now);
  startTime = now;
  if (Base::GameMode != 0) {
    stat = userstat::DEAD;
    Base::GameMode = 0;
  } else {
    for (const char* key : {"ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"})
      Prefs::SetInt(key, 0);
    if (Base::currentSpirit > 0) {
      Base::currentSpirit -= var(Config::EnterUseSpirit);
      setPrefs("spirit", Base::currentSpirit);
    }
  }
  // Offers the box after more than 3 whole seconds of play and above the protected levels: with
  // ProtectLevel 5 it first appears at currentLevel 5, shown as level 6. It has to run before
  // restartRoutine clears _durTime.
  if ((long long)std::trunc(elapsed) + (long long)std::trunc(_durTime) > 3 &&
      var(Config::ProtectLevel) < Base::currentLevel + 1)
    if (UI* ui = UI::Instance()) ui->OpenNOADBox(0, nullptr);
  StartCoroutine(restartRoutine());
}

engine::Coroutine mc::restartRoutine() {
  stat = userstat::WAITTING;
  if (Prefs::HasKey("sessionsCount")) sessionsCount = Prefs::GetInt("sessionsCount");
  ++sessionsCount;
  Prefs::SetInt("sessionsCount", sessionsCount);
  // The score is class-wide and would otherwise survive the reload. NextStage does not clear it
  // itself, so outside hell it carries a score on from a won level.
  score = 0;
  _durTime = 0.0;
  co_await engine::WaitForSeconds{0.2f};
  reloadScene();
}

void mc::NextStage() {
  if (Base::GameMode != 0) {
    MediationAds::ShowInterstitial(&mc::InterstitialClosed);
    // Restart sets GameMode back to 0 and reloads, so a finished hell stage leads back to the
    // normal game.
    Restart();
    return;
  }
  MediationAds::ShowInterstitial(&mc::InterstitialClosed);
  reloadScene();
  if (Prefs::GetInt("currentLevel") != 6)
    if (UI* ui = UI::Instance()) ui->OpenNOADBox(0, nullptr);
}
