// The UI controller in the real game scene: stored switches, the one message box, the stored
// date format, the per-frame steps and the ad-event subscription.
#include <cmath>

#include "app/Options.h"
#include "ball/BallController.h"
#include "config/Config.h"
#include "platform/Effects.h"
#include "platform/Resources.h"
#include "platform/Widgets.h"
#include "platform/services/AdServices.h"
#include "profile/RunState.h"
#include "scene/GameScene.h"
#include "services/AdManager.h"
#include "services/DeviceUtil.h"
#include "services/ServiceState.h"
#include "support/GameSceneFixture.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
// Counts vibration requests instead of reaching a device.
struct CountingUtil : DeviceUtil {
  // Static, as the fixture hands the object itself over to ServiceState and the tests read the
  // list from outside. It outlives a test, so Prepare has to clear it.
  static inline std::vector<std::array<int, 3>> calls;
  bool StartVibration(int ms, int delay, int repeat) override {
    calls.push_back({ms, delay, repeat});
    return true;
  }
};

class UiControllerTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    // The ad services are shut down before and after a test, so that no ad state passes from one
    // to the next.
    services::AdServices::Shutdown();
    AudioListener::Current().volume = 0.5f;  // neither value the switches set
    ServiceState::Current().deviceUtil = std::make_unique<CountingUtil>();
    // Set along with the pointer, so that the counting util is taken as the one already made.
    ServiceState::Current().deviceUtilMade = true;
    CountingUtil::calls.clear();
  }
  void Finish() override {
    services::AdServices::Shutdown();
    GameSceneFixture::Finish();
  }
  // Loads the scene anew at each call, so a controller pointer from an earlier load has to be
  // replaced by the one returned here.
  UiController* load() {
    EXPECT_TRUE(LoadGameScene());
    UiController* ui = UiController::Instance();
    EXPECT_NE(ui, nullptr);
    return ui;
  }
  static std::string text(const ObjectRef& r) { return r->GetComponent<Text>()->text; }
};
}  // namespace

