// The tower controller: scene start, building a level, turning the tower, stripping layers.
#include "tower/TowerController.h"

#include <algorithm>

#include "common/SceneNames.h"
#include "common/StoredKeys.h"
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
#include "profile/RunState.h"
#include "services/AdManager.h"
#include "services/DeviceUtil.h"
#include "services/MediationAds.h"
#include "tower/FingerHint.h"
#include "tower/LayerDecorations.h"
#include "tower/LevelBuilder.h"
#include "tower/ThemeChooser.h"
#include "tower/TowerRotation.h"

using engine::Prefs;

namespace {
// The ad mediation front end (interstitials, rewarded videos, banners).
void initAdFrontEnd() { MediationAds::Initialize(); }
// Vibration and device facts.
void initDeviceUtilities() { DeviceUtil::Initialize(); }

void show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}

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
  // Goes below 0 when more were collected than the table asks for; the loop in AddPickups then
  // places none. With a box count of 3 and 1 collected, 2 remain.
  return p - got;
}

}  // namespace

// ---------------------------------------------------------------- scene load and start

engine::Vec3 TowerController::ballPosition() const { return events ? events->BallPosition() : engine::Vec3{}; }

void TowerController::Awake() {
  initAdFrontEnd();
  initDeviceUtilities();
  engine::Application::SetTargetFrameRate(60);
  speedHistory.clear();

  // The wipe must come before LoadProfile, which would otherwise load from the old store. Clearing
  // the flag makes it happen once.
  if (wipeStoreOnLoad) {
    Profile::Current().Wipe();
    wipeStoreOnLoad = false;
  }
  LoadProfile();
}

void TowerController::LoadProfile() {
  Profile::Current().Load();
  levelTableInUse = &Profile::Current().LevelTable();
  // The first layer survives DeleteLayers, so its candy and spider children are hidden here before
  // another level uses it. Only direct children are looked at.
  if (!layers.empty())
    if (engine::GameObject* first = layers[0].get())
      for (engine::GameObject* child : first->children())
        if (child->tag == Tag::kCandy || child->tag == Tag::kSpider) child->SetActive(false);
}

void TowerController::Start() {
  if (events) events->SceneStarted();
  // currentLevel counts from 0, hence the + 1: with a start level of 10 the offer unlocks at
  // currentLevel 10, the eleventh level.
  if (Profile::Current().currentLevel + 1 > Config::variables().getInt(Config::GiftStartLevel, "NULL") &&
      Prefs::GetInt(StoredKey::kLimitedOfferUnlocked) == 0)
    Prefs::SetInt(StoredKey::kLimitedOfferUnlocked, 1);
  // A one-shot request, cleared before it is acted on so that a later scene load shows the menu
  // again. StartGame is the fallback when there are no events or they decline.
  if (RunState::Current().startNextLevelOnLoad) {
    RunState::Current().startNextLevelOnLoad = false;
    if (!events || !events->StartNextLevel()) StartGame();
    return;
  }
  ThemeFirstLayer();
  Theme* theme = ThemeChooser::Chosen();
  StripFirstLayerForMenu(theme ? theme->type : ThemeType::Default);
}

// ---------------------------------------------------------------- a game

void TowerController::StartGame() {
  Profile::Current().startStamp = TimeFormats::ProfileStampNow();
  Prefs::SetString(StoredKey::kStartStamp, Profile::Current().startStamp);
  // The profile is reloaded before the build, since CreateLevel takes the level, the stamina and
  // the hell stage from it.
  DeleteLayers();
  LoadProfile();
  CreateLevel();
  if (events) events->GameStarted();
  Profile::Current().forcedBreaks = 0;
  Profile::Current().videosShown = 0;
  // After the build, so CreateLevel still saw the failures since the previous start.
  for (const char* key : {StoredKey::kFailCount, StoredKey::kReviveCount, StoredKey::kBoostCount,
                          StoredKey::kFlashCount, StoredKey::kReviveUseCount, StoredKey::kAdReviveUseCount})
    Prefs::SetInt(key, 0);
  RunState::Current().playStart = engine::WallClock::NowLocal();
  (void)AdManager::GetTimeStamp(true);
}

