// The tower side of Base: scene start, building a level, turning the tower, stripping layers.
#include "tower/Base.h"

#include <algorithm>

#include "ball/ChangeThemes.h"
#include "ball/MainCamera.h"
#include "ball/mc.h"
#include "common/TimeFormats.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "diagnostics/PerformanceRecoder.h"
#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/WallClock.h"
#include "platform/World.h"
#include "services/ZVXAdmobManager.h"
#include "tower/LayerDecorations.h"
#include "tower/LevelBuilder.h"
#include "tower/TowerRotation.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/ShopShowControll.h"
#include "ui/UI.h"

using engine::Prefs;

namespace {
// Without a UI there is nobody to ask for a video, so the ad manager is not even created.
void requestRewardedVideoIfNone() {
  UI* ui = UI::Instance();
  if (!ui) return;
  ZVXAdmobManager* ads = ZVXAdmobManager::Instance();
  if (!ads || !ads->IsRewardedVideoReady()) ui->tryRequestRewardedVideoAd();
}

// A start without stamina opens the shop on its stamina packs instead of building the level.
void showStaminaShop() {
  if (UI* ui = UI::Instance())
    if (ShopShowControll* pages = ui->shopShowControll.get()) pages->ShowShop(1);
}

void playFrontScenceEffect() {
  if (mc* ball = mc::Instance()) ball->playFrontScenceEffect();
}

void startCameraFollow() {
  if (MainCamera* cam = MainCamera::Instance()) cam->isFolloving = true;
}

void show(const engine::ObjectRef& r, bool on) {
  if (engine::GameObject* g = r.get()) g->SetActive(on);
}

// The text of a key, or the key itself when the table has no such line.
std::string localized(const std::string& key) { return LanguageLocalizationManager::TextOr(key); }

// Deaths on one level counted toward the easing. More passes than a level has layers change
// nothing, and no level has this many; a larger stored count is damage.
constexpr int kMaxFailCount = 10000;
// Pumpkins one level may hold; the shipped table asks for 3.
constexpr int kMaxPumpkins = 20;

int storedFailCount() {
  const int f = Prefs::GetInt("FailCount");
  if (f <= kMaxFailCount) return f;
  Debug::LogWarning("[Base] stored \"FailCount\" " + std::to_string(f) + " is past " + std::to_string(kMaxFailCount) +
                    "; read as " + std::to_string(kMaxFailCount));
  return kMaxFailCount;
}

// Pumpkins still to place on this level: the table's box count less those already collected.
int pumpkinsLeft() {
  const int box = Config::vardata().getInt(Config::PumpinBoxCount, "NULL");
  const int p = std::clamp(box, 0, kMaxPumpkins);
  if (p != box)
    Debug::LogWarning("[Base] variable.csv row " + std::to_string(Config::PumpinBoxCount) +
                      " (PumpinBoxCount): " + std::to_string(box) + " is outside 0 … " + std::to_string(kMaxPumpkins) +
                      "; read as " + std::to_string(p));
  int got = Prefs::GetInt("GotPumpinCount");
  if (got < 0) {
    Debug::LogWarning("[Base] stored \"GotPumpinCount\" " + std::to_string(got) + " is below 0; read as 0");
    got = 0;
  }
  return p - got;
}

engine::Vec3 ballPosition() {
  mc* ball = mc::Instance();
  return ball ? ball->gameObject()->position() : engine::Vec3{};
}
}  // namespace

// ---------------------------------------------------------------- scene start

void Base::Start() {
  requestRewardedVideoIfNone();
  if (currentLevel + 1 > Config::vardata().getInt(Config::GiftStartLevel, "NULL") &&
      Prefs::GetInt("2018.11.8GiftUIHasShow") == 0)
    Prefs::SetInt("2018.11.8GiftUIHasShow", 1);
  if (mc::go2Next) {
    mc::go2Next = false;
    startCameraFollow();
    if (UI* ui = UI::Instance())
      ui->GamePlay();
    else
      StartGame();
    return;
  }
  ThemeChangeFirstPlatform();
  Theme* theme = ChangeThemes::m_chooseTheme();
  HidePlatformsObjectOnStart(theme ? theme->m_ThemeType : ThemeType::Defualt);
}

