// The controller's life: its creation, first frame and per-frame steps, and the screens.
#include "ui/UiController.h"

#include <algorithm>

#include "ball/BallController.h"
#include "ball/ColorScheme.h"
#include "common/StoredKeys.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "diagnostics/PerformanceRecorder.h"
#include "platform/Effects.h"
#include "platform/HostStorage.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "profile/RunRanking.h"
#include "profile/RunState.h"
#include "services/AdManager.h"
#include "tower/TowerController.h"
#include "ui/BoxQueue.h"
#include "ui/Celebration.h"
#include "ui/RankPage.h"
#include "ui/ScreensState.h"

void UiController::Show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}

void UiController::SetText(const engine::ObjectRef& r, const std::string& text) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
}

void UiController::playClick() {
  if (engine::GameObject* g = clickSound.get())
    if (auto* s = g->GetComponent<engine::AudioSource>()) s->Play();
}

void UiController::PlayRefusal() {
  if (engine::GameObject* g = refusalSound.get())
    if (auto* s = g->GetComponent<engine::AudioSource>()) s->Play();
}

// ---------------------------------------------------------------- lifecycle

void UiController::Awake() {
  if (engine::GameObject* box = adBox.get()) {
    if (engine::GameObject* revive = box->FindChild("revive2")) {
      adLoadingText = revive->FindChild("ADLOAD");
      adLoadingImage = revive->FindChild("CIRCLE");
    }
  }
  subscribeAds();
  applyCanvasFit();
}

void UiController::applyCanvasFit() {
  engine::GameObject* canvas = mainScreen ? mainScreen->parent() : nullptr;
  auto* scaler = canvas ? canvas->GetComponent<engine::CanvasScaler>() : nullptr;
  if (!scaler || scaler->referenceResolution.x <= 0 || scaler->referenceResolution.y <= 0) return;
  // The screens are laid out for a tall phone with their bars anchored to the edges, and still
  // fit a canvas as wide as 3:4 (no box is taller than 1440 units). Narrower windows fit the
  // width as before; wider ones, landscape above all, scale by their height and let the bars
  // move in, so their text is as large as on a tall screen of the same height. The scaler
  // judges every frame, so a resized window follows.
  constexpr float kWidest = 3.0f / 4.0f;
  scaler->screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  scaler->referenceResolution.y = scaler->referenceResolution.x / kWidest;
}

void UiController::Start() {
  using engine::Prefs;
  engine::AudioListener::Current().volume =
      (!Prefs::HasKey(StoredKey::kSoundsOn) || Prefs::GetInt(StoredKey::kSoundsOn) == 1) ? 1.0f : 0.0f;
  Profile::Current().vibrateOn =
      (!Prefs::HasKey(StoredKey::kVibrateOn) || Prefs::GetInt(StoredKey::kVibrateOn) == 1) ? 1 : 0;
  pickMusic(true);
  // The menu's counters start from the profile, not from empty labels.
  updateCounters();

  AdManager* ads = AdManager::Instance();
  if (ads && !ads->IsRewardedVideoReady()) tryRequestRewardedVideoAd();
  tryRequestInterstitialAd();

  // Played from memory only (a browser that gives no storage): said before any other box.
  if (engine::HostStorage::Unavailable() && !ScreensState::Current().storageNoticeSaid) {
    ScreensState::Current().storageNoticeSaid = true;
    BoxQueue::Ask(BoxQueue::Kind::StorageNotice, [self = engine::Weak<UiController>(this)] {
      if (UiController* u = self.get()) u->MessageBox(Localization::TextOr("SAVE_NOT_KEPT"), "", nullptr);
    });
  }

  Profile::Current().reopenHellBox = Prefs::GetInt(StoredKey::kReopenHellBox, 0);
  if (Profile::Current().reopenHellBox >= 1) {
    BoxQueue::Ask(BoxQueue::Kind::HellBox, [self = engine::Weak<UiController>(this)] {
      if (UiController* u = self.get()) u->showHellModeBox();
    });
    Profile::Current().reopenHellBox = 0;
    Prefs::SetInt(StoredKey::kReopenHellBox, 0);
  }
}

