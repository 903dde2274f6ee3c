// The tower controller: scene start, building a level, turning the tower, stripping layers.
#include "tower/TowerController.h"

#include <algorithm>

#include "ball/BallController.h"
#include "ball/CameraController.h"
#include "ball/ThemeChooser.h"
#include "common/SceneNames.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "diagnostics/PerformanceRecorder.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "profile/StoredKeys.h"
#include "services/AdManager.h"
#include "services/DeviceUtil.h"
#include "services/MediationAds.h"
#include "tower/LayerDecorations.h"
#include "tower/LevelBuilder.h"
#include "tower/TowerRotation.h"
#include "ui/Localization.h"
#include "ui/ShopPageSwitcher.h"
#include "ui/UiController.h"

using engine::Prefs;

namespace {
// The ad mediation front end (interstitials, rewarded videos, banners).
void initAdFrontEnd() { MediationAds::Initialize(); }
// Vibration and device facts.
void initDeviceUtilities() { DeviceUtil::Initialize(); }

// Without a UI there is nobody to ask for a video, so the ad manager is not even created.
void requestRewardedVideoIfNone() {
  UiController* ui = UiController::Instance();
  if (!ui) return;
  AdManager* ads = AdManager::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) ui->tryRequestRewardedVideoAd();
}

// A start without stamina opens the shop on its stamina packs instead of building the level.
void showStaminaShop() {
  if (UiController* ui = UiController::Instance())
    if (ShopPageSwitcher* pages = ui->shopPages.get()) pages->ShowShop(1);
}

void playFrontSceneEffect() {
  if (BallController* ball = BallController::Instance()) ball->playFrontSceneEffect();
}

void startCameraFollow() {
  if (CameraController* cam = CameraController::Instance()) cam->following = true;
}

void show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}

// The text of a key, or the key itself when the table has no such line.
std::string localized(const std::string& key) { return Localization::TextOr(key); }

// Deaths on one level counted toward the easing. More passes than a level has layers change
// nothing, and no level has this many; a larger stored count is damage.
constexpr int kMaxFailCount = 10000;
// Pumpkins one level may hold; the shipped table asks for 3.
constexpr int kMaxPumpkins = 20;

int storedFailCount() {
  const int f = Prefs::GetInt(StoredKey::kFailCount);
  if (f <= kMaxFailCount) return f;
  GameLog::Warning("[Base] stored \"FailCount\" " + std::to_string(f) + " is past " + std::to_string(kMaxFailCount) +
                   "; read as " + std::to_string(kMaxFailCount));
  return kMaxFailCount;
}

// Pumpkins still to place on this level: the table's box count less those already collected.
int pumpkinsLeft() {
  const int box = Config::variables().getInt(Config::PumpkinBoxCount, "NULL");
  const int p = std::clamp(box, 0, kMaxPumpkins);
  if (p != box)
    GameLog::Warning("[Base] variable.csv row " + std::to_string(Config::PumpkinBoxCount) +
                     " (PumpinBoxCount): " + std::to_string(box) + " is outside 0 … " + std::to_string(kMaxPumpkins) +
                     "; read as " + std::to_string(p));
  int got = Prefs::GetInt(StoredKey::kGotPumpkinCount);
  if (got < 0) {
    GameLog::Warning("[Base] stored \"GotPumpinCount\" " + std::to_string(got) + " is below 0; read as 0");
    got = 0;
  }
  return p - got;
}

engine::Vec3 ballPosition() {
  BallController* ball = BallController::Instance();
  return ball ? ball->gameObject()->position() : engine::Vec3{};
}
}  // namespace

// ---------------------------------------------------------------- scene load and start

void TowerController::Awake() {
  initAdFrontEnd();
  initDeviceUtilities();
  engine::Application::SetTargetFrameRate(60);
  speedHistory.clear();

  if (wipeStoreOnLoad) {
    Profile::Wipe();
    wipeStoreOnLoad = false;
  }
  LoadProfile();
}

void TowerController::LoadProfile() {
  Profile::Load();
  levelTableInUse = &Profile::LevelTable();
  if (!layers.empty())
    if (engine::GameObject* first = layers[0].get())
      for (engine::GameObject* child : first->children())
        if (child->tag == Tag::kCandy || child->tag == Tag::kSpider) child->SetActive(false);
}