TEST_F(UiControllerTest, StoredSwitchesDecideVolumeVibrationAndMarkers) {
  struct Case {
    const char* name;
    // Empty means the key was never written, which is not the same as 0: a missing switch counts
    // as on, and of the stored values only 1 does, so 5 and 7 read as off.
    std::optional<int> sounds, vibrate;
    float volume;
    int vibrateOn;
    bool soundOff, vibrateOff;
  } cases[] = {
      {"first launch", {}, {}, 1.0f, 1, false, false},
      {"both on", 1, 1, 1.0f, 1, false, false},
      {"both off", 0, 0, 0.0f, 0, true, true},
      {"sound stored as 5", 5, {}, 0.0f, 1, true, false},
      {"vibration stored as 7", 1, 7, 1.0f, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Wipes what the previous case and its settings box stored; otherwise an empty optional would
    // find the old key still there. The first-play key has to be written after the wipe.
    Prefs::DeleteAll();
    Prefs::SetInt("isFirstPlay", 0);
    if (c.sounds) Prefs::SetInt("soundsOn", *c.sounds);
    if (c.vibrate) Prefs::SetInt("vibrateOn", *c.vibrate);
    UiController* ui = load();
    EXPECT_EQ(AudioListener::Current().volume, c.volume);
    EXPECT_EQ(Profile::Current().vibrateOn, c.vibrateOn);
    EXPECT_FALSE(ui->soundOffMarker->activeSelf()) << "markers wait for the box";

    ui->OpenSettings();
    EXPECT_TRUE(UiController::Shown(ui->settingBox));
    EXPECT_EQ(ui->soundOffMarker->activeSelf(), c.soundOff);
    EXPECT_EQ(ui->vibrateOffMarker->activeSelf(), c.vibrateOff);
    // Whatever was stored, the box leaves a clean 1 or 0.
    EXPECT_EQ(Prefs::GetInt("soundsOn", -1), c.soundOff ? 0 : 1);
    // The default of -1 tells a missing key from a stored 0, so this also proves that a value has
    // been written.
    EXPECT_EQ(Prefs::GetInt("vibrateOn", -1), c.vibrateOff ? 0 : 1);
    EXPECT_EQ(AudioListener::Current().volume, c.soundOff ? 0.0f : 1.0f);
    ui->CloseSettings();
    EXPECT_FALSE(UiController::Shown(ui->settingBox));
  }
}

TEST_F(UiControllerTest, SwitchesFlipStoreAndVibrateOnlyWhenTurnedOn) {
  UiController* ui = load();
  ui->SoundsClicked();
  EXPECT_EQ(Prefs::GetInt("soundsOn", -1), 0);
  EXPECT_EQ(AudioListener::Current().volume, 0.0f);
  EXPECT_TRUE(ui->soundOffMarker->activeSelf());
  ui->SoundsClicked();
  EXPECT_EQ(Prefs::GetInt("soundsOn", -1), 1);
  EXPECT_EQ(AudioListener::Current().volume, 1.0f);
  EXPECT_FALSE(ui->soundOffMarker->activeSelf());

  ui->VibrateClicked();  // absent counts as on: this turns it off
  EXPECT_EQ(Prefs::GetInt("vibrateOn", -1), 0);
  EXPECT_EQ(Profile::Current().vibrateOn, 0);
  EXPECT_TRUE(ui->vibrateOffMarker->activeSelf());
  EXPECT_TRUE(CountingUtil::calls.empty()) << "turning vibration off does not vibrate";
  ui->VibrateClicked();
  EXPECT_EQ(Prefs::GetInt("vibrateOn", -1), 1);
  EXPECT_EQ(Profile::Current().vibrateOn, 1);
  EXPECT_FALSE(ui->vibrateOffMarker->activeSelf());
  ASSERT_EQ(CountingUtil::calls.size(), 1u);
  EXPECT_EQ(CountingUtil::calls[0], (std::array<int, 3>{20, 0, -1}));
}

// Until its own key exists, music follows the sound; once it does, that key alone decides, and 1
// is the only value that means on.
TEST_F(UiControllerTest, TheMusicSwitchFollowsTheSoundUntilItIsSetItself) {
  struct Case {
    const char* name;
    std::optional<int> sounds, music;
    bool on;
  } cases[] = {
      {"first launch", {}, {}, true}, {"sound off, music never set", 0, {}, false}, {"sound off, music on", 0, 1, true},
      {"music off", 1, 0, false},     {"music stored as 5", {}, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prefs::DeleteAll();
    Prefs::SetInt("isFirstPlay", 0);
    if (c.sounds) Prefs::SetInt("soundsOn", *c.sounds);
    if (c.music) Prefs::SetInt("musicOn", *c.music);
    // Preset to the opposite of what is expected, so the check passes only if the load sets it.
    MusicRequest::Current().on = !c.on;
    UiController* ui = load();
    EXPECT_EQ(MusicRequest::Current().on, c.on);
    EXPECT_FALSE(ui->musicOffMarker->activeSelf()) << "markers wait for the box";
    ui->OpenSettings();
    EXPECT_EQ(ui->musicOffMarker->activeSelf(), !c.on);
    EXPECT_EQ(Prefs::GetInt("musicOn", -1), c.on ? 1 : 0) << "the box leaves the key set";
    // The box has stored the derived value by now, so the tie to the sound is cut. In the second
    // case this tap turns the sound on and the music stays off.
    ui->SoundsClicked();
    EXPECT_EQ(MusicRequest::Current().on, c.on) << "the sound switch leaves a stored music switch alone";
  }
  UiController* ui = load();
  // The last case stored 5, which the box turned into 0, so the first tap switches the music on.
  ui->MusicClicked();
  EXPECT_EQ(Prefs::GetInt("musicOn", -1), 1);
  EXPECT_TRUE(MusicRequest::Current().on);
  EXPECT_FALSE(ui->musicOffMarker->activeSelf());
  ui->MusicClicked();
  EXPECT_EQ(Prefs::GetInt("musicOn", -1), 0);
  EXPECT_FALSE(MusicRequest::Current().on);
  EXPECT_TRUE(ui->musicOffMarker->activeSelf());

  EXPECT_EQ(MusicRequest::Current().track, "menu");
  TowerController::Instance()->StartGame();
  Frames(2);
  EXPECT_EQ(MusicRequest::Current().track, "play");
  // Back on the main screen, the play track goes on a while in case the next level starts soon.
  RunState::Current().playState = PlayState::Waiting;
  // At 60 frames a second this stops ten frames short of the lingering time; the 20 frames that
  // follow end ten past it.
  Frames(int(UiController::kPlayMusicLingers * 60) - 10);
  EXPECT_EQ(MusicRequest::Current().track, "play");
  Frames(20);
  EXPECT_EQ(MusicRequest::Current().track, "menu");
}

TEST_F(UiControllerTest, OneMessageAtATimeAndItsCallbackRunsOnce) {
  UiController* ui = load();
  int first = 0, second = 0;
  ui->MessageBox("first", "", [&] { ++first; });
  // Comes while the first message is up, so it is dropped, not queued: its text is not shown and
  // its callback is not kept.
  ui->MessageBox("second", "Title", [&] { ++second; });
  EXPECT_EQ(text(ui->messageText), "first");
  EXPECT_FALSE(ui->messageTitle->activeSelf()) << "an empty title stays hidden";
  EXPECT_TRUE(ui->messageClose->activeSelf());
  EXPECT_FALSE(ui->messageYes->activeSelf());

  ui->CloseMessageBox(1);  // the background and close control answer an information box
  EXPECT_FALSE(UiController::Shown(ui->messagePanel));
  EXPECT_EQ(first, 1);
  ui->CloseMessageBox(0);
  EXPECT_EQ(first, 1) << "run once, then cleared";
  EXPECT_EQ(second, 0) << "the dropped request's callback never runs";

  // A box opened from inside a callback keeps its own callback.
  int chained = 0;
  // The outer callback runs during the close. For the inner box to open and keep its callback, the
  // panel has to be free and the outer callback taken out before it is called.
  ui->MessageBox("outer", "", [&] { ui->MessageBox("inner", "", [&] { ++chained; }); });
  ui->CloseMessageBox(0);
  EXPECT_TRUE(UiController::Shown(ui->messagePanel));
  EXPECT_EQ(text(ui->messageText), "inner");
  ui->CloseMessageBox(0);
  EXPECT_EQ(chained, 1);
}

TEST_F(UiControllerTest, QuestionsShowTheirIconAndNeedAnAnswer) {
  UiController* ui = load();
  ASSERT_GE(ui->icons.size(), 4u);
  const int n = int(ui->icons.size());
  struct Case {
    // A negative index hides the icon, and one past the end falls back to icon 0: with n icons, n
    // and n + 5 both show the first. The size check above keeps 3 and n - 1 valid.
    int iconIndex;
    bool shown;
    int expected;
  } cases[] = {{-1, false, 0}, {0, true, 0}, {3, true, 3}, {n - 1, true, n - 1}, {n, true, 0}, {n + 5, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iconIndex);
    ui->MessageBoxYesNo("sure?", "", nullptr, nullptr, c.iconIndex);
    EXPECT_EQ(ui->messageKind, 1);
    EXPECT_EQ(ui->messageIcon->activeSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(ui->messageIcon->GetComponent<Image>()->sprite, ui->icons[size_t(c.expected)]);
    }
    EXPECT_FALSE(ui->messageClose->activeSelf());
    EXPECT_FALSE(ui->messageBackground->activeSelf());
    // Closed with 0, because a question ignores the 1 sent by the background and the close
    // control, as shown below.
    ui->CloseMessageBox(0);
  }

  int yes = 0, no = 0;
  ui->MessageBoxYesNo(
      "wear it?", "",
      [&] {
        ++yes;
        ui->CloseMessageBox(0);
      },
      [&] {
        ++no;
        ui->CloseMessageBox(0);
      },
      1);
  EXPECT_EQ(text(ObjectRef(ui->messageYes->GetChild(0))), "Yes");
  EXPECT_EQ(text(ObjectRef(ui->messageNo->GetChild(0))), "No");
  ui->CloseMessageBox(1);
  EXPECT_TRUE(UiController::Shown(ui->messagePanel)) << "a question cannot be dismissed";
  ui->messageYes->GetComponent<Button>()->Click();
  EXPECT_FALSE(UiController::Shown(ui->messagePanel));
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);

  // The next question replaces the listeners: the old yes does not run again.
  ui->MessageBoxYesNo(
      "again?", "", nullptr,
      [&] {
        ++no;
        ui->CloseMessageBox(0);
      },
      -1);
  // No yes callback was given, so the button neither counts nor closes: closing a question is the
  // callback's own job, as in the lambdas above.
  ui->messageYes->GetComponent<Button>()->Click();
  EXPECT_EQ(yes, 1);
  EXPECT_TRUE(UiController::Shown(ui->messagePanel)) << "a yes without a callback leaves the question up";
  ui->messageNo->GetComponent<Button>()->Click();
  EXPECT_EQ(no, 1);
  EXPECT_FALSE(UiController::Shown(ui->messagePanel));
}

TEST(UiDates, StoredDatesReadBackAndAnythingElseIsRefused) {
  DateTime t{2026, 3, 7, 9, 5, 4};
  // One-digit parts are padded to two, and three spaces part the date from the time.
  const std::string s = UiController::toString(t);
  EXPECT_EQ(s, "2026-03-07   09:05:04");
  auto back = UiController::ToDateTime(s);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->year, 2026);
  EXPECT_EQ(back->month, 3);
  EXPECT_EQ(back->day, 7);
  EXPECT_EQ(back->hour, 9);
  EXPECT_EQ(back->minute, 5);
  EXPECT_EQ(back->second, 4);
  // Among the refused are a single space, unpadded numbers, missing seconds, month 13, a character
  // too many and the bare pattern. "null" matters because the stamina refill stores it when there
  // is no stamp to count from.
  for (const char* bad : {"", "null", "2026-03-07 09:05:04", "2026-3-7   9:5:4", "2026-03-07   09:05",
                          "2026-13-07   09:05:04", "2026-03-07   09:05:04x", "yyyy-MM-dd   HH:mm:ss"})
    EXPECT_FALSE(UiController::ToDateTime(bad).has_value()) << bad;
}

