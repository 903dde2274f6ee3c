/*
 * Adds the "adBox" and "ui" sections, which read the `UI` instance and the ad manager when a dump
 * is written. Both give null while there is no `UI`. Small helpers turn object references into
 * texts and shown flags, so a reference that is not set does not stop the dump. The ad manager's
 * three formats go through one shared layout, then get the values particular to each.
 */
#include "app/UIDump.h"

#include "app/StateDump.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "services/ZVXAdmobManager.h"
#include "ui/UI.h"

namespace {
// An unset reference, an object without a text component and an empty text all come out as "".
std::string textOf(const engine::ObjectRef& r) {
  engine::GameObject* g = r.get();
  auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
  return t ? t->text : std::string();
}

// Three answers: null when the reference is not set, otherwise true or false for shown or hidden.
StateDump::Json shownOf(const engine::ObjectRef& r) {
  if (!r) return nullptr;
  return UI::Shown(r);
}

// Idle, Waiting (for the hand-over), HandedOver (to the ad network) or Showing.
const char* adBoxState(const UI& ui) {
  // The order decides: an ad being shown counts as "Showing" even if the box is hidden, and
  // `_loadedAds` matters only while the box is up. With `_showAds` false, the box shown and
  // `_loadedAds` true, the result is "HandedOver".
  if (ui._showAds) return "Showing";
  if (!UI::Shown(ui.ADBox)) return "Idle";
  return ui._loadedAds ? "HandedOver" : "Waiting";
}

void RegisterAdBoxDump() {
  StateDump::AddSection("adBox", [] {
    UI* ui = UI::Instance();
    if (!ui) return StateDump::Json(nullptr);
    StateDump::Json ad;
    ad["state"] = adBoxState(*ui);
    ad["ADTYPE"] = ui->ADTYPE;
    ad["ADRESULT"] = ui->ADRESULT;
    ad["ADREWARDED"] = ui->ADREWARDED;
    ad["_showAds"] = ui->_showAds;
    ad["_loadedAds"] = ui->_loadedAds;
    ad["adRegTime"] = ui->adRegTime;
    // The status text is read even when the box is hidden, so it may be left from an earlier
    // request; read it together with `state`.
    ad["status"] = textOf(ui->_textLoadingAds);
    engine::GameObject* circle = ui->_imageLoadingAds.get();
    auto* img = circle ? circle->GetComponent<engine::Image>() : nullptr;
    // Null when there is no circle image, which keeps it apart from a circle at 0.
    ad["circleFill"] = img ? StateDump::Json(img->fillAmount) : StateDump::Json(nullptr);
    ad["_reviveMoneyCount"] = ui->_reviveMoneyCount;
    return ad;
  });
}
}  // namespace

void RegisterUIDump() {
  RegisterAdBoxDump();
  StateDump::AddSection("ui", [] {
    UI* ui = UI::Instance();
    if (!ui) return StateDump::Json(nullptr);
    StateDump::Json j;
    StateDump::Json shown;
    // Pairs each dump key with the address of the `UI` member, so nothing is copied; the addresses
    // are used within this call alone. A new box needs just one more row.
    const std::pair<const char*, const engine::ObjectRef*> boxes[] = {
        {"mainScence", &ui->mainScence},
        {"gameScence", &ui->gameScence},
        {"MM", &ui->MM},
        {"InfoBox", &ui->InfoBox},
        {"HelInfoBox", &ui->HelInfoBox},
        {"stageText", &ui->stageText},
        {"secondFuncBox", &ui->secondFuncBox},
        {"ShopBox", &ui->ShopBox},
        {"skinBox", &ui->skinBox},
        {"settingBox", &ui->settingBox},
        {"skillInfoBox", &ui->skillInfoBox},
        {"_ResouceShop", &ui->_ResouceShop},
        {"hellModeBox", &ui->hellModeBox},
        {"skinChanceBox", &ui->skinChanceBox},
        {"skinShowBox", &ui->skinShowBox},
        {"skinTip", &ui->skinTip},
        {"messagebox", &ui->messagebox},
        {"ADBox", &ui->ADBox},
        {"soundoff", &ui->soundoff},
        {"vibrateoff", &ui->vibrateoff},
    };
    for (auto& [name, ref] : boxes) shown[name] = shownOf(*ref);
    j["shown"] = shown;
    j["masterVolume"] = engine::AudioListener::Current().volume;
    j["stageText"] = textOf(ui->stageText);
    j["spiritCount"] = textOf(ui->spiritCount);
    j["spiritRemainTime"] = textOf(ui->spiritRemainTime);
    j["ReviveCount"] = textOf(ui->ReviveCount);

    StateDump::Json box;
    // 0 is the plain message and any other value reads "yes/no"; the raw number follows for
    // telling those apart.
    box["type"] = ui->messageboxType == 0 ? "information" : "yes/no";
    box["messageboxType"] = ui->messageboxType;
    box["text"] = textOf(ui->messageText);
    // A hidden title gives null rather than its old text; the message text above is written
    // regardless.
    box["title"] = UI::Shown(ui->messageTitle) ? StateDump::Json(textOf(ui->messageTitle)) : StateDump::Json(nullptr);
    box["icon"] = UI::Shown(ui->messageICON) ? StateDump::Json(ui->messageICON->GetComponent<engine::Image>()->sprite)
                                             : StateDump::Json(nullptr);
    // Tells whether a callback is set, without calling it.
    box["pendingCallback"] = bool(ui->_callback);
    j["messagebox"] = box;

    j["_reviveMoneyCount"] = ui->_reviveMoneyCount;

    // Read without creating a manager or asking the SDK anything.
    StateDump::Json mgr = nullptr;
    // Reads the instance pointer directly; with no manager yet, "adManager" stays null.
    if (ZVXAdmobManager* m = ZVXAdmobManager::_instance.get()) {
      // Gives the three formats the same five keys, so they can be compared side by side; its
      // typed parameters turn the members into plain values.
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
      // Added after `format` because the other formats have no such count.
      mgr["banner"]["showRefCount"] = m->_bannerAdShowRefCount.load();
      mgr["interstitial"] =
          format(m->_interstitialAdLoading, m->_interstitialAdLoadingTime, m->_interstitialAdRequestCount,
                 m->_interstitialAdLoadedCount, m->_interstitialAdFailedCount);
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
