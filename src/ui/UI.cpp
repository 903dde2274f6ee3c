// The controller's life: its creation, first frame and per-frame steps, and the screens.
#include "ui/UI.h"

#include <algorithm>

#include "ball/colorManager.h"
#include "ball/mc.h"
#include "diagnostics/Debug.h"
#include "diagnostics/PerformanceRecoder.h"
#include "platform/Effects.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/ZVXAdmobManager.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"

void UI::Show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}

void UI::SetText(const engine::ObjectRef& r, const std::string& text) {
  if (engine::GameObject* g = r.get())
    if (auto* t = g->GetComponent<engine::Text>()) t->text = text;
}

void UI::playClick() {
  if (engine::GameObject* g = click.get())
    if (auto* s = g->GetComponent<engine::AudioSource>()) s->Play();
}

// ---------------------------------------------------------------- lifecycle

void UI::Awake() {
  if (engine::GameObject* box = ADBox.get()) {
    if (engine::GameObject* revive = box->FindChild("revive2")) {
      _textLoadingAds = revive->FindChild("ADLOAD");
      _imageLoadingAds = revive->FindChild("CIRCLE");
    }
  }
  subscribeAds();
  applyCanvasFit();
}

void UI::applyCanvasFit() {
  engine::GameObject* canvas = mainScence ? mainScence->parent() : nullptr;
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

void UI::Start() {
  using engine::Prefs;
  engine::AudioListener::Current().volume =
      (!Prefs::HasKey("soundsOn") || Prefs::GetInt("soundsOn") == 1) ? 1.0f : 0.0f;
  Base::vibrateOn = (!Prefs::HasKey("vibrateOn") || Prefs::GetInt("vibrateOn") == 1) ? 1 : 0;
  // The menu's counters start from the profile, not from empty labels.
  updateDataCurrency();

  ZVXAdmobManager* ads = ZVXAdmobManager::Instance();
  if (ads && !ads->IsRewardedVideoReady()) tryRequestRewardedVideoAd();
  tryRequestInterstitialAd();

  Base::crazyStat = Prefs::GetInt("crazyStat", 0);
  if (Base::crazyStat >= 1) {
    showHellModeBox();
    Base::crazyStat = 0;
    Prefs::SetInt("crazyStat", 0);
  }
}

void UI::Update() {
  PerformanceScope scope("UI");
  const float dt = engine::Time::deltaTime;
  mc* ball = mc::Instance();
  Base* base = Base::Instance();

  // A tower of one layer has no way to go; the bar then stays empty instead of dividing by 0.
  if (ball && base) {
    const size_t layers = base->platforms.size();
    float p = layers >= 2 ? float(ball->currentPlayformId) / float(layers - 1) : 0.0f;
    float c = std::clamp(p, 0.0f, 1.0f);
    if (engine::GameObject* g = ball->progression.get())
      if (auto* img = g->GetComponent<engine::Image>()) {
        img->fillAmount = c;
        img->color = {colorStart.r + (colorEnd.r - colorStart.r) * c, colorStart.g + (colorEnd.g - colorStart.g) * c,
                      colorStart.b + (colorEnd.b - colorStart.b) * c, colorStart.a + (colorEnd.a - colorStart.a) * c};
      }
  }

  ZVXAdmobManager* ads = ZVXAdmobManager::Instance();
  if (ads && !ads->IsInterstitialReady()) {
    adRegTime -= dt;
    if (adRegTime <= 0.0f) {
      tryRequestInterstitialAd();
      adRegTime = 3.0f;
    }
  }

  if (Shown(skinTip)) {
    skinTipTime -= dt;
    if (skinTipTime <= 0.0f) Show(skinTip, false);
  }

  if (ball && Shown(ball->restartMenu) && ball->restartBTN && !ball->restartBTN->activeSelf()) {
    ball->restartBTNTime -= dt;
    if (ball->restartBTNTime <= 0.0f) Show(ball->restartBTN, true);
  }
}

void UI::OnEnable() { subscribeAds(); }
void UI::OnDisable() { unsubscribeAds(); }
void UI::OnDestroy() { unsubscribeAds(); }

// ---------------------------------------------------------------- screens

void UI::GamePlay() {
  // A hell stage brings its own look; a normal level's was applied when the scene started.
  if (Base::GameMode >= 1)
    if (auto* colors = engine::World::Current().FindObjectOfType<colorManager>()) colors->ChangeThemes();
  Show(MM, true);
  CloseSecondBox();
  Show(mainScence, false);
  Show(InfoBox, true);
  Show(MM, false);
  if (mc* ball = mc::Instance()) ball->isGameStarted = true;
  if (Base* base = Base::Instance()) base->StartGame();
}

void UI::Play() {
  if (UI* ui = Instance()) Show(ui->stageText, false);
}

void UI::ShowStageText(const std::string& text) {
  SetText(stageText, text);
  Show(stageText, true);
}

void UI::showMainMenu() {
  Show(mainScence, true);
  hideBanner();
}

void UI::OpenSecondBox() {
  Show(MM, false);
  Show(mainScence, false);
  CloseSecondBoxChild();
  playClick();
}

void UI::CloseSecondBox() {
  CloseSecondBoxChild();
  if (mc::stat == userstat::WAITTING) Show(mainScence, true);
}

void UI::CloseSecondBoxChild() {
  if (engine::GameObject* box = secondFuncBox.get())
    for (engine::GameObject* child : box->children()) child->SetActive(false);
}

void UI::OpenGiftBox(int type) {
  if (auto* loc = LanguageLocalizationManager::GetInstance()) SetText(shopTitle, loc->GetString("SHOP"));
  // The shop page opens through the switcher it shares with the skins page.
  if (ShopShowControll* pages = shopShowControll.get())
    pages->ShowShop(type);
  else
    OpenSecondBox();
  playClick();
}

void UI::CloseGiftBox(int) {
  if (mc::stat == userstat::WAITTING) {
    Show(mainScence, true);
    hideBanner();
  }
  CloseSecondBox();
  // Back to the death menu or the game the shop was opened from.
  if (mc::stat == userstat::DEAD || mc::stat == userstat::PLAYING) Show(gameScence, true);
  playClick();
}

void UI::OpenResourceBox(int type) {
  OpenSecondBox();
  if (ShopShowControll* pages = shopShowControll.get()) pages->ShowShop(type);
  playClick();
}

void UI::CloseRsourceBox() {
  if (mc::stat == userstat::WAITTING) {
    Show(mainScence, true);
    hideBanner();
  }
  CloseSecondBox();
}

void UI::CloseSkinBox() {
  if (mc::stat == userstat::WAITTING) {
    Show(mainScence, true);
    hideBanner();
  }
  CloseSecondBox();
  playClick();
}

void UI::UpdateSkinBox() { Show(skinBox, false); }

void UI::SettingsClicked() {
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

void UI::ShopClicked() {
  if (engine::GameObject* g = skinsComingSoon.get())
    if (auto* a = g->GetComponent<engine::Animator>()) a->Play("Base Layer.comingSoon", 0.0f);
}

void UI::ShowGC() {
  // The platform's leaderboard screen; the local build has none to open.
  Debug::Log("[GameServices] show the leaderboard");
  playClick();
}

void UI::showSkillInfoBox() { Show(skillInfoBox, true); }
void UI::closeSkillInfoBox() { Show(skillInfoBox, false); }

void UI::showHellModeBox() {
  // Hell mode opens from the 15th level on (currentLevel counts from 0).
  if (Base::currentLevel + 1 < 15) {
    MessageBox(LanguageLocalizationManager::TextOr("HELLSTAGELIMIT"), "", {});
    return;
  }
  Base::currentTickets = engine::Prefs::GetInt("currentTickets", 3);
  SetText(hellTickets, "x" + std::to_string(Base::currentTickets));
  Show(hellModeBox, true);
  playClick();
}
void UI::closeHellModeBox() {
  Show(hellModeBox, false);
  playClick();
}

void UI::buy2018_11_8_gift_boundle() {
  (void)Base::shopDatas[12];
  (void)Base::shopDatas[18];
}

void ActiveSelf::OnClick() {
  if (engine::GameObject* g = gameObject()) g->SetActive(true);
}
