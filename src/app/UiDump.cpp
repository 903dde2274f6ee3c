#include "app/UiDump.h"

#include "app/StateDump.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "services/AdManager.h"
#include "ui/BoxQueue.h"
#include "ui/Celebration.h"
#include "ui/DailyLoginCheck.h"
#include "ui/UiController.h"

namespace {
// Does not look at whether the object is shown: a hidden label still gives its text, and a missing
// one gives "".
std::string textOf(const engine::ObjectRef& r) {
  engine::GameObject* g = r.get();
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Null marks a reference that is not set, so a box missing from the scene can be told from one
// that is hidden.
StateDump::Json shownOf(const engine::ObjectRef& r) {
  if (!r) return nullptr;
  return UiController::Shown(r);
}

// Idle, Waiting (for the hand-over), HandedOver (to the ad network) or Showing.
const char* adBoxState(const UiController& ui) {
  // Tested first, so a running ad reads "Showing" whatever the box does. `adHandedOver` counts
  // only while the box is shown: left true with the box hidden, the state is still "Idle".
  if (ui.adShowing) return "Showing";
  if (!UiController::Shown(ui.adBox)) return "Idle";
  return ui.adHandedOver ? "HandedOver" : "Waiting";
}

void RegisterAdBoxDump(StateDump& dump) {
  dump.AddSection("adBox", [] {
    UiController* ui = UiController::Instance();
    if (!ui) return StateDump::Json(nullptr);
    StateDump::Json ad;
    ad["state"] = adBoxState(*ui);
    // Here the key and the member have quite different names: "ADTYPE" is `adRequestKind`, and
    // "ADRESULT" below is `adPayout`.
    ad["ADTYPE"] = ui->adRequestKind;
    ad["ADRESULT"] = ui->adPayout;
    ad["ADREWARDED"] = ui->adRewarded;
    ad["_showAds"] = ui->adShowing;
    ad["_loadedAds"] = ui->adHandedOver;
    ad["adRegTime"] = ui->interstitialRetryTime;
    ad["status"] = textOf(ui->adLoadingText);
    engine::GameObject* circle = ui->adLoadingImage.get();
    auto* img = circle ? circle->GetComponent<engine::Image>() : nullptr;
    // Null without an image, so 0 keeps its meaning of a circle with no fill.
    ad["circleFill"] = img ? StateDump::Json(img->fillAmount) : StateDump::Json(nullptr);
    ad["_reviveMoneyCount"] = ui->revivePrice;
    return ad;
  });
}
}  // namespace

void RegisterUiDump(StateDump& dump) {
  // Registered first, so "adBox" stands before "ui" in the dump, which keeps the sections in the
  // order they were added.
  RegisterAdBoxDump(dump);
  dump.AddSection("ui", [] {
    UiController* ui = UiController::Instance();
    if (!ui) return StateDump::Json(nullptr);
    StateDump::Json j;
    StateDump::Json shown;
    // Maps the dump's keys to the controller's references by address. The pointers stay good
    // because the array lives only inside this call. To report another box, add a row; the loop
    // below does the rest.
    const std::pair<const char*, const engine::ObjectRef*> boxes[] = {
        {"mainScence", &ui->mainScreen},
        {"gameScence", &ui->gameScreen},
        {"MM", &ui->mainMenu},
        {"InfoBox", &ui->infoBar},
        {"HelInfoBox", &ui->hellInfoBar},
        {"stageText", &ui->stageText},
        {"secondFuncBox", &ui->secondLevelBoxes},
        {"ShopBox", &ui->shopBox},
        {"skinBox", &ui->skinBox},
        {"settingBox", &ui->settingBox},
        {"skillInfoBox", &ui->skillInfoBox},
        {"_ResouceShop", &ui->resourceShop},
        {"hellModeBox", &ui->hellModeBox},
        {"skinChanceBox", &ui->skinChanceBox},
        {"skinShowBox", &ui->skinShowBox},
        {"skinTip", &ui->skinTip},
        {"messagebox", &ui->messagePanel},
        {"ADBox", &ui->adBox},
        {"soundoff", &ui->soundOffMarker},
        {"musicoff", &ui->musicOffMarker},
        {"vibrateoff", &ui->vibrateOffMarker},
        {"motionoff", &ui->motionOffMarker},
    };
    for (auto& [name, ref] : boxes) shown[name] = shownOf(*ref);
    j["shown"] = shown;
    j["masterVolume"] = engine::AudioListener::Current().volume;
    // The celebrations playing: a skin offered, a login day counted, a pack bought.
    auto playing = [](const Celebration* c) { return c && c->playing(); };
    // The login day's celebration is not held by the controller: its page is looked up in the
    // world by name, and `CountedDay` picks the celebration from what was found.
    j["celebrating"] = {
        {"skin", playing(ui->messageCelebration.get())},
        {"loginDay", playing(DailyLoginCheck::CountedDay(engine::World::Current().Find(DailyLoginCheck::kPage, true)))},
        {"pack", playing(ui->toastCelebration.get())}};
    j["stageText"] = textOf(ui->stageText);
    j["spiritCount"] = textOf(ui->staminaCount);
    j["spiritRemainTime"] = textOf(ui->staminaRefillText);
    j["ReviveCount"] = textOf(ui->reviveMoneyText);

    StateDump::Json box;
    // Any kind other than 0 reads "yes/no"; the number itself is kept in the next key.
    box["type"] = ui->messageKind == 0 ? "information" : "yes/no";
    box["messageboxType"] = ui->messageKind;
    box["text"] = textOf(ui->messageText);
    // A title that is hidden gives null, even if it still holds the text of an earlier message.
    box["title"] =
        UiController::Shown(ui->messageTitle) ? StateDump::Json(textOf(ui->messageTitle)) : StateDump::Json(nullptr);
    box["icon"] = UiController::Shown(ui->messageIcon)
                      ? StateDump::Json(ui->messageIcon->GetComponent<engine::Image>()->sprite)
                      : StateDump::Json(nullptr);
    box["pendingCallback"] = bool(ui->messageCallback);
    j["messagebox"] = box;

    // The same value as in "adBox", repeated for readers of this section.
    j["_reviveMoneyCount"] = ui->revivePrice;

    // The boxes the game opens by itself: what covers the main screen, and what waits its turn.
    if (const BoxQueue* q = BoxQueue::Instance()) {
      StateDump::Json waiting = StateDump::Json::array();
      // Written as names, in the order `WaitingKinds` gives them, so the dump does not depend on
      // the enum's numbers.
      for (BoxQueue::Kind k : q->WaitingKinds()) waiting.push_back(BoxQueue::NameOf(k));
      j["boxQueue"] = {{"up", q->BoxesUp()}, {"waiting", waiting}};
    }

    // Read without creating a manager or asking the SDK anything.
    StateDump::Json mgr = nullptr;
    // `Existing` may give null, and "adManager" then stays null.
    if (AdManager* m = AdManager::Existing()) {
      // One layout for all three formats: banner, interstitial and rewarded video share these five
      // keys and get their own extras afterwards.
      auto format = [](bool loading, int64_t loadingTime, int32_t requests, int32_t loaded, int32_t failed) {
        StateDump::Json f;
        f["loading"] = loading;
        f["loadingTime"] = loadingTime;
        f["requestCount"] = requests;
        f["loadedCount"] = loaded;
        f["failedCount"] = failed;
        return f;
      };
      mgr = StateDump::Json::object();
      mgr["banner"] = format(m->_bannerAdLoading, m->_bannerAdLoadingTime, m->_bannerAdRequestCount,
                             m->_bannerAdLoadedCount, m->_bannerAdFailedCount);
      mgr["banner"]["showRefCount"] = m->_bannerAdShowRefCount.load();
      mgr["interstitial"] =
          format(m->_interstitialAdLoading, m->_interstitialAdLoadingTime, m->_interstitialAdRequestCount,
                 m->_interstitialAdLoadedCount, m->_interstitialAdFailedCount);
      // Asked of the manager, not worked out from the counts above.
      mgr["interstitial"]["ready"] = m->IsInterstitialReady();
      mgr["rewardedVideo"] =
          format(m->_rewardBasedVideoAdLoading, m->_rewardBasedVideoAdLoadingTime, m->_rewardBasedVideoAdRequestCount,
                 m->_rewardBasedVideoAdLoadedCount, m->_rewardBasedVideoAdFailedCount);
      mgr["rewardedVideo"]["loadedTime"] = m->_rewardBasedVideoAdLoadedTime.load();
      mgr["rewardedVideo"]["reset"] = m->_rewardBasedVideoAdReset.load();
    }
    j["adManager"] = mgr;
    return j;
  });
}
