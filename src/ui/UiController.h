// The screens' controller: main screen, in-game overlay, the second-level boxes, settings,
// the one message box, the ad box, the counters and the level-progress bar.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "ball/PlayScreens.h"
#include "common/Types.h"
#include "diagnostics/Singletons.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/WallClock.h"
#include "ui/ShopPageSwitcher.h"

class EventArgs;
class BallController;
class Celebration;
class TowerController;

class UiController : public engine::ComponentT<UiController>, public SceneSingleton<UiController>, public PlayScreens {
 public:
  // ===== Screens
  engine::ObjectRef mainScreen;                       // the main screen, with the start control
  engine::ObjectRef gameScreen;                       // the in-game overlay; the fail and finish panels live under it
  engine::ObjectRef mainMenu;                         // the main-menu root
  engine::ObjectRef secondLevelBoxes;                 // every direct child is one second-level box
  engine::ObjectRef infoBar;                          // in-game info bar
  engine::ObjectRef hellInfoBar;                      // in-game info bar of hell stages
  engine::ObjectRef hellCurrentText, hellRemainText;  // its two texts
  engine::ObjectRef stageText;                        // stage caption (a Text)
  engine::ObjectRef shopBox;                          // read by the tower's drag

  // ===== Second-level boxes
  engine::ObjectRef skinBox, settingBox, skillInfoBox, skinChanceBox, hellModeBox, hellTickets, shopTitle;
  engine::ObjectRef rankBox;  // the ranking page, with its RankPage
  engine::Weak<ShopPageSwitcher> shopPages;
  engine::ObjectRef giftShop, resourceShop;

  // ===== Message box
  engine::ObjectRef messagePanel, messageText, messageTitle, messageYes, messageNo, messageClose, messageBackground,
      messageIcon;
  int messageKind = 0;  // 0 information, 1 yes/no
  ClickCallback messageCallback;
  std::vector<std::string> icons;  // sprite names a yes/no box can show

  // ===== Ad box
  engine::ObjectRef adBox, adLoadingText, adLoadingImage;
  bool adShowing = false;
  bool adHandedOver = false;
  int adRequestKind = 0;
  std::any adRequestParam;
  int adPayout = 0;
  bool adRewarded = false;
  float interstitialRetryTime = 3.0f;

  // ===== Settings
  engine::ObjectRef soundButton, vibrateButton, soundOffMarker, vibrateOffMarker, shopButton, storeButton;
  engine::ObjectRef musicButton, musicOffMarker;
  static constexpr float kPlayMusicLingers = 3.0f;  // seconds on the main screen before its own tune
  float menuMusicWait = 0.0f;
  engine::ObjectRef motionButton, motionOffMarker;  // the reduced-motion switch; the mark shows it on
  engine::Weak<Celebration> messageCelebration;     // a skin offered in the message box
  engine::Weak<Celebration> toastCelebration;       // a bought pack

  // ===== Counters
  engine::ObjectRef staminaCount, staminaRefillText, reviveMoneyText, revivePriceText;
  int revivePrice = 0;
  // The level and the coins on the main screen, the wallet in the shop's header, and the revive
  // button's line for a price the revive money does not reach.
  engine::ObjectRef mainLevelText, coinCount, shopCoinCount, shopCrownCount, reviveShortText;

  // ===== Skin display
  engine::ObjectRef skinTip, skinIcon, skinText;
  float skinTipTime = 0.0f;

  // ===== Toast: a short line that goes by itself ("toast", its text "toastText")
  engine::ObjectRef toast, toastText;
  float toastTime = 0.0f;
  engine::ObjectRef skinShowText, skinShowRateText, skinShowBar, skinShowBarFill, skinsComingSoon, skinShowBox;
  std::vector<engine::ObjectRef> skinPictures;           // the large picture of each skin, by id
  std::vector<engine::ObjectRef> shownWhilePresenting;   // shown while a skin is presented
  std::vector<engine::ObjectRef> hiddenWhilePresenting;  // hidden meanwhile

  // ===== Progress bar
  engine::Color colorStart{1.0f, 0.75f, 0.2f, 1.0f};
  engine::Color colorEnd{0.3f, 0.9f, 0.45f, 1.0f};

  // ===== The scene's play, wired by the scene builder (else found in the scene)
  engine::Weak<BallController> ball;
  engine::Weak<TowerController> tower;

  // ===== Links
  std::vector<std::string> packBackgrounds;  // gift-item backgrounds
  engine::ObjectRef vipButton, clickSound, refusalSound;

  // ----- lifecycle
  // Ad box parts, the ad events, the canvas fit.
  void Awake() override;
  // The stored switches, the first ad requests, the hell box after a hell game.
  void Start() override;
  // Progress bar, interstitial pre-load, item tip, restart-button delay; timed as "UI".
  void Update() override;
  // Subscribes the ad events again after a disable.
  void OnEnable() override;
  void OnDisable() override;
  // The ad manager outlives the scene: it must not keep handlers into a destroyed controller.
  void OnDestroy() override;