void UiController::Update() {
  PerformanceScope scope("UI");
  const float dt = engine::Time::deltaTime;
  pickMusic(false);
  BallController* ball = this->ball ? this->ball.get() : BallController::Instance();
  TowerController* base = tower ? tower.get() : TowerController::Instance();

  // A tower of one layer has no way to go; the bar then stays empty instead of dividing by 0.
  if (ball && base) {
    const size_t layers = base->layers.size();
    float p = layers >= 2 ? float(ball->nextLayerIndex) / float(layers - 1) : 0.0f;
    float c = std::clamp(p, 0.0f, 1.0f);
    if (engine::GameObject* g = ball->progression.get())
      if (auto* img = g->GetComponent<engine::Image>()) {
        img->fillAmount = c;
        img->color = {colorStart.r + (colorEnd.r - colorStart.r) * c, colorStart.g + (colorEnd.g - colorStart.g) * c,
                      colorStart.b + (colorEnd.b - colorStart.b) * c, colorStart.a + (colorEnd.a - colorStart.a) * c};
      }
  }

  AdManager* ads = AdManager::Instance();
  if (ads && !ads->IsInterstitialReady()) {
    interstitialRetryTime -= dt;
    if (interstitialRetryTime <= 0.0f) {
      tryRequestInterstitialAd();
      interstitialRetryTime = 3.0f;
    }
  }

  if (Shown(skinTip)) {
    skinTipTime -= dt;
    if (skinTipTime <= 0.0f) Show(skinTip, false);
  }
  if (Shown(toast)) {
    toastTime -= dt;
    if (toastTime <= 0.0f) Show(toast, false);
  }

  if (ball && Shown(ball->restartMenu) && ball->restartButton && !ball->restartButton->activeSelf()) {
    ball->restartButtonDelay -= dt;
    if (ball->restartButtonDelay <= 0.0f) Show(ball->restartButton, true);
  }
}

void UiController::OnEnable() { subscribeAds(); }
void UiController::OnDisable() { unsubscribeAds(); }
void UiController::OnDestroy() { unsubscribeAds(); }

// ---------------------------------------------------------------- screens

void UiController::GamePlay() {
  // A hell stage brings its own look; a normal level's was applied when the scene started.
  if (Profile::Current().hellStage >= 1)
    if (auto* colors = engine::World::Current().FindObjectOfType<ColorScheme>()) colors->ApplyLevelLook();
  Show(mainMenu, true);
  CloseSecondBox();
  Show(mainScreen, false);
  // A hell stage has its own overlay (shown when play begins): the level bar and score would
  // lie under its counters.
  Show(infoBar, Profile::Current().hellStage == 0);
  Show(mainMenu, false);
  if (BallController* ball = BallController::Instance()) ball->gameStarted = true;
  if (TowerController* base = TowerController::Instance()) base->StartGame();
}

void UiController::Play() {
  if (UiController* ui = Instance()) Show(ui->stageText, false);
}

void UiController::ShowHellProgress(int passed, int remaining) {
  SetText(hellCurrentText, std::to_string(passed));
  SetText(hellRemainText, Localization::TextOr("HELL_REMAIN", std::to_string(remaining)));
}

void UiController::ShowSkinTip(const std::string& text, int icon) {
  SetText(skinText, text);
  if (engine::GameObject* g = skinIcon.get())
    if (auto* img = g->GetComponent<engine::Image>(); img && icon >= 0 && size_t(icon) < icons.size())
      img->sprite = icons[size_t(icon)];
  Show(skinTip, true);
  skinTipTime = 2.6f;
}

void UiController::ShowStageText(const std::string& text) {
  SetText(stageText, text);
  Show(stageText, true);
}