// ---------------------------------------------------------------- a game

void Base::StartGame() {
  startTime = TimeFormats::ProfileStampNow();
  Prefs::SetString("startTime", startTime);
  deletePlatforms();
  GetBaseData();
  CreateLevel();
  if (mc* ball = mc::Instance()) ball->setStartUp = true;
  forceCount = 0;
  showADCount = 0;
  // After the build, so CreateLevel still saw the failures since the previous start.
  for (const char* key : {"FailCount", "ReviveCount", "BoostCount", "FlashCount", "ReviveUseCount", "ADReviveUseCount"})
    Prefs::SetInt(key, 0);
  mc::startTime = engine::WallClock::NowLocal();
  (void)ZVXAdmobManager::GetTimeStamp(true);
}

void Base::deletePlatforms() {
  engine::World& w = engine::World::Current();
  for (size_t i = 1; i < platforms.size(); ++i)
    if (engine::GameObject* g = platforms[i].get()) w.Destroy(g);
  if (platforms.size() > 1) platforms.resize(1);
}

void Base::CreateLevel() {
  mc::stat = userstat::PLAYING;
  const int L = currentLevel;
  if (!Prefs::HasKey("isFirstPlay")) show(m_Beginer_RightLeft, true);
  if (!isInifiteSpirite && currentSpirit <= 0) {
    showStaminaShop();
    return;
  }

  CSV* table = nullptr;
  int row = 0;
  if (mc::nextRewards == -1) {
    table = &Config::basedata();
    row = (L % 300 + 300) % 300 + 1;  // a negative level from a damaged store still lands on a row
  } else {
    table = &Config::rewardsdata();
    row = mc::nextRewards;
  }
  const bool hellMode = GameMode != 0;
  if (hellMode) {
    table = &Config::helldata();
    row = GameMode;
  }
  currentdata = table;
  const LevelRules::LevelRow level = LevelRules::ReadRow(*table, row);
  if (hellMode)
    if (UI* ui = UI::Instance()) ui->ShowStageText(localized(level.name));

  const std::vector<std::string> manualEntries = LevelRules::ManualEntries(level.manual);
  const bool manual = !manualEntries.empty();
  int total = 0;
  if (manual)
    total = int(manualEntries.size());
  else if (hellMode)
    total = level.DegreeSum();
  else
    total = LevelRules::GradedTotal(L, level, L >= 301 && row != 300 ? LevelRules::ReadRow(*table, 300) : level);

  gametype = level.type;
  currentColor = level.color;

  TowerSite site;
  site.tower = gameObject();
  site.platforms = &platforms;
  site.currentYOffset = &currentYOffset;
  site.constructAngle = &constructAngle;
  site.lists = {&begin, &easy, &mid, &hard, &harder, &hell};
  site.finish = finish;
  site.stripLayer = [this](int i) { HidePlatformsObject(i); };
  Theme* theme = ChangeThemes::m_chooseTheme();
  if (theme) site.themeLayer = [theme](engine::GameObject* layer) { LayerDecorations::PaintSegments(layer, *theme); };

  if (manual) {
    LevelBuilder::BuildManual(site, LevelRules::ParseManual(manualEntries));
  } else {
    // Hell stages without a hand-made layout are counted by grade like normal levels, but
    // without the deep-level extras and the easing, which belong to the numbered levels.
    GradeCount = hellMode ? LevelRules::GradeCounts{} : LevelRules::GradedCounts(L, level);
    if (hellMode)
      for (int i = 1; i <= 10; ++i) GradeCount[size_t(i)] = level.degree[size_t(i)];
    else
      LevelRules::EaseForFailures(GradeCount, L, storedFailCount(),
                                  Config::vardata().getInt(Config::FailBlessCount, "NULL"));
    LevelBuilder::BuildGraded(site, GradeCount, total);
  }
  LevelBuilder::PlaceFinish(site);

  if (theme) {
    engine::MaterialPtr poleMat = theme->m_ClinderMat;
    LevelBuilder::BuildPole(mainBranch.get(), UnitGeom, currentYOffset, [poleMat](engine::GameObject* piece) {
      if (!poleMat) return;
      if (auto* r = piece->GetComponent<engine::MeshRenderer>()) r->SetSharedMaterial(poleMat);
    });
  }

  const engine::Vec3 ball = ballPosition();
  LevelBuilder::ScatterBoosts(platforms, boost, LevelRules::BoostCount(level), ball);
  if (GameMode == 0) addStageBuff();

  playFrontScenceEffect();
  ThemeChangeFirstPlatform();
  show(firstPlatform, true);
  show(mainBranch, true);
  if (mc* m = mc::Instance()) m->isActive = true;
  if (UI* ui = UI::Instance()) {
    show(GameMode == 0 ? ui->InfoBox : ui->HelInfoBox, true);
    show(ui->gameScence, true);
  }
}