TEST_F(UiControllerTest, ProgressBarRestartDelayAndItemTipFollowTheFrames) {
  UiController* ui = load();
  BallController* ball = BallController::Instance();
  TowerController* base = TowerController::Instance();
  ASSERT_TRUE(ball && base && ball->progression);
  Image* bar = ball->progression->GetComponent<Image>();

  // The menu's tower is one layer: the bar stays empty instead of dividing by zero.
  ASSERT_EQ(base->layers.size(), 1u);
  // With one layer the divisor, layers - 1, is 0: 3 / 0 must not reach the bar, which stays at 0.
  ball->nextLayerIndex = 3;
  Frames(1);
  EXPECT_EQ(bar->fillAmount, 0.0f);

  // Copies of the one layer, as the count is all the bar needs: with 5 layers, index 2 is 2 / 4 =
  // 0.5. The index 9 below runs past the end, at 9 / 4, and the colour is held at colorEnd.
  base->layers.resize(5, base->layers[0]);
  ball->nextLayerIndex = 2;
  Frames(1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.5f);
  EXPECT_NEAR(bar->color.g, (ui->colorStart.g + ui->colorEnd.g) / 2, 1e-5f);
  ball->nextLayerIndex = 9;
  Frames(1);
  EXPECT_FLOAT_EQ(bar->color.r, ui->colorEnd.r) << "the colour stops at the end";
  base->layers.resize(1);

  ui->gameScreen->SetActive(true);
  ball->restartMenu->SetActive(true);
  ball->restartButton->SetActive(false);
  ball->restartButtonDelay = 1.0f;
  Frames(30);
  EXPECT_FALSE(ball->restartButton->activeSelf());
  // At 60 frames a second the first 30 are half the delay and 61 are just over it; the odd frame
  // keeps rounding from deciding the result. The tip's 0.5 seconds is tested the same way, at 20
  // and 32 frames.
  Frames(31);
  EXPECT_TRUE(ball->restartButton->activeSelf());

  ui->skinTip->SetActive(true);
  ui->skinTipTime = 0.5f;
  Frames(20);
  EXPECT_TRUE(ui->skinTip->activeSelf());
  Frames(12);
  EXPECT_FALSE(ui->skinTip->activeSelf());
}

