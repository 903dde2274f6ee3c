// The screens' controller: main screen, in-game overlay, the second-level boxes, settings,
// the one message box, the ad box, the counters and the level-progress bar.
#pragma once
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "common/Singletons.h"
#include "common/Types.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/WallClock.h"
#include "ui/ShopShowControll.h"

class EventArgs;

class UI : public engine::ComponentT<UI>, public SingletonManager<UI> {
 public:
  // ===== Screens
  engine::ObjectRef mainScence;                       // the main screen, with the start control
  engine::ObjectRef gameScence;                       // the in-game overlay; the fail and finish panels live under it
  engine::ObjectRef MM;                               // the main-menu root
  engine::ObjectRef secondFuncBox;                    // every direct child is one second-level box
  engine::ObjectRef InfoBox;                          // in-game info bar
  engine::ObjectRef HelInfoBox;                       // in-game info bar of hell stages
  engine::ObjectRef HELLCURRENTTEXT, HELLREMAINTEXT;  // its two texts
  engine::ObjectRef stageText;                        // stage caption (a Text)
  engine::ObjectRef ShopBox;                          // read by the tower's drag

  // ===== Second-level boxes
  engine::ObjectRef skinBox, settingBox, skillInfoBox, skinChanceBox, hellModeBox, hellTickets, shopTitle;
  engine::Weak<ShopShowControll> shopShowControll;
  engine::ObjectRef _giftShop, _ResouceShop;

  // ===== Message box
  engine::ObjectRef messagebox, messageText, messageTitle, messageYes, messageNo, messageClose, messageBG, messageICON;
  int messageboxType = 0;  // 0 information, 1 yes/no
  ClickCallback _callback;
  std::vector<std::string> icons;  // sprite names a yes/no box can show

  // ===== Ad box
  engine::ObjectRef ADBox, _textLoadingAds, _imageLoadingAds;
  bool _showAds = false;
  bool _loadedAds = false;
  int ADTYPE = 0;
  std::any ADPARAM;
  int ADRESULT = 0;
  bool ADREWARDED = false;
  float adRegTime = 3.0f;

  // ===== Settings
  engine::ObjectRef soundButton, vibrateButton, soundoff, vibrateoff, shopButton, storeButton;
  bool isVibrate = true;

  // ===== Counters
  engine::ObjectRef spiritCount, spiritRemainTime, ReviveCount, reviveCountText;
  int _reviveMoneyCount = 0;

  // ===== Skin display
  engine::ObjectRef skinTip, skinIcon, skinText;
  float skinTipTime = 0.0f;
  engine::ObjectRef SKINSSHOWTEXT, SKINSSHOWTRATEEXT, SKINSSHOWTBAR, SKINSSHOWTBARIMG, skinsComingSoon, skinShowBox;
  std::vector<engine::ObjectRef> SKINSLIST;     // the large picture of each skin, by id
  std::vector<engine::ObjectRef> SKINSHOWLIST;  // shown while a skin is presented
  std::vector<engine::ObjectRef> SKINHIDELIST;  // hidden meanwhile

  // ===== Progress bar
  engine::Color colorStart{1.0f, 0.75f, 0.2f, 1.0f};
  engine::Color colorEnd{0.3f, 0.9f, 0.45f, 1.0f};

  // ===== Links
  std::vector<std::string> UIIMGS;  // gift-item backgrounds
  engine::ObjectRef _VIP_Button, click;

  // Declared for the scene, unused by code.
  int rewardount = 1;
  int rewardBoxStat = -1;
  static inline bool _bannerAdsLoaded = false;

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
  void CloseSecondBoxChild();
  void OpenGiftBox(int type);
  void CloseGiftBox(int type);
  void OpenResourceBox(int type);
  void CloseRsourceBox();
  void OpenSkinBox();
  void CloseSkinBox();
  void UpdateSkinBox();
  void OpenNewSettingBox();
  void CloseNewSettingBox();
  void SettingsClicked();
  void SoundsClicked();
  void VibrateClicked();
  void ShopClicked();
  void ShowGC();
  void showSkillInfoBox();
  void closeSkillInfoBox();
  void showHellModeBox();
  void closeHellModeBox();
  // The skin trial offer; while it stands the ball turns into the bat whatever it wears.
  void showSkinChance();
  void closeSkinChance();
  // Presents a locked skin: its picture, how it is unlocked and how far the player is (no bar
  // when both are 0, as for a skin sold for money). The ball waits meanwhile.
  void showSkin(int skinid, int now, int need, const std::string& text);
  void closeSkinShow();
  void OpenADBox();
  void CloseADBox();
  // Shows the stage caption with a text.
  void ShowStageText(const std::string& text);

  // ----- message box (one at a time; a request while it is up is dropped)
  void MessageBox(const std::string& text, const std::string& title, ClickCallback callback);
  // True when the question is now up (false when another box holds the one message box).
  bool MessageBoxYes_No(const std::string& text, const std::string& title, ClickCallback yesCallback,
                        ClickCallback noCallback, int iconid);
  // ctype 1 comes from the background and close control: a question ignores it.
  void CloseMessageBox(int ctype);

  // ----- counters and helpers
  void updateDataCurrency();
  void updateDataSpirit();
  void updateRivive();
  // "yyyy-MM-dd   HH:mm:ss"; none for text of any other shape.
  static std::optional<engine::DateTime> toDataTime(const std::string& value);
  static std::string toString(const engine::DateTime& time);
  // Counts a video towards a pack paid with several (initGiftItem1's counter); no code calls it.
  static void ADSLimitAdd(int& reverse_point);

  // ----- ad box and revive offer
  void OpenNOADBox(int type, std::any param);
  void CloseNOADBox();
  void ShowRevive(float fPerCompelete);
  void ShowReviveGuild(float fPerCompelete);
  void Revive(bool instance);
  void CompleteMethod(bool completed, const std::string& advertiser);
  void seeADGetTickets();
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

  // ----- safe to call at any time; they do nothing
  void showBanner() {}
  void hideBanner() {}
  void showNoads() {}
  void closeNoads() {}
  void StartRateUs() {}
  void ShowRateUs() {}
  void updateDataCoin() {}
  void updateDataCrown() {}
  void updateDataVip() {}
  void buyNOADS_boundle() {}
  void buy2018_11_8_gift_boundle();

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
class ActiveSelf : public engine::ComponentT<ActiveSelf> {
 public:
  void OnClick();
};