// Layer 0 is kept for the next level; only the layers after it are destroyed. The list is cut in
// step, so no emptied references stay in it.
void TowerController::DeleteLayers() {
  engine::World& w = engine::World::Current();
  for (size_t i = 1; i < layers.size(); ++i)
    if (engine::GameObject* g = layers[i].get()) w.Destroy(g);
  if (layers.size() > 1) layers.resize(1);
}

void TowerController::CreateLevel() {
  RunState::Current().playState = PlayState::Playing;
  const int L = Profile::Current().currentLevel;
  if (!Prefs::HasKey(StoredKey::kFirstPlay)) {
    show(dragHint, true);
    if (engine::GameObject* g = fingerHint.get())
      if (auto* finger = g->GetComponent<FingerHint>()) finger->Arm();
  }
  if (!Profile::Current().infiniteStamina && Profile::Current().stamina <= 0) {
    if (events) events->OutOfStamina();
    return;
  }

  CsvTable* table = nullptr;
  int row = 0;
  // The later choice wins: a rewardRow other than −1 picks the reward table, and a hell stage
  // other than 0 overrides both. On the normal table 300 rows repeat: level 0 reads row 1, level
  // 299 row 300, level 300 row 1 again, and −1 row 300.
  if (RunState::Current().rewardRow == -1) {
    table = &Config::levelTable();
    row = (L % 300 + 300) % 300 + 1;  // a negative level from a damaged store still lands on a row
  } else {
    table = &Config::rewardLevelTable();
    row = RunState::Current().rewardRow;
  }
  const bool hellMode = Profile::Current().hellStage != 0;
  if (hellMode) {
    table = &Config::hellLevelTable();
    row = Profile::Current().hellStage;
  }
  levelTableInUse = table;
  const LevelRules::LevelRow level = LevelRules::ReadRow(*table, row);
  if (hellMode)
    if (events) events->StageNamed(level.name);

  const std::vector<std::string> manualEntries = LevelRules::ManualEntries(level.manual);
  const bool manual = !manualEntries.empty();
  // The total comes from the hand-made list if there is one, else from the grade sum of a hell
  // stage, else from GradedTotal. From level 301 GradedTotal is also handed row 300: on the normal
  // table level 450 sits on row 151 and row 300 is read besides, while level 599 is on row 300
  // already.
  int total = 0;
  if (manual)
    total = int(manualEntries.size());
  else if (hellMode)
    total = level.DegreeSum();
  else
    total = LevelRules::GradedTotal(L, level, L >= 301 && row != 300 ? LevelRules::ReadRow(*table, 300) : level);

  // StripLayer reads levelKind and is handed to the builder as a callback, so this must be set
  // before the build.
  Profile::Current().levelKind = level.type;
  Profile::Current().levelColor = level.color;

  // The builder works on the controller's own members through these pointers; BuildPole further
  // down takes nextLayerY after the layers and the finish are placed.
  TowerSite site;
  site.tower = gameObject();
  site.layers = &layers;
  site.nextLayerY = &nextLayerY;
  site.nextLayerAngle = &nextLayerAngle;
  site.lists = {&begin, &easy, &mid, &hard, &harder, &hell};
  site.finish = finish;
  site.stripLayer = [this](int i) { StripLayer(i); };
  // Without a chosen theme themeLayer stays unset and, below, no pole is built.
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
  if (Profile::Current().hellStage == 0) AddPickups();

  if (events) events->LevelBuilt();
  // Asks for the chosen theme again, after LevelBuilt has run, rather than using `theme` from
  // above.
  ThemeFirstLayer();
  show(firstLayer, true);
  show(poleRoot, true);
  if (events) events->PlayBegins(Profile::Current().hellStage != 0);
}