TEST_F(UiControllerTest, AHellGameReopensTheHellBoxOnce) {
  Prefs::SetInt("currentLevel", 14);  // hell mode is open
  Prefs::SetInt("crazyStat", 1);
  // The load opens the box and clears the stored flag at once, so the second load below, with a
  // new controller, leaves it shut.
  UiController* ui = load();
  EXPECT_TRUE(UiController::Shown(ui->hellModeBox));
  EXPECT_EQ(Prefs::GetInt("crazyStat", -1), 0);
  EXPECT_EQ(Profile::Current().reopenHellBox, 0);
  ui = load();
  EXPECT_FALSE(UiController::Shown(ui->hellModeBox));
}

TEST_F(UiControllerTest, SecondLevelBoxesReturnToTheMainScreenOnlyFromTheMenu) {
  UiController* ui = load();
  ui->OpenShop(0);
  EXPECT_TRUE(UiController::Shown(ui->shopBox));
  EXPECT_FALSE(UiController::Shown(ui->mainScreen));
  EXPECT_EQ(text(ui->shopTitle), "SHOP");
  ui->OpenSkinBox();
  EXPECT_FALSE(UiController::Shown(ui->shopBox)) << "one box at a time";
  EXPECT_TRUE(UiController::Shown(ui->skinBox));
  ui->CloseSkinBox();
  EXPECT_TRUE(UiController::Shown(ui->mainScreen));
  for (GameObject* child : ui->secondLevelBoxes->children()) EXPECT_FALSE(child->activeSelf()) << child->name;

  // Closing the shop depends on the play state: in Waiting the main screen returns, in Dead it
  // must not. The run state is shared, so it is put back at the end.
  RunState::Current().playState = PlayState::Dead;
  ui->OpenShop(0);
  ui->CloseShop(0);
  EXPECT_FALSE(UiController::Shown(ui->mainScreen)) << "a shop opened from the death menu does not bring the menu back";
  RunState::Current().playState = PlayState::Waiting;
}