void Base::addStageBuff() {
  const int n = int(platforms.size());
  if (n < 6) return;
  const int L = currentLevel;
  const engine::Vec3 ball = ballPosition();
  auto layer = [this](int i) { return platforms[size_t(i)].get(); };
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
  if ((L + 1) % 5 == 0 && (!hasGotSkin(6) || !hasGotSkin(7))) {
    const int copies = pumpkinsLeft();
    for (int k = 0; k < copies; ++k) {
      int i = pick(2, n - 3);
      LevelBuilder::PlacePickup(layer(i), pumpin, engine::Random::Range(0.0f, 360.0f), ball);
    }
  }
}

void Base::Revive(int) {
  currentAngle = 0.0f;
  currentAngle2 = 0.0f;
}

// ---------------------------------------------------------------- rotation

void Base::Update() {
  PerformanceScope scope("Base");
  mc* ball = mc::Instance();
  if (!ball || !ball->isActive) return;
  DragState drag{currentAngle, currentAngleSpeed, startPosX, speedHistory};
  UI* ui = UI::Instance();
  const bool blocked = mc::stat == userstat::ADING || !ball->isGameStarted ||
                       (ui && (UI::Shown(ui->messagebox) || UI::Shown(ui->ShopBox)));
  if (!blocked)
    DragFrameStep(drag, {rotateSpeed, maxRotSpeed, minSwipeDistX, minReleaseDistX}, engine::Input::pointerEvents(),
                  engine::Input::GetMouseButton(0), engine::Input::mousePosition().x, engine::Screen::Current().width);
  DragCoastStep(drag, engine::Time::deltaTime);
  currentAngle2 = currentAngle;
  gameObject()->SetLocalRotation(engine::Quat::AngleAxis(currentAngle, engine::Vec3::up()));
}

// ---------------------------------------------------------------- decorations

void Base::HidePlatformsObject(int platcount) {
  if (platcount < 0 || size_t(platcount) >= platforms.size()) return;
  LayerDecorations::StripLayer(platforms[size_t(platcount)].get(), gametype, ChangeThemes::m_chooseTheme());
}

void Base::HidePlatformPer(ThemeType Type, engine::GameObject* child) {
  LayerDecorations::StripChild(Type, child, ChangeThemes::m_chooseTheme());
}

void Base::HidePlatformsObjectOnStart(ThemeType Type) {
  if (platforms.empty()) return;
  LayerDecorations::StripForMenu(platforms[0].get(), Type, ChangeThemes::m_chooseTheme());
}

void Base::ThemeChangeFirstPlatform() {
  LayerDecorations::ThemeFirstLayer(firstPlatform.get(), ChangeThemes::m_chooseTheme());
}