void TowerController::Start() {
  requestRewardedVideoIfNone();
  if (Profile::currentLevel + 1 > Config::variables().getInt(Config::GiftStartLevel, "NULL") &&
      Prefs::GetInt(StoredKey::kLimitedOfferUnlocked) == 0)
    Prefs::SetInt(StoredKey::kLimitedOfferUnlocked, 1);
  if (BallController::startNextLevelOnLoad) {
    BallController::startNextLevelOnLoad = false;
    startCameraFollow();
    if (UiController* ui = UiController::Instance())
      ui->GamePlay();
    else
      StartGame();
    return;
  }
  ThemeFirstLayer();
  Theme* theme = ThemeChooser::Chosen();
  StripFirstLayerForMenu(theme ? theme->type : ThemeType::Default);
}

// ---------------------------------------------------------------- a game

void TowerController::StartGame() {
  Profile::startStamp = TimeFormats::ProfileStampNow();
  Prefs::SetString(StoredKey::kStartStamp, Profile::startStamp);
  DeleteLayers();
  LoadProfile();
  CreateLevel();
  if (BallController* ball = BallController::Instance()) ball->launchPending = true;
  Profile::forcedBreaks = 0;
  Profile::videosShown = 0;
  // After the build, so CreateLevel still saw the failures since the previous start.
  for (const char* key : {StoredKey::kFailCount, StoredKey::kReviveCount, StoredKey::kBoostCount,
                          StoredKey::kFlashCount, StoredKey::kReviveUseCount, StoredKey::kAdReviveUseCount})
    Prefs::SetInt(key, 0);
  BallController::playStart = engine::WallClock::NowLocal();
  (void)AdManager::GetTimeStamp(true);
}

void TowerController::DeleteLayers() {
  engine::World& w = engine::World::Current();
  for (size_t i = 1; i < layers.size(); ++i)
    if (engine::GameObject* g = layers[i].get()) w.Destroy(g);
  if (layers.size() > 1) layers.resize(1);
}