TEST_F(UiControllerTest, AdEventsAreSubscribedWhileTheControllerIsEnabled) {
  UiController* ui = load();
  AdManager* ads = AdManager::Instance();
  ASSERT_NE(ads, nullptr);
  AdManager::AdEvent* events[] = {
      &ads->OnBannerAdLoaded,           &ads->OnBannerAdFailed,           &ads->OnBannerAdClosed,
      &ads->OnInterstitialAdLoaded,     &ads->OnInterstitialAdFailed,     &ads->OnInterstitialAdOpened,
      &ads->OnInterstitialAdClosed,     &ads->OnRewardBasedVideoAdLoaded, &ads->OnRewardBasedVideoAdFailed,
      &ads->OnRewardBasedVideoAdOpened, &ads->OnRewardBasedVideoAdClosed, &ads->OnRewardBasedVideoAdRewarded};
  std::vector<size_t> before;
  // Other listeners may be attached as well, so the checks compare with these counts and not with
  // 0: disabling the controller has to take away exactly one from each event.
  for (auto* e : events) before.push_back(e->count());
  for (size_t i = 0; i < std::size(events); ++i) EXPECT_GE(before[i], 1u) << i;
  EXPECT_EQ(ads->OnBannerAdOpened.count(), 0u) << "the banner's opened event is not one of ours";

  ui->SetEnabled(false);
  for (size_t i = 0; i < std::size(events); ++i) EXPECT_EQ(events[i]->count(), before[i] - 1) << i;

  // An interstitial that opens puts the ball aside and hides the box; closing it brings the state back.
  ui->SetEnabled(true);
  // Playing and not Waiting, so that the return from UnderAd proves the earlier state was kept
  // rather than a default set.
  RunState::Current().playState = PlayState::Playing;
  ui->adBox->SetActive(true);
  ads->OnInterstitialAdOpened.Invoke(nullptr, {});
  EXPECT_EQ(RunState::Current().playState, PlayState::UnderAd);
  EXPECT_FALSE(UiController::Shown(ui->adBox));
  ads->OnInterstitialAdClosed.Invoke(nullptr, {});
  EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
  RunState::Current().playState = PlayState::Waiting;
}

