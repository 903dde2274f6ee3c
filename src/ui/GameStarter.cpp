#include "ui/GameStarter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ball/BallController.h"
#include "ball/CameraController.h"
#include "ball/ColorScheme.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "profile/RunState.h"
#include "services/MediationAds.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

namespace {
constexpr float kFieldOfView = 60.0f;
constexpr float kPushDegrees = 5.0f;
constexpr float kMenuFadeShare = 0.4f;

std::string localized(const std::string& key) { return Localization::TextOr(key); }

// Opens the shop on a page. The shop's controller is not in the scene yet; until it is, a
// refusal for lack of stamina offers only the message box.
template <class U>
void openShop(U* ui, int page) {
  if constexpr (requires { ui->shopPages->ShowShop(page); }) {
    if (ui && ui->shopPages) ui->shopPages->ShowShop(page);
  }
}

}  // namespace

void GameStarter::Awake() {
  if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
  if (!cameraController) cameraController = CameraController::Instance();
}

GameStarter* GameStarter::Find() {
  engine::GameObject* g = engine::World::Current().Find(ObjectName::kGameStarter, true);
  return g ? g->GetComponent<GameStarter>() : nullptr;
}

void GameStarter::StartAnimation(int hellStage) {
  UiController* ui = UiController::Instance();
  // Infinite stamina starts a game whatever the counter says, as building the level does.
  const bool hasStamina = Profile::Current().stamina > 0 || Profile::Current().infiniteStamina;
  auto refuseForStamina = [ui] {
    GameLog::Info("[startGameWithAnimation] no stamina");
    if (ui)
      ui->MessageBox(localized("NOSPIRIT"), "", [] {
        if (UiController* u = UiController::Instance()) openShop(u, 1);
      });
  };
  if (hellStage > 0) {
    if (Profile::Current().hellTickets <= 0) {
      GameLog::Info("[startGameWithAnimation] no hell tickets");
      if (ui) ui->MessageBox(localized("NOTICKET"), "", {});
      return;
    }
    // A missing stage table has no stage to clamp to: refuse before the ticket is spent.
    const int stages = Config::hellLevelTable().getCount() - 1;
    if (stages < 1) {
      GameLog::Error("[startGameWithAnimation] the hell stage table has no stages");
      return;
    }
    // A ticket buys a game: none is taken when no game can start.
    if (RunState::Current().playState != PlayState::Waiting) return;
    if (!hasStamina) {
      if (ui) UiController::Show(ui->hellModeBox, false);
      refuseForStamina();
      return;
    }
    Profile::Current().Set(ProfileValue::kHellTickets, Profile::Current().hellTickets - 1);
    if (hellStage > stages) hellStage = stages;
    if (ui) ui->ShowStageText(localized(Config::hellLevelTable().getString(hellStage, "name")));
    Profile::Current().reopenHellBox = 1;
    engine::Prefs::SetInt(StoredKey::kReopenHellBox, 1);
  }
  Profile::Current().hellStage = hellStage;
  BallController* ball = BallController::Instance();
  ColorScheme* colors = ball ? ball->colorScheme.get() : nullptr;
  if (!colors) colors = engine::World::Current().FindObjectOfType<ColorScheme>(true);
  if (colors) colors->ApplyLevelLook();
  if (ui && UiController::Shown(ui->hellModeBox)) ui->hellModeBox->SetActive(false);

  if (RunState::Current().playState != PlayState::Waiting) return;
  if (hasStamina) {
    if (anim) {
      anim->Stop();
      anim->Play(kClip);
      // The tap answers on its own frame, whichever runs first of the animation and this.
      look(anim->length > 0 ? std::min(1.0f, engine::Time::deltaTime / anim->length) : 1.0f);
    } else {
      finish();  // no animation authored: straight into play
    }
    return;
  }
  refuseForStamina();
}

void GameStarter::Update() {
  if (ended_ || !anim || anim->clip != kClip) return;
  const float t = anim->normalizedTime();
  if (t != 0) seenPlaying = true;
  if (t > shownAt_) look(t);
  if (t >= 1 || (seenPlaying && t == 0)) finish();
}

void GameStarter::look(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  shownAt_ = t;
  // A short push in towards the tower: quick at first, so the tap is felt at once, then easing
  // back to the play view by the end, where play takes over without a jump.
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  if (cameraController && cameraController->camera)
    cameraController->camera->fieldOfView = kFieldOfView - kPushDegrees * std::sin(3.14159265f * eased);
  // The main screen gives way in the first 40 % and takes no second tap meanwhile.
  UiController* ui = UiController::Instance();
  if (engine::GameObject* menu = ui ? ui->mainScreen.get() : nullptr) {
    auto* group = menu->GetComponent<engine::CanvasGroup>();
    if (!group) group = menu->AddComponent<engine::CanvasGroup>();
    const float fade = std::min(1.0f, t / kMenuFadeShare);
    group->alpha = (1.0f - fade) * (1.0f - fade);
    group->interactable = false;
  }
}

void GameStarter::finish() {
  ended_ = true;
  if (!cameraController) cameraController = CameraController::Instance();
  if (cameraController) {
    cameraController->following = true;
    if (cameraController->camera) cameraController->camera->fieldOfView = kFieldOfView;
  }
  gameObject()->SetActive(false);
  if (UiController* ui = UiController::Instance()) {
    ui->GamePlay();
    // Hidden now; whole again for when it comes back.
    if (engine::GameObject* menu = ui->mainScreen.get())
      if (auto* group = menu->GetComponent<engine::CanvasGroup>()) {
        group->alpha = 1.0f;
        group->interactable = true;
      }
  }
}

void GameStarter::ShowBanner() { MediationAds::ShowBanner(); }

void GameStarter::EraseStoreAndReload() {
  engine::Prefs::DeleteAll();
  // The game has one scene; reload it by its index.
  engine::SceneManager::LoadScene(0);
}