void TowerController::AddPickups() {
  const int n = int(layers.size());
  // Level 8 uses layer 5, so six layers are the least that will do; the clamp in `pick` also needs
  // n − 2 to be at least 1.
  if (n < 6) return;
  const int L = Profile::Current().currentLevel;
  const engine::Vec3 ball = ballPosition();
  auto layer = [this](int i) { return layers[size_t(i)].get(); };
  // A short tower has no layer 6 … N − 7; the extra then goes on a generated layer, never on
  // the first layer or the finish.
  auto pick = [n](int lo, int hiInclusive) {
    // With 20 layers pick(6, 13) gives a layer in 6 … 13. With 8 layers the call is pick(6, 1),
    // whose bounds cross, and the clamp brings the result into 1 … 6.
    int i = engine::Random::Range(lo, hiInclusive + 1);
    return std::clamp(i, 1, n - 2);
  };
  // Levels 4 to 8 put the boost on a fixed spot, layer 1 to 5 at 270 degrees; from level 9 on both
  // layer and angle are random.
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
  // Holds for levels 4, 9, 14 and so on while either of the two skins is not yet owned. Layers are
  // drawn one by one, so two pumpkins may share a layer.
  if ((L + 1) % 5 == 0 && (!Profile::Current().OwnsSkin(6) || !Profile::Current().OwnsSkin(7))) {
    const int copies = pumpkinsLeft();
    for (int k = 0; k < copies; ++k) {
      int i = pick(2, n - 3);
      LevelBuilder::PlacePickup(layer(i), pumpkin, engine::Random::Range(0.0f, 360.0f), ball);
    }
  }
}

// Only the numbers are reset; the tower object itself turns at the next Update that gets past the
// BallInPlay test.
void TowerController::TurnBackToStart() {
  currentAngle = 0.0f;
  Profile::Current().towerAngle = 0.0f;
}

// ---------------------------------------------------------------- rotation

void TowerController::Update() {
  PerformanceScope scope("Base");
  if (!events || !events->BallInPlay()) return;
  DragState drag{currentAngle, currentAngleSpeed, startPosX, speedHistory};
  const bool blocked = RunState::Current().playState == PlayState::UnderAd || events->DragBlocked();
  // Blocking leaves out the drag and key steps only; the coast step below still runs.
  if (!blocked) {
    const DragTuning tuning{rotateSpeed, maxRotSpeed, minSwipeDistX, minReleaseDistX};
    const float before = currentAngle;
    DragFrameStep(drag, tuning, engine::Input::pointerEvents(), engine::Input::GetMouseButton(0),
                  engine::Input::mousePosition().x, engine::Screen::Current().width);
    KeyTurnStep(drag, tuning, turnKeys_.Push(), engine::Time::deltaTime);
    // Compared before the coast step, so frames in which the tower merely coasts are not counted
    // as the player's.
    if (currentAngle != before) ++playerTurnFrames;
  }
  DragCoastStep(drag, engine::Time::deltaTime);
  Profile::Current().towerAngle = currentAngle;
  gameObject()->SetLocalRotation(engine::Quat::AngleAxis(currentAngle, engine::Vec3::up()));
}

// ---------------------------------------------------------------- decorations

void TowerController::StripLayer(int index) {
  if (index < 0 || size_t(index) >= layers.size()) return;
  LayerDecorations::StripLayer(layers[size_t(index)].get(), Profile::Current().levelKind, ThemeChooser::Chosen());
}

void TowerController::StripChild(ThemeType type, engine::GameObject* child) {
  LayerDecorations::StripChild(type, child, ThemeChooser::Chosen());
}

// Takes the first layer from `layers`, unlike ThemeFirstLayer, which uses the reference firstLayer
// and so does not depend on the list.
void TowerController::StripFirstLayerForMenu(ThemeType type) {
  if (layers.empty()) return;
  LayerDecorations::StripForMenu(layers[0].get(), type, ThemeChooser::Chosen());
}

void TowerController::ThemeFirstLayer() { LayerDecorations::ThemeFirstLayer(firstLayer.get(), ThemeChooser::Chosen()); }