TEST_F(UiControllerTest, TheAdBoxPaysOnceByKindAndNothingWithoutAnAd) {
  UiController* ui = load();
  AdManager* ads = AdManager::Instance();
  ASSERT_NE(ads, nullptr);
  // Read from the tuning table, so a new amount there does not break the test.
  const int adStamina = Config::variables().getInt(Config::AdForStamina, "NULL");
  const int adRevive = Config::variables().getInt(Config::AdForRevive, "NULL");
  struct Case {
    // Kind 1 pays stamina, 2 pays revives and counts one use, 4 pays three revives and 5 three
    // tickets; 0, 3 and 9 pay nothing but still close the box.
    int kind, stamina, revive, tickets, adReviveUses;
  } cases[] = {{0, 0, 0, 0, 0}, {1, adStamina, 0, 0, 0}, {2, 0, adRevive, 0, 1}, {3, 0, 0, 0, 0},
               {4, 0, 3, 0, 0}, {5, 0, 0, 3, 0},         {9, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // The profile carries on from case to case, so gains are measured as differences.
    const int stamina = Profile::Current().stamina, revive = Profile::Current().reviveMoney,
              tickets = Profile::Current().hellTickets;
    const int uses = Prefs::GetInt("ADReviveUseCount");
    // As a watched video does it: opened, rewarded, then closed.
    ui->adPayout = c.kind;
    ui->adBox->SetActive(true);
    ads->OnRewardBasedVideoAdOpened.Invoke(nullptr, {});
    EXPECT_EQ(RunState::Current().playState, PlayState::UnderAd);
    ads->OnRewardBasedVideoAdRewarded.Invoke(nullptr, {});
    ads->OnRewardBasedVideoAdClosed.Invoke(nullptr, {});
    EXPECT_EQ(RunState::Current().playState, PlayState::Waiting);
    EXPECT_FALSE(UiController::Shown(ui->adBox));
    // Back to 0 once paid, so that another reward event has no kind to pay for.
    EXPECT_EQ(ui->adPayout, 0);
    EXPECT_EQ(Profile::Current().stamina - stamina, c.stamina);
    EXPECT_EQ(Profile::Current().reviveMoney - revive, c.revive);
    EXPECT_EQ(Profile::Current().hellTickets - tickets, c.tickets);
    EXPECT_EQ(Prefs::GetInt("ADReviveUseCount") - uses, c.adReviveUses);
  }

  // Closed before the reward: nothing is paid.
  const int stamina = Profile::Current().stamina;
  ui->adPayout = 1;
  ads->OnRewardBasedVideoAdOpened.Invoke(nullptr, {});
  ads->OnRewardBasedVideoAdClosed.Invoke(nullptr, {});
  EXPECT_EQ(Profile::Current().stamina, stamina);

  // No-ads owners see no interstitial; without a ready video the box closes at once, unpaid.
  Profile::Current().noAds = true;
  ui->adBox->SetActive(true);
  ui->RequestAd(AdRequest::Interstitial, {});
  EXPECT_FALSE(UiController::Shown(ui->adBox));
  Profile::Current().noAds = false;
  // Whether a video is ready is up to the ad manager, so this part runs only when none is; the box
  // then closes without payment.
  if (!ads->IsRewardedVideoReady()) {
    ui->RequestAd(AdRequest::Stamina, {});
    EXPECT_FALSE(UiController::Shown(ui->adBox));
    EXPECT_EQ(Profile::Current().stamina, stamina);
  }
}
