#include "scene/UiScene.h"

#include <string>

#include "ball/BallController.h"
#include "ball/DragHint.h"
#include "common/SceneNames.h"
#include "config/Localization.h"
#include "platform/Effects.h"
#include "platform/Widgets.h"
#include "platform/World.h"
#include "profile/RunRanking.h"
#include "scene/MetaScreens.h"
#include "scene/SkinPictures.h"
#include "scene/SkinsScene.h"
#include "scene/UiBuild.h"
#include "tower/FingerHint.h"
#include "tower/TowerController.h"
#include "ui/BoxQueue.h"
#include "ui/Celebration.h"
#include "ui/DailyLoginCheck.h"
#include "ui/GameStarter.h"
#include "ui/KeyControls.h"
#include "ui/LocalizedText.h"
#include "ui/LoginReviveOffer.h"
#include "ui/PanelIntro.h"
#include "ui/RankPage.h"
#include "ui/ReviveButtons.h"
#include "ui/ShopPage.h"
#include "ui/UiController.h"

namespace GameScene {
namespace {
using namespace GameScene::widgets;

UiController* ui() { return UiController::Instance(); }

// A counter pill at the top of the main screen: icon, number, and an optional small line.
GameObject* pill(const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 pivot, const char* sprite,
                 Color tint) {
  GameObject* g = node(name, parent, anchor, pos, {300, 110}, pivot);
  paint(g, "rounded", kGlass, 50, false);
  icon("icon", g, {-95, 0}, 72, sprite, tint);
  return g;
}

void startPressed() {
  if (GameStarter* s = GameStarter::Find()) {
    // A second tap while the start plays would begin it again and put off the game.
    if (s->anim && s->anim->isPlaying()) return;
    s->StartAnimation(0);
    return;
  }
  if (UiController* u = ui()) u->GamePlay();
}

// ---------------------------------------------------------------- main screen

void buildMain(UiController& u, GameObject* canvas) {
  GameObject* main = panel("mainScence", canvas, true);
  u.mainScreen = main;

  GameObject* stamina = pill("stamina", main, {0, 1}, {36, -40}, {0, 1}, "icon_stamina", kPlayAccent);
  u.staminaCount = value("spiritCount", stamina, {0.5f, 0.5f}, {40, 0}, {180, 80}, 54);
  // "MAX" or the time to the next point on a tab of its own under the pill, so that it does not
  // read as part of the count ("10 MAX" is not "at most 10").
  GameObject* refill = value("spiritRemainTime", stamina, {0.5f, 0}, {40, -34}, {190, 58}, 36, kPlayAccent);
  paint(refill, "rounded", kGlass, 29, false);
  u.staminaRefillText = refill;
  GameObject* revive = pill("revive", main, {1, 1}, {-36, -40}, {1, 1}, "icon_revive", kFailAccent);
  u.reviveMoneyText = value("ReviveCount", revive, {0.5f, 0.5f}, {40, 0}, {180, 80}, 54);
  // The coins, between the two: what the shop's prices are paid with.
  GameObject* coins = pill("coins", main, {0.5f, 1}, {0, -40}, {0.5f, 1}, "icon_coin", kPlayAccent);
  u.coinCount = value("coinCount", coins, {0.5f, 0.5f}, {40, 0}, {180, 80}, 54);
  // The level the start control plays, above the best score.
  u.mainLevelText = value("mainLevelText", main, {0.5f, 1}, {0, -215}, {800, 90}, 60);
  // Where reward icons fly: over the two pills' icons, on the canvas itself so they stay put
  // (and findable) while the main screen is hidden during play.
  node("spriteTargetPos", canvas, {0, 1}, {36 + 150 - 95, -40 - 55}, {72, 72})->tag = "spriteTargetPos";
  node("reveiveTargetPos", canvas, {1, 1}, {-36 - 150 - 95, -40 - 55}, {72, 72})->tag = "reveiveTargetPos";

  // Below the resting tower, so the ball stays in sight.
  // Its caption keeps to one line, smaller rather than broken.
  GameObject* start = wideButton("StartButton", main, {0.5f, 0.0f}, {0, 370}, {800, 160}, kMainAccent, "TAP_TO_START",
                                 "icon_play", startPressed);
  start->FindChild("text")->GetComponent<engine::Text>()->wrap = false;

  const float y = 150, step = 195;
  roundButton("SettingButton", main, {-2 * step, y}, "icon_settings", "CAPTION_SETTINGS", [] {
    if (UiController* v = ui()) v->OpenSettings();
  });
  u.shopButton = roundButton("ShopButton", main, {-step, y}, "icon_shop", "CAPTION_SHOP", [] {
    if (UiController* v = ui()) v->OpenShop(ShopPage::kEveryPack);
  });
  u.storeButton = roundButton("SkinButton", main, {0, y}, "icon_skin", "CAPTION_SKINS", [] {
    if (UiController* v = ui()) v->OpenSkinBox();
  });
  roundButton(
      "HellButton", main, {step, y}, "icon_hell", "CAPTION_HELL",
      [] {
        if (UiController* v = ui()) v->showHellModeBox();
      },
      kHellAccent);
  roundButton("RankButton", main, {2 * step, y}, "icon_rank", "CAPTION_RANKING", [] {
    if (UiController* v = ui()) v->ShowLeaderboard();
  });

  // Stamina for a video, at the side where a thumb reaches it.
  GameObject* ad = node("ADButton", main, {1, 0.5f}, {-36, -120}, {150, 150}, {1, 0.5f});
  paint(ad, "circle", kMainAccent);
  ad->AddComponent<engine::Button>()->AddListener([] {
    if (UiController* v = ui()) v->RequestAd(AdRequest::Stamina, {});
  });
  icon("icon", ad, {0, 8}, 80, "icon_ad");
  icon("plus", ad, {0, -48}, 40, "icon_stamina", kPlayAccent);

  u.mainMenu = panel("MM", canvas, false);
}

// ---------------------------------------------------------------- in game

void buildInGame(UiController& u, BallController* ball, GameObject* canvas) {
  GameObject* info = panel("InfoBox", canvas, false);
  u.infoBar = info;
  // Play's readings come down into place as the start animation ends, instead of cutting in.
  auto* infoIn = info->AddComponent<PanelIntro>();
  infoIn->duration = 0.3f;
  infoIn->slide = -60.0f;
  GameObject* fill = nullptr;
  bar("progressBar", info, {0.5f, 1}, {0, -130}, {560, 40}, kPlayAccent, &fill);
  fill->name = "progression";
  auto circled = [&](const char* circleName, const char* textName, float x, Color c) {
    GameObject* ring = node(circleName, info, {0.5f, 1}, {x, -130}, {120, 120});
    paint(ring, "circle", c, 0, false);
    return value(textName, ring, {0.5f, 0.5f}, {0, 0}, {120, 120}, 50, {0.1f, 0.1f, 0.12f, 1});
  };
  GameObject* from = circled("levelFromCircle", "levelFrom", -330, kPlayAccent);
  GameObject* to = circled("levelToCircle", "levelTo", 330, kWhite);
  GameObject* score = value("scoreText", info, {0.5f, 1}, {0, -300}, {900, 200}, 150, kWhite, "0");
  // The level's kind turns these three black or white: a rim keeps them readable either way.
  for (GameObject* g : {from, to, score}) g->GetComponent<engine::Text>()->outline = 3;
  GameObject* combo = value("scoreNowText", info, {0.5f, 1}, {0, -440}, {600, 100}, 70, kPlayAccent);
  combo->SetActive(false);

  GameObject* hell = panel("HelInfoBox", canvas, false);
  u.hellInfoBar = hell;
  u.hellCurrentText = value("HELLCURRENTTEXT", hell, {0.5f, 1}, {0, -130}, {900, 110}, 80, kHellAccent);
  u.hellRemainText = value("HELLREMAINTEXT", hell, {0.5f, 1}, {0, -230}, {900, 70}, 44, kSoft);

  GameObject* stage = value("stageText", canvas, {0.5f, 1}, {0, -520}, {900, 90}, 56, kWhite);
  stage->SetActive(false);
  u.stageText = stage;

  if (ball) {
    ball->progression = fill;
    ball->levelFrom = from;
    ball->levelTo = to;
    ball->scoreText = score;
    ball->scoreNowText = combo;
  }
}

// The fail panel and the level-finished panel, shown by the ball's level end.
void buildEndPanels(UiController& u, BallController* ball, GameObject* canvas) {
  GameObject* game = panel("gameScence", canvas, false);
  u.gameScreen = game;

  GameObject* fail = panel("restartMenu", game, false);
  // The death is seen before it is explained: the panel comes in after a moment.
  auto* failIn = fail->AddComponent<PanelIntro>();
  failIn->delay = 0.45f;
  failIn->duration = 0.3f;
  dim(fail);
  GameObject* fc = card("card", fail, {900, 1180});
  label("title", fc, {0.5f, 1}, {0, -90}, {800, 100}, "GAME_OVER", 70, true, kFailAccent);
  GameObject* record = value("newRecord", fc, {0.5f, 1}, {0, -210}, {800, 130}, 50, kPlayAccent);
  record->SetActive(false);
  GameObject* now = value("nowScore", fc, {0.5f, 1}, {0, -370}, {800, 180}, 140);
  label("bestLabel", fc, {0.5f, 1}, {-120, -500}, {300, 60}, "BEST_SCORE", 40, true, kSoft);
  GameObject* best = value("bestScore", fc, {0.5f, 1}, {120, -500}, {300, 60}, 44, kSoft);
  GameObject* reviveBtn = wideButton(
      "reviveBTN", fc, {0.5f, 0}, {0, 470}, {700, 150}, kWinAccent, "REVIVE", "icon_revive",
      [] {
        if (UiController* v = ui()) v->Revive(false);
      },
      140);
  u.revivePriceText = value("reviveCountText", reviveBtn, {1, 0.5f}, {-70, 0}, {120, 80}, 46);
  // Shown while the price is more than the revive money: the tap then opens the shop.
  GameObject* reviveShort =
      label("reviveShortText", fc, {0.5f, 0}, {0, 585}, {800, 60}, "REVIVE_SHORT", 36, true, kFailAccent);
  reviveShort->SetActive(false);
  u.reviveShortText = reviveShort;
  // The free revive for a video, shown only while a video is ready.
  GameObject* adHolder = node("restartADCheck", fc, {0.5f, 0}, {0, 300}, {700, 130});
  GameObject* adBtn =
      wideButton("restartADBTN", adHolder, {0.5f, 0.5f}, {0, 0}, {700, 130}, kMainAccent, "WATCH_VIDEO", "icon_ad", {});
  auto* freeRevive = adBtn->AddComponent<WatchVideoButton>();
  adBtn->GetComponent<engine::Button>()->AddListener([freeRevive] { freeRevive->onClick(false); });
  adHolder->AddComponent<ShowWhileVideoReady>()->button = adBtn;
  GameObject* restart =
      wideButton("restartBTN", fc, {0.5f, 0}, {0, 120}, {520, 120}, {1, 1, 1, 0.16f}, "RESTART", nullptr, [] {
        if (BallController* m = BallController::Instance()) m->Restart();
      });
  restart->SetActive(false);

  GameObject* win = panel("finishMenu", game, false);
  // The fireworks go off first.
  win->AddComponent<PanelIntro>()->delay = 0.4f;
  dim(win);
  GameObject* wc = card("card", win, {900, 1180});
  GameObject* passed = value("finishLevelText", wc, {0.5f, 1}, {0, -120}, {840, 120}, 68, kWinAccent);
  GameObject* time = value("finishTimeText", wc, {0.5f, 1}, {0, -250}, {800, 70}, 44, kSoft);
  GameObject* next = value("nextLevelText", wc, {0.5f, 1}, {0, -335}, {840, 90}, 58, kWhite);
  GameObject* stamina = icon("finishSpirit", wc, {-90, 115}, 100, "icon_stamina", kPlayAccent);
  GameObject* staminaText = value("finishSpiritText", wc, {0.5f, 0.5f}, {60, 115}, {220, 100}, 66, kPlayAccent);
  GameObject* skinIcon = icon("finishSkinIcon", wc, {0, -45}, 150, "skin_1");
  GameObject* skinText = value("finishSkinText", wc, {0.5f, 0.5f}, {0, -165}, {820, 70}, 40, kSoft);
  GameObject* skinFill = nullptr;
  GameObject* skinBar = bar("finishSkinBar", wc, {0.5f, 0.5f}, {0, -235}, {620, 34}, kWinAccent, &skinFill);
  skinFill->name = "finishSkinBarProcess";
  for (GameObject* g : {skinIcon, skinText, skinBar}) g->SetActive(false);
  wideButton("ContinueButton", wc, {0.5f, 0}, {0, 140}, {700, 160}, kWinAccent, "CONTINUE", nullptr, [] {
    if (BallController* m = BallController::Instance()) m->NextStage();
  });

  if (ball) {
    ball->restartMenu = fail;
    ball->reviveButton = reviveBtn;
    ball->restartButton = restart;
    ball->restartAdButton = adBtn;
    ball->newRecord = record;
    ball->nowScore = now;
    ball->bestScore = best;
    ball->finishMenu = win;
    ball->finishLevelText = passed;
    ball->finishTimeText = time;
    ball->nextLevelText = next;
    ball->finishStamina = stamina;
    ball->finishStaminaText = staminaText;
    ball->finishSkinIcon = skinIcon;
    ball->finishSkinText = skinText;
    ball->finishSkinBar = skinBar;
    ball->finishSkinBarFill = skinFill;
    if (GameObject* b = engine::World::Current().Find("best")) ball->bestUI = b;
  }
  // The best score belongs to the menu: it goes when play begins.
  if (GameObject* b = engine::World::Current().Find("best")) b->SetParent(u.mainScreen.get(), false);
}

// ---------------------------------------------------------------- boxes

// A second-level page: full screen, a title and a way back; a later page fills its body.
GameObject* page(const char* name, GameObject* parent, const char* titleKey, Color accent, std::function<void()> close,
                 GameObject** title = nullptr) {
  GameObject* p = panel(name, parent, false);
  paint(p, "", kPage);
  GameObject* t = label("title", p, {0.5f, 1}, {0, -110}, {titleWidth(1080), 110}, titleKey, 72, true, accent);
  if (title) *title = t;
  closeButton(p, "close", std::move(close));
  panel("body", p, true)->GetComponent<engine::RectTransform>()->Fill(40, 40, 40, 220);
  return p;
}

// The ranking: over the main screen like the settings, a row per best run.
void buildRankBox(UiController& u, GameObject* parent) {
  GameObject* box = panel("RankBox", parent, false);
  u.rankBox = box;
  dim(box);
  auto* page = box->AddComponent<RankPage>();
  GameObject* c = card("card", box, {960, 1440});
  label("title", c, {0.5f, 1}, {0, -100}, {titleWidth(960), 100}, "LEADERBOARD", 66, true, kBoxAccent);
  label("subtitle", c, {0.5f, 1}, {0, -190}, {840, 60}, "RANK_SUBTITLE", 36, false, kSoft);
  closeButton(c, "RankClose", [] {
    if (UiController* v = ui()) v->CloseLeaderboard();
  });
  page->makeRow = [card = engine::ObjectRef(c)](size_t i) -> GameObject* {
    GameObject* c = card.get();
    if (!c) return nullptr;
    const float rowHeight = 100, rowGap = 6;
    const std::string name = "RankRow" + std::to_string(i + 1);
    const float y = -280 - float(i) * (rowHeight + rowGap);
    GameObject* row = node(name.c_str(), c, {0.5f, 1}, {0, y}, {880, rowHeight}, {0.5f, 1});
    paint(row, "rounded", i == 0 ? Color{1.0f, 0.78f, 0.2f, 0.22f} : kGlass, 40, false);
    value("rank", row, {0.5f, 0.5f}, {-385, 0}, {80, 80}, 44, i < 3 ? kPlayAccent : kSoft);
    value("score", row, {0.5f, 0.5f}, {-215, 0}, {240, 90}, 56);
    value("level", row, {0.5f, 0.5f}, {60, 0}, {290, 70}, 38, kSoft);
    value("date", row, {0.5f, 0.5f}, {320, 0}, {230, 70}, 34, kSoft);
    return row;
  };
  GameObject* empty = label("RankEmpty", c, {0.5f, 0.5f}, {0, 0}, {760, 200}, "RANK_EMPTY", 44, false, kSoft);
  page->emptyText = empty;
}

void buildSecondBoxes(UiController& u, GameObject* canvas) {
  GameObject* second = panel("secondFuncBox", canvas, true);
  u.secondLevelBoxes = second;

  BuildShopAndSkins(u, second);
  BuildResourceBox(u, second);
  u.skillInfoBox = page("skillInfoBox", second, "POWER_UPS", kPlayAccent, [] {
    if (UiController* v = ui()) v->closeSkillInfoBox();
  });

  // Settings: over the main screen, which stays behind it.
  GameObject* settings = panel("settingBox", second, false);
  u.settingBox = settings;
  dim(settings);
  GameObject* sc = card("card", settings, {860, 1200});
  label("title", sc, {0.5f, 1}, {0, -100}, {titleWidth(860), 100}, "SETTINGS", 66, true, kSettingsAccent);
  closeButton(sc, "SettingClose", [] {
    if (UiController* v = ui()) v->CloseSettings();
  });
  auto toggle = [&](const char* name, float y, const char* sprite, const char* key, const char* offName,
                    std::function<void()> onClick, engine::ObjectRef& offMarker) {
    GameObject* b = button(name, sc, {0.5f, 0.5f}, {0, y}, {660, 170}, kSettingsAccent, std::move(onClick));
    GameObject* ic = icon("icon", b, {-220, 0}, 100, sprite);
    GameObject* off = icon(offName, ic, {0, 0}, 120, "icon_off", kFailAccent);
    off->SetActive(false);
    offMarker = off;
    label("caption", b, {0.5f, 0.5f}, {70, 0}, {420, 100}, key, 54);
    return b;
  };
  u.soundButton = toggle(
      "SoundSwitch", 260, "icon_sound", "SOUND", "soundoff",
      [] {
        if (UiController* v = ui()) v->SoundsClicked();
      },
      u.soundOffMarker);
  u.musicButton = toggle(
      "MusicSwitch", 40, "icon_music", "MUSIC", "musicoff",
      [] {
        if (UiController* v = ui()) v->MusicClicked();
      },
      u.musicOffMarker);
  u.vibrateButton = toggle(
      "VibrateSwitch", -180, "icon_vibrate", "VIBRATION", "vibrateoff",
      [] {
        if (UiController* v = ui()) v->VibrateClicked();
      },
      u.vibrateOffMarker);
  u.motionButton = toggle(
      "MotionSwitch", -400, "icon_motion", "REDUCED_MOTION", "motionoff",
      [] {
        if (UiController* v = ui()) v->ReducedMotionClicked();
      },
      u.motionOffMarker);

  buildRankBox(u, second);
}

void buildPopups(UiController& u, GameObject* canvas) {
  BuildSkinBoxes(u, canvas);

  // The tip of a gained item, at the top.
  GameObject* tip = node("skinTip", canvas, {0.5f, 1}, {0, -620}, {700, 150});
  paint(tip, "rounded", kGlass, 60, false);
  u.skinIcon = icon("skinIcon", tip, {-260, 0}, 110, SkinPictures::Icon(6).c_str());
  u.skinText = value("skinText", tip, {0.5f, 0.5f}, {60, 0}, {520, 120}, 42);
  tip->SetActive(false);
  u.skinTip = tip;
}

// A short line over everything near the bottom, gone after a moment: what a purchase granted.
void buildToast(UiController& u, GameObject* canvas) {
  GameObject* toast = node("toast", canvas, {0.5f, 0}, {0, 300}, {920, 150});
  paint(toast, "rounded", {0.05f, 0.05f, 0.08f, 0.92f}, 60, false);
  u.toastText = value("toastText", toast, {0.5f, 0.5f}, {0, 0}, {860, 130}, 40, kWhite);
  // A bought pack is celebrated over its toast.
  Celebration* bought = celebration(toast, "toastBurst", {0, 230}, 380);
  GameObject* gift = icon("toastGift", toast, {0, 230}, 170, "icon_gift", kPlayAccent);
  gift->SetActive(false);
  bought->picture = gift;
  bought->hidesPicture = true;
  u.toastCelebration = bought;
  toast->SetActive(false);
  u.toast = toast;
}

void buildAdBox(UiController& u, GameObject* canvas) {
  GameObject* box = panel("ADBox", canvas, false);
  u.adBox = box;
  dim(box);
  GameObject* revive = card("revive2", box, {820, 560});
  GameObject* circle = icon("CIRCLE", revive, {0, 80}, 200, "ring", kMainAccent);
  engine::Image* ring = circle->GetComponent<engine::Image>();
  ring->filled = true;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  value("ADLOAD", revive, {0.5f, 0.5f}, {0, -150}, {760, 120}, 44, kWhite, Localization::TextOr("AD_LOADING"));
}

void buildMessageBox(UiController& u, GameObject* canvas) {
  GameObject* box = panel("messagebox", canvas, false);
  u.messagePanel = box;
  dim(box);
  // The background answers an information box like its close control does.
  GameObject* bg = panel("messageBG", box, true);
  paint(bg, "", {0, 0, 0, 0.01f});
  bg->AddComponent<engine::Button>()->AddListener([] {
    if (UiController* v = ui()) v->CloseMessageBox(1);
  });
  u.messageBackground = bg;

  GameObject* c = card("card", box, {880, 820});
  u.messageTitle = value("messageTitle", c, {0.5f, 1}, {0, -90}, {titleWidth(880), 90}, 56, kBoxAccent);
  u.messageTitle->SetActive(false);
  Celebration* skinShown = celebration(c, "messageBurst", {0, 180}, 460);
  u.messageIcon = icon("messageICON", c, {0, 180}, 200, "star");
  skinShown->picture = u.messageIcon;
  skinShown->pictureScale = 1.2f;
  u.messageCelebration = skinShown;
  u.messageText = value("messageText", c, {0.5f, 0.5f}, {0, -10}, {760, 220}, 46);
  auto answer = [&](const char* name, float x, Color color) {
    GameObject* b = button(name, c, {0.5f, 0}, {x, 120}, {340, 140}, color, [] {});
    value("text", b, {0.5f, 0.5f}, {0, 0}, {320, 120}, 54);
    b->SetActive(false);
    return b;
  };
  u.messageYes = answer("messageYes", 190, kWinAccent);
  u.messageNo = answer("messageNo", -190, {1, 1, 1, 0.16f});
  u.messageClose = closeButton(c, "messageClose", [] {
    if (UiController* v = ui()) v->CloseMessageBox(1);
  });

  u.icons.push_back("star");
  for (int i = 0; i < 20; ++i) u.icons.push_back(SkinPictures::Icon(i));
}
}  // namespace

void BuildScreens(engine::GameObject* canvas, TowerController* base) {
  engine::World& w = engine::World::Current();
  GameObject* holder = w.Create("UI");
  UiController* u = holder->AddComponent<UiController>();
  BallController* ball = BallController::Instance();

  holder->AddComponent<KeyControls>();
  GameObject* clickSound = w.Create("click", holder);
  auto* sound = clickSound->AddComponent<engine::AudioSource>();
  sound->clip = "click";
  u->clickSound = clickSound;
  GameObject* refusal = w.Create("refusal", holder);
  refusal->AddComponent<engine::AudioSource>()->clip = "denied";
  u->refusalSound = refusal;

  buildMain(*u, canvas);
  buildInGame(*u, ball, canvas);
  buildEndPanels(*u, ball, canvas);
  buildSecondBoxes(*u, canvas);
  buildPopups(*u, canvas);
  BuildHellBox(*u, canvas);
  BuildGiftOffer(*u, canvas, u->mainScreen.get());
  BuildSevenDay(canvas, u->mainScreen.get());
  BuildStaminaTimer(*u, holder);
  buildAdBox(*u, canvas);
  buildMessageBox(*u, canvas);
  buildToast(*u, canvas);
  // The offer opens over the whole main screen, its own buttons included.
  if (GameObject* offer = u->mainScreen->FindChild("GiftOfferHost")) offer->SetSiblingIndex(1 << 20);

  // Made last, so that its start comes after every start that asks it for a box.
  auto* queue = holder->AddComponent<BoxQueue>();
  queue->mainScreen = u->mainScreen;
  queue->boxesIn = u->secondLevelBoxes;
  for (const engine::ObjectRef* r : {&u->messagePanel, &u->adBox, &u->skinShowBox, &u->skinChanceBox, &u->hellModeBox})
    queue->boxes.push_back(*r);
  for (const char* name : {DailyLoginCheck::kPage, LoginReviveOffer::kOffer, "GiftOffer"})
    if (GameObject* box = w.Find(name, true)) queue->boxes.emplace_back(box);

  engine::GameObject* hint = w.Create("m_Beginer_RightLeft", canvas);
  auto* hr = hint->AddComponent<engine::RectTransform>();
  hr->anchorMin = hr->anchorMax = {0.5f, 0.5f};
  hr->sizeDelta = {700, 160};
  hr->anchoredPosition = {0, -420};
  auto* ht = hint->AddComponent<engine::Text>();
  ht->text = "\u25C0      \u25B6";  // drag left and right, without words
  ht->fontSize = 110;
  ht->outline = 6;  // white arrows over white rings need their dark rim
  hint->AddComponent<DragHint>();
  hint->SetActive(false);
  if (base) base->dragHint = hint;

  // The finger over the tower, between the ball and the arrows; its host stays awake to tell
  // when the finger may show.
  GameObject* fingerHost = panel("FingerHintHost", canvas, true);
  fingerHost->SetSiblingIndex(0);  // under every screen and box of the canvas
  GameObject* finger = node(ObjectName::kFingerHint, fingerHost, {0.5f, 0.5f}, {0, -230}, {190, 190});
  icon("shadow", finger, {8, -12}, 190, "icon_finger_rim", {0.05f, 0.05f, 0.1f, 0.3f});
  icon("rim", finger, {0, 0}, 190, "icon_finger_rim", {0.1f, 0.1f, 0.16f, 0.9f});
  icon("hand", finger, {0, 0}, 190, "icon_finger", kWhite);
  finger->SetActive(false);
  auto* fh = fingerHost->AddComponent<FingerHint>();
  fh->finger = finger;
  if (base) base->fingerHint = fingerHost;
}

}  // namespace GameScene