void TowerController::CreateLevel() {
  BallController::playState = PlayState::Playing;
  const int L = Profile::currentLevel;
  if (!Prefs::HasKey(StoredKey::kFirstPlay)) show(dragHint, true);
  if (!Profile::infiniteStamina && Profile::stamina <= 0) {
    showStaminaShop();
    return;
  }

  CsvTable* table = nullptr;
  int row = 0;
  if (BallController::rewardRow == -1) {
    table = &Config::levelTable();
    row = (L % 300 + 300) % 300 + 1;  // a negative level from a damaged store still lands on a row
  } else {
    table = &Config::rewardLevelTable();
    row = BallController::rewardRow;
  }
  const bool hellMode = Profile::hellStage != 0;
  if (hellMode) {
    table = &Config::hellLevelTable();
    row = Profile::hellStage;
  }
  levelTableInUse = table;
  const LevelRules::LevelRow level = LevelRules::ReadRow(*table, row);
  if (hellMode)
    if (UiController* ui = UiController::Instance()) ui->ShowStageText(localized(level.name));

  const std::vector<std::string> manualEntries = LevelRules::ManualEntries(level.manual);
  const bool manual = !manualEntries.empty();
  int total = 0;
  if (manual)
    total = int(manualEntries.size());
  else if (hellMode)
    total = level.DegreeSum();
  else
    total = LevelRules::GradedTotal(L, level, L >= 301 && row != 300 ? LevelRules::ReadRow(*table, 300) : level);

  Profile::levelKind = level.type;
  Profile::levelColor = level.color;

  TowerSite site;
  site.tower = gameObject();
  site.layers = &layers;
  site.nextLayerY = &nextLayerY;
  site.nextLayerAngle = &nextLayerAngle;
  site.lists = {&begin, &easy, &mid, &hard, &harder, &hell};
  site.finish = finish;
  site.stripLayer = [this](int i) { StripLayer(i); };
  Theme* theme = ThemeChooser::Chosen();
  if (theme) site.themeLayer = [theme](engine::GameObject* layer) { LayerDecorations::PaintSegments(layer, *theme); };

  if (manual) {
    LevelBuilder::BuildManual(site, LevelRules::ParseManual(manualEntries));
  } else {
    // Hell stages without a hand-made layout are counted by grade like normal levels, but
    // without the deep-level extras and the easing, which belong to the numbered levels.
    gradeCounts = hellMode ? LevelRules::GradeCounts{} : LevelRules::GradedCounts(L, level);
    if (hellMode)
      for (int i = 1; i <= 10; ++i) gradeCounts[size_t(i)] = level.degree[size_t(i)];
    else
      LevelRules::EaseForFailures(gradeCounts, L, storedFailCount(),
                                  Config::variables().getInt(Config::FailBlessCount, "NULL"));
    LevelBuilder::BuildGraded(site, gradeCounts, total);
  }
  LevelBuilder::PlaceFinish(site);

  if (theme) {
    engine::MaterialPtr poleMat = theme->poleMaterial;
    LevelBuilder::BuildPole(poleRoot.get(), polePiece, nextLayerY, [poleMat](engine::GameObject* piece) {
      if (!poleMat) return;
      if (auto* r = piece->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(poleMat);
    });
  }

  const engine::Vec3 ball = ballPosition();
  LevelBuilder::ScatterBoosts(layers, boost, LevelRules::BoostCount(level), ball);
  if (Profile::hellStage == 0) AddPickups();

  playFrontSceneEffect();
  ThemeFirstLayer();
  show(firstLayer, true);
  show(poleRoot, true);
  if (BallController* m = BallController::Instance()) m->inPlay = true;
  if (UiController* ui = UiController::Instance()) {
    show(Profile::hellStage == 0 ? ui->infoBar : ui->hellInfoBar, true);
    show(ui->gameScreen, true);
  }
}

void TowerController::AddPickups() {
  const int n = int(layers.size());
  if (n < 6) return;
  const int L = Profile::currentLevel;
  const engine::Vec3 ball = ballPosition();
  auto layer = [this](int i) { return layers[size_t(i)].get(); };
  // A short tower has no layer 6 … N − 7; the extra then goes on a generated layer, never on
  // the first layer or the finish.
  auto pick = [n](int lo, int hiInclusive) {
    int i = engine::Random::Range(lo, hiInclusive + 1);
    return std::clamp(i, 1, n - 2);
  };
  if (L >= 4 && L <= 8) {
    LevelBuilder::PlacePickup(layer(L - 3), boost, 270.0f, ball);
  } else if (L >= 9) {
    int i = pick(6, n - 7);
    LevelBuilder::PlacePickup(layer(i), boost, engine::Random::Range(0.0f, 360.0f), ball);
  }
  if (L >= 48) {
    int i = pick(6, n - 7);
    LevelBuilder::PlacePickup(layer(i), flash, engine::Random::Range(0.0f, 360.0f), ball);
  }
  if ((L + 1) % 5 == 0 && (!Profile::OwnsSkin(6) || !Profile::OwnsSkin(7))) {
    const int copies = pumpkinsLeft();
    for (int k = 0; k < copies; ++k) {
      int i = pick(2, n - 3);
      LevelBuilder::PlacePickup(layer(i), pumpkin, engine::Random::Range(0.0f, 360.0f), ball);
    }
  }
}

void TowerController::TurnBackToStart() {
  currentAngle = 0.0f;
  Profile::towerAngle = 0.0f;
}

// ---------------------------------------------------------------- rotation

void TowerController::Update() {
  PerformanceScope scope("Base");
  BallController* ball = BallController::Instance();
  if (!ball || !ball->inPlay) return;
  DragState drag{currentAngle, currentAngleSpeed, startPosX, speedHistory};
  UiController* ui = UiController::Instance();
  const bool blocked = BallController::playState == PlayState::UnderAd || !ball->gameStarted ||
                       (ui && (UiController::Shown(ui->messagePanel) || UiController::Shown(ui->shopBox)));
  if (!blocked)
    DragFrameStep(drag, {rotateSpeed, maxRotSpeed, minSwipeDistX, minReleaseDistX}, engine::Input::pointerEvents(),
                  engine::Input::GetMouseButton(0), engine::Input::mousePosition().x, engine::Screen::Current().width);
  DragCoastStep(drag, engine::Time::deltaTime);
  Profile::towerAngle = currentAngle;
  gameObject()->SetLocalRotation(engine::Quat::AngleAxis(currentAngle, engine::Vec3::up()));
}

// ---------------------------------------------------------------- decorations

void TowerController::StripLayer(int index) {
  if (index < 0 || size_t(index) >= layers.size()) return;
  LayerDecorations::StripLayer(layers[size_t(index)].get(), Profile::levelKind, ThemeChooser::Chosen());
}

void TowerController::StripChild(ThemeType type, engine::GameObject* child) {
  LayerDecorations::StripChild(type, child, ThemeChooser::Chosen());
}

void TowerController::StripFirstLayerForMenu(ThemeType type) {
  if (layers.empty()) return;
  LayerDecorations::StripForMenu(layers[0].get(), type, ThemeChooser::Chosen());
}

void TowerController::ThemeFirstLayer() { LayerDecorations::ThemeFirstLayer(firstLayer.get(), ThemeChooser::Chosen()); }