  // ----- screens and boxes
  // Starts a game from the main screen: the in-game overlay, then the level.
  void GamePlay();
  void Play();
  void showMainMenu();
  void OpenSecondBox();
  void CloseSecondBox();
  void CloseSecondBoxChildren();
  void OpenShop(int type);
  void CloseShop(int type);
  void OpenResourceBox(int type);
  void CloseResourceBox();
  void OpenSkinBox();
  void CloseSkinBox();
  void OpenSettings();
  void CloseSettings();
  void SettingsClicked();
  void SoundsClicked();
  void MusicClicked();
  // The menu's track on the main screen, the play track in a game; and the music switch as stored.
  void pickMusic(bool readSwitch);
  void VibrateClicked();
  // Reduced motion: no camera shakes, no screen flashes; off until the player turns it on.
  void ReducedMotionClicked();
  void ShopClicked();
  // The ranking page in place of the platform's leaderboard: the ten best runs.
  void ShowLeaderboard();
  void CloseLeaderboard();
  void showSkillInfoBox();
  void closeSkillInfoBox();
  void showHellModeBox();
  void closeHellModeBox();
  // The skin trial offer; while it stands the ball turns into the bat whatever it wears.
  void showSkinChance();
  void closeSkinChance();
  // Presents a locked skin: its picture, how it is unlocked and how far the player is (no bar
  // when both are 0, as for a skin sold for money). The ball waits meanwhile.
  void showSkin(int skinId, int now, int need, const std::string& text);
  void closeSkinShow();
  void ShowAdBox();
  void HideAdBox();
  // Shows the stage caption with a text.
  void ShowStageText(const std::string& text);
  // Shows a line for a few seconds without asking for a tap (the message box holds one message).
  void ShowToast(const std::string& text, float seconds = 2.5f);

  // ----- message box (one at a time; a request while it is up is dropped)
  void MessageBox(const std::string& text, const std::string& title, ClickCallback callback);
  // True when the question is now up (false when another box holds the one message box).
  bool MessageBoxYesNo(const std::string& text, const std::string& title, ClickCallback yesCallback,
                       ClickCallback noCallback, int iconIndex);
  // closedBy 1 comes from the background and close control: a question ignores it.
  void CloseMessageBox(int closedBy);

  // ----- counters and helpers
  void updateCounters();
  void updateStaminaCounter();
  void updateReviveMoneyCounter();
  // The level, the coins and the crowns wherever they are shown.
  void updateWallet();
  // Marks the revive button while its price is more than the revive money.
  void updateReviveShortage();
  // The sound of a tap that is refused (a price the player cannot pay).
  void PlayRefusal();
  // "yyyy-MM-dd   HH:mm:ss"; none for text of any other shape.
  static std::optional<engine::DateTime> ToDateTime(const std::string& value);
  static std::string toString(const engine::DateTime& time);

  // ----- ad box and revive offer
  void RequestAd(int type, std::any param);
  void CloseAdRequest();
  void ShowRevive(float progress);
  void ShowReviveGuide(float progress);
  void Revive(bool instance);
  void OnRewardedVideoDone(bool completed, const std::string& advertiser);
  void WatchVideoForTickets();
  void tryRequestRewardedVideoAd();
  void tryRequestInterstitialAd();

  // The ad events; each ignores its sender and arguments.
  void onHandleBannerAdLoaded(void* sender, const EventArgs& args);
  void onHandleBannerAdFailed(void* sender, const EventArgs& args);
  void onHandleBannerAdClosed(void* sender, const EventArgs& args);
  void onHandleInterstitialAdLoaded(void* sender, const EventArgs& args);
  void onHandleInterstitialAdFailed(void* sender, const EventArgs& args);
  void onHandleInterstitialAdOpened(void* sender, const EventArgs& args);
  void onHandleInterstitialAdClosed(void* sender, const EventArgs& args);
  void onHandleRewardBasedVideoAdLoaded(void* sender, const EventArgs& args);
  void onHandleRewardBasedVideoAdFailed(void* sender, const EventArgs& args);
  void onHandleRewardBasedVideoAdOpened(void* sender, const EventArgs& args);
  void onHandleRewardBasedVideoAdClosed(void* sender, const EventArgs& args);
  void onHandleRewardBasedVideoAdRewarded(void* sender, const EventArgs& args);

  // ----- what play tells and asks (PlayScreens)
  void Won() override { Show(infoBar, false); }
  void Died() override {
    Show(infoBar, false);
    Show(hellInfoBar, false);
  }
  void Revived() override { Show(infoBar, true); }
  void ShowGameScreen() override { Show(gameScreen, true); }
  void LayerPassed() override { Play(); }
  void ShowHellProgress(int passed, int remaining) override;
  void UpdateCounters() override { updateCounters(); }
  void OfferRevive(float progress) override { ShowRevive(progress); }
  void ShowSkinTip(const std::string& text, int icon) override;
  void OpenShop() override { ShopClicked(); }
  void RequestInterstitial() override { RequestAd(0, nullptr); }
  bool AskYesNo(const std::string& text, ClickCallback yes, ClickCallback no, int icon) override {
    return MessageBoxYesNo(text, "", std::move(yes), std::move(no), icon);
  }
  void CloseMessageBox() override { CloseMessageBox(0); }
  bool MessageBoxShown() const override { return Shown(messagePanel); }
  bool HellBoxShown() const override { return Shown(hellModeBox); }
  const std::vector<std::string>& Icons() const override { return icons; }

  // ----- safe to call at any time; they do nothing
  void hideBanner() {}
  void StartRateUs() {}

  static bool Shown(const engine::ObjectRef& r) { return r && r->activeInHierarchy(); }
  // Shows or hides an object that may be missing.
  static void Show(const engine::ObjectRef& r, bool on);
  // Sets the text of a label that may be missing.
  static void SetText(const engine::ObjectRef& r, const std::string& text);

 private:
  void subscribeAds();
  void unsubscribeAds();
  void playClick();
  void applyCanvasFit();
  bool subscribed_ = false;
};

// A button component: its click shows the object it sits on.
class ShowOnClick : public engine::ComponentT<ShowOnClick> {
 public:
  void OnClick();
};