void UiController::ShowToast(const std::string& text, float seconds) {
  SetText(toastText, text);
  if (Celebration* c = toastCelebration.get()) c->Stop();
  Show(toast, true);
  toastTime = seconds;
}

void UiController::showMainMenu() {
  Show(mainScreen, true);
  hideBanner();
}

void UiController::OpenSecondBox() {
  Show(mainMenu, false);
  Show(mainScreen, false);
  CloseSecondBoxChildren();
  playClick();
}

void UiController::CloseSecondBox() {
  CloseSecondBoxChildren();
  if (RunState::Current().playState == PlayState::Waiting) Show(mainScreen, true);
}

void UiController::CloseSecondBoxChildren() {
  if (engine::GameObject* box = secondLevelBoxes.get())
    for (engine::GameObject* child : box->children()) child->SetActive(false);
}

void UiController::OpenShop(int type) {
  if (auto* loc = Localization::GetInstance()) SetText(shopTitle, loc->GetString("SHOP"));
  // The shop page opens through the switcher it shares with the skins page.
  if (ShopPageSwitcher* pages = shopPages.get())
    pages->ShowShop(type);
  else
    OpenSecondBox();
  playClick();
}

void UiController::CloseShop(int) {
  if (RunState::Current().playState == PlayState::Waiting) {
    Show(mainScreen, true);
    hideBanner();
  }
  CloseSecondBox();
  // Back to the death menu or the game the shop was opened from.
  if (RunState::Current().playState == PlayState::Dead || RunState::Current().playState == PlayState::Playing)
    Show(gameScreen, true);
  playClick();
}

void UiController::OpenResourceBox(int type) {
  OpenSecondBox();
  if (ShopPageSwitcher* pages = shopPages.get()) pages->ShowShop(type);
  playClick();
}

void UiController::CloseResourceBox() {
  if (RunState::Current().playState == PlayState::Waiting) {
    Show(mainScreen, true);
    hideBanner();
  }
  CloseSecondBox();
}

void UiController::CloseSkinBox() {
  if (RunState::Current().playState == PlayState::Waiting) {
    Show(mainScreen, true);
    hideBanner();
  }
  CloseSecondBox();
  playClick();
}

void UiController::SettingsClicked() {
  if (!Shown(soundButton)) {
    Show(soundButton, true);
    Show(shopButton, false);
    Show(storeButton, false);
  } else {
    Show(soundButton, false);
    Show(shopButton, true);
    Show(storeButton, true);
  }
  playClick();
}

void UiController::ShopClicked() {
  if (engine::GameObject* g = skinsComingSoon.get())
    if (auto* a = g->GetComponent<engine::Animator>()) a->Play("Base Layer.comingSoon", 0.0f);
}

void UiController::ShowLeaderboard() {
  GameLog::Info("[GameServices] show the leaderboard");
  if (engine::GameObject* box = rankBox.get())
    if (auto* page = box->GetComponent<RankPage>()) page->Fill(RunRanking::Stored());
  Show(rankBox, true);
  playClick();
}

void UiController::CloseLeaderboard() {
  Show(rankBox, false);
  playClick();
}

void UiController::showSkillInfoBox() { Show(skillInfoBox, true); }
void UiController::closeSkillInfoBox() { Show(skillInfoBox, false); }

void UiController::showHellModeBox() {
  // Hell mode opens from the 15th level on (currentLevel counts from 0).
  if (Profile::Current().currentLevel + 1 < 15) {
    MessageBox(Localization::TextOr("HELLSTAGELIMIT"), "", {});
    return;
  }
  Profile::Current().hellTickets = engine::Prefs::GetInt(StoredKey::kHellTickets, 3);
  SetText(hellTickets, "x" + std::to_string(Profile::Current().hellTickets));
  Show(hellModeBox, true);
  playClick();
}
void UiController::closeHellModeBox() {
  Show(hellModeBox, false);
  playClick();
}

void ShowOnClick::OnClick() {
  if (engine::GameObject* g = gameObject()) g->SetActive(true);
}
