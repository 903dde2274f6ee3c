// The ball's motion between contacts: start-up, the drag model, passing layers and scoring,
// the combo indicators, hell progress, the upward kicks, and the small extras of the ball.
#include <algorithm>

#include "ball/BallController.h"
#include "ball/BallHeat.h"
#include "ball/BallHelpers.h"
#include "ball/ColorScheme.h"
#include "ball/ComboCount.h"
#include "ball/FlyingRewardIcon.h"
#include "ball/PlayScreens.h"
#include "ball/PumpkinRewardPopups.h"
#include "ball/ScorePopups.h"
#include "common/SceneNames.h"
#include "common/StoredKeys.h"
#include "config/Config.h"
#include "config/Localization.h"
#include "diagnostics/GameLog.h"
#include "diagnostics/PerformanceRecorder.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "services/AdManagerStarter.h"
#include "services/DeviceUtil.h"
#include "tower/TowerController.h"

using engine::Prefs;
using namespace BallHelpers;

namespace BallHelpers {
std::string localized(const std::string& key, const std::string& xxx) { return Localization::TextOr(key, xxx); }
bool rewardLevel() { return Profile::Current().levelKind == 2; }
// Ids outside the stored text count as not owned, so callers may pass an id without checking it
// first. Any character other than '0' means owned.
bool ownedSkin(int id) {
  return id >= 0 && size_t(id) < Profile::Current().ownedSkins.size() &&
         Profile::Current().ownedSkins[size_t(id)] != '0';
}
}  // namespace BallHelpers

namespace {
// The platform's game services, played by a local stand-in: the one local user signs in at
// once and the result is reported like the real callback would.
struct LocalGameServices {
  static bool Authenticated() { return RunState::Current().signedIn; }
  static void Authenticate(void (*callback)(bool)) {
    // The flag is set before the callback runs, so Authenticated() is already true inside it. The
    // callback also finishes before Authenticate returns.
    RunState::Current().signedIn = true;
    callback(true);
  }
};

float lerp01(float a, float b, float x) { return a + (b - a) * std::clamp(x, 0.0f, 1.0f); }

// A list too short for the slot reads as hidden, and showSlot ignores the same case, so a scene
// may leave effect slots out.
bool slotShown(const std::vector<engine::ObjectRef>& list, size_t i) { return i < list.size() && shown(list[i]); }
void showSlot(std::vector<engine::ObjectRef>& list, size_t i, bool on) {
  if (i < list.size()) show(list[i], on);
}
// A trail grows longer faster than it grows wide.
void growSlot(std::vector<engine::ObjectRef>& list, size_t i, float growth) {
  if (i >= list.size()) return;
  engine::GameObject* g = list[i].get();
  if (!g) return;
  // The length takes the full growth and the two widths its square root: growth 2.25 gives a scale
  // of 1.5, 2.25, 1.5. The scale is written only when it differs, since Update calls this every
  // frame.
  const engine::Vec3 want{std::sqrt(growth), growth, std::sqrt(growth)};
  if (!(g->localScale() == want)) g->SetLocalScale(want);
}
}  // namespace

// ---------------------------------------------------------------- start-up

void BallController::Awake() {
  // StartBase, StartWorld, StartShort and StartAnimations pick from this list by index, so the
  // order of the first four names must stay.
  versionNames = {"Base",        "WorldBuilder", "ShorterLevels", "Animations", "ShorterLevelsBigger",
                  "Colorchange", "Powerup"};
  // rewardRow starts at -1 with the process; nothing in play sets it, and a reward row chosen
  // before the load (tests, the reward box) must reach the tower.
  AdManagerStarter::SingletonAndCreate();
  if (auto* p = batEffect.get()) p->Stop();
  if (auto* p = fireworksEffect.get()) p->Stop();
}

void BallController::Start() {
  const std::string storedSkins = Prefs::GetString(StoredKey::kOwnedSkins);
  // The mended text goes into the profile first, because the check of the worn skin further down
  // relies on it. Prefs are rewritten only if mending changed a text that was not empty.
  Profile::Current().ownedSkins = Profile::MendSkins(storedSkins);
  Profile::Current().currentSkin = Prefs::GetInt(StoredKey::kCurrentSkin);
  if (Profile::Current().ownedSkins != storedSkins) {
    // A fresh profile has no text yet: nothing to mend, nothing to say.
    if (!storedSkins.empty()) {
      GameLog::Warning("[mc] \"strSkin\" \"" + storedSkins +
                       "\" is not 20 characters of 0 and 1; the owned skins are kept");
      Prefs::SetString(StoredKey::kOwnedSkins, Profile::Current().ownedSkins);
    }
  }
  if (!Profile::Current().OwnsSkin(Profile::Current().currentSkin)) {
    // Only an owned skin is worn; a save naming another wears the first.
    if (Prefs::HasKey(StoredKey::kCurrentSkin)) {
      GameLog::Warning("[mc] stored \"currentSkin\" " + std::to_string(Profile::Current().currentSkin) +
                       " is not an owned skin; read as 0");
      Prefs::SetInt(StoredKey::kCurrentSkin, 0);
    }
    Profile::Current().currentSkin = 0;
  }
  Profile::LoadList(StoredKey::kSkinMaterials, Profile::Current().skinMaterialList, Profile::Current().skinMaterials);

  currentObjectLevel = Prefs::GetInt(StoredKey::kObjectLevel);
  UpdateObjects();
  landedSegment.reset(nullptr);
  // The labels must be resolved before the texts below are set, as the scene may have left them
  // unset.
  resolvePanels();
  setText(best, localized("BEST_SCORE") + " " + std::to_string(Prefs::GetInt(StoredKey::kBestScore)));
  // Levels are stored from 0 and shown from 1: stored level 0 reads "1" on the left and "2" on the
  // right.
  setText(levelFrom, std::to_string(Profile::Current().currentLevel + 1));
  setText(levelTo, std::to_string(Profile::Current().currentLevel + 2));
  SocialAuthenticate();
}

// ---------------------------------------------------------------- the frame

TowerController* BallController::theTower() const {
  // A tower set on the ball wins; the shared instance is only the fallback, and the result can
  // still be null.
  if (TowerController* t = tower.get()) return t;
  return TowerController::Instance();
}

int BallController::layerCount() const {
  TowerController* base = theTower();
  return base ? int(base->layers.size()) : 0;
}

// Gives null without a tower or once the index has run past the last layer. Update then stops
// calling passLayer.
engine::GameObject* BallController::nextLayer() const {
  TowerController* base = theTower();
  if (!base || nextLayerIndex < 0 || size_t(nextLayerIndex) >= base->layers.size()) return nullptr;
  return base->layers[size_t(nextLayerIndex)].get();
}

float BallController::DragFor(bool withFall) const {
  const int n = layerCount();
  const float t = n > 1 ? float(nextLayerIndex) / float(n - 1) : 0.0f;
  float drag = lerp01(startDrag, finalDrag, t);
  if (withFall) drag -= lerp01(0.1f, 1.68f, dropTime / 1.98f);
  return drag;
}

void BallController::Update() {
  PerformanceScope scope("mc");
  const float dt = engine::Time::deltaTime;
  dropTime += dt;
  setText(scoreNowText, std::to_string(scoreNow));
  setText(scoreText, std::to_string(RunState::Current().score));

  const int n = layerCount();
  if (Profile::Current().hellStage != 0) {
    if (screens) screens->ShowHellProgress(nextLayerIndex, n - nextLayerIndex - 1);
    if (nextLayerIndex > 0 && n > 1) {
      // With 11 layers and nextLayerIndex 5 this is 5 * 100 / 10 = 50 percent. It is at least 1
      // once a layer has been passed, and the stored rate is only ever raised, so a worse run
      // keeps the old best.
      int rate = std::clamp(nextLayerIndex * 100 / (n - 1), 1, 100);
      if (Profile::Current().HellRate(Profile::Current().hellStage) < rate)
        Profile::Current().SetHellRate(Profile::Current().hellStage, rate);
    }
  }

  // The physics layer never sees a negative drag: base − fall goes below 0 late in a fall.
  engine::Rigidbody* rb = body();
  // While the flash runs the drag is left alone here. On the frame it ends the drag returns
  // without the fall part, and the next frame takes the normal branch again.
  if (flashTime <= 0.0f) {
    if (rb) rb->drag = std::max(0.0f, DragFor(true));
  } else {
    flashTime -= dt;
    if (flashTime <= 0.0f) {
      flashTime = 0.0f;
      if (rb) rb->drag = std::max(0.0f, DragFor(false));
    }
  }

  // At most one layer is passed per frame; if the ball is already below two, the second follows on
  // the next frame. This comes before the trail and heat code so that those see the new combo.
  if (engine::GameObject* layer = nextLayer())
    if (gameObject()->position().y < layer->position().y) passLayer();

  const int L = Profile::Current().currentLevel;
  const bool shield = shieldShown();
  // The combo grows by L + 1 per layer, so the limits scale with the level. At L = 4 the step is
  // 5: fever needs more than 10 and super more than 15, which a run of three and four layers
  // reaches. A boost counts as super even with the shield up.
  const bool super = inBoost || (!shield && flashTime <= 0.0f && combo > int64_t(L) * 3 + 3);
  if (!super) {
    if (ColorScheme* c = colorScheme.get()) c->EndGlow();
    show(psGlow ? psGlow->gameObject() : nullptr, false);
  }
  // Slot 3 has to be set before the fever test, which reads it back to keep both trails from
  // showing together.
  showSlot(skinEffectList, 3, super);
  const bool fever = !shield && flashTime <= 0.0f && !slotShown(skinEffectList, 3) && combo > int64_t(L) * 2 + 2;
  showSlot(skinEffectList, 2, fever);
  const float growth = TrailGrowth(combo, L);
  growSlot(skinEffectList, 2, growth);
  growSlot(skinEffectList, 3, growth);
  const int heatNow = HeatLevel();
  if (BallHeat* h = heat.get()) h->Show(heatNow);
  // Outside running play the counter is given 0, whatever the combo still holds.
  if (ComboCount* c = comboCount.get()) c->Show(gameStarted && inPlay ? Streak() : 0, heatNow);

  if (mat) mat->bounciness = scoreNow != 0 ? 0.9f : 0.0f;
}

// Handles one layer that the ball has dropped below: sound, breaking, effect, score and combo. The
// layer counts as hit when landedSegment is a child of it, otherwise as a clean pass; the two
// cases score differently. Afterwards nextLayerIndex points one layer further down.
void BallController::passLayer() {
  TowerController* base = theTower();
  engine::GameObject* layer = nextLayer();
  if (!base || !layer) return;
  const int L = Profile::Current().currentLevel;
  const int n = int(base->layers.size());
  if (auto* s = pass.get()) {
    // Uses the combo from before this layer. Each layer in the run adds 0.2: at L = 1 a combo of 4
    // gives 4 * 0.2 / 2 + 1 = 1.4.
    s->pitch = float(combo) * 0.2f / float(L + 1) + 1.0f;
    s->Play();
  }
  BreakLayer(layer, false);
  if (screens) screens->LayerPassed();
  show(bestUI, false);

  engine::GameObject* landed = landedSegment.get();
  const bool fellThrough = landed && landed->parent() == layer;
  // The pickup effect appears at the piece that was hit, or at the layer's own position after a
  // clean pass.
  engine::Vec3 at = fellThrough ? landed->position() : layer->position();
  if (psPickup)
    engine::World::Current().Instantiate(psPickup, at, engine::Quat::Euler({-90, 0, 0}), stillEffects.get());
  ++nextLayerIndex;
  if (nextLayerIndex >= n) GameLog::Error(fellThrough ? "xia:mc line 263" : "xia:mc line 250");
  // A clean pass scores the current combo and then raises it; a hit first resets the combo to one
  // step and scores that. With L = 2 and combo 6, a clean pass adds 6 and leaves 9, while a hit
  // adds 3 and leaves 3.
  if (!fellThrough) {
    RunState::Current().score = addHeld(RunState::Current().score, combo);
    if (auto* t = scorePopups.get()) t->Add(combo);
    combo = addHeld(combo, int64_t(L) + 1);
  } else {
    combo = L + 1;
    RunState::Current().score = addHeld(RunState::Current().score, combo);
    if (auto* t = scorePopups.get()) t->Add(combo);
  }
  ++fallsInRow;
  // A dash already playing is not restarted, and the death animation is not interrupted.
  if (auto* a = animator.get())
    if (!a->IsInState("die") && !a->IsInState("dash")) a->Play("dash");
  // The landing is used up here; the next layer is a clean pass unless a new landing is recorded
  // before it.
  landedSegment.reset(nullptr);
}

// Applies the kicks requested during the frame, replacing the whole velocity. If both are pending
// the launch is written last and wins, leaving 10 upward instead of 60. The flags are cleared even
// when there is no body, so a request never waits for a later frame.
void BallController::LateUpdate() {
  engine::Rigidbody* rb = body();
  if (bouncePending) {
    if (rb) rb->velocity = {0, 60, 0};
    bouncePending = false;
  }
  if (launchPending) {
    if (rb) rb->velocity = {0, 10, 0};
    launchPending = false;
  }
}

engine::Rigidbody* BallController::body() const {
  return gameObject() ? gameObject()->GetComponent<engine::Rigidbody>() : nullptr;
}

// The visibility of effect slot 6 is itself the shield state, so hiding that object for looks
// alone would also change the trail rules in Update.
bool BallController::shieldShown() const { return slotShown(skinEffectList, 6); }

float BallController::TrailGrowth(int64_t combo, int level) {
  // The fever trail comes with the third layer in a row; each one after it adds a quarter.
  const int64_t streak = combo / (int64_t(std::max(0, level)) + 1);
  return std::clamp(1.0f + kTrailGrowthPerLayer * float(std::clamp<int64_t>(streak - 3, 0, 100)), 1.0f,
                    kTrailMaxGrowth);
}

bool BallController::atSmashThreshold() const { return combo > int64_t(Profile::Current().currentLevel) * 3 + 3; }

// Uses the same combo limits as the trails in Update but ignores shield and flash, so the heat can
// be at fever or super while both trails are hidden. Changing a limit means changing it in both
// places.
int BallController::HeatLevel() const {
  if (inBoost || atSmashThreshold()) return BallHeat::kSuper;
  return combo > int64_t(Profile::Current().currentLevel) * 2 + 2 ? BallHeat::kFever : BallHeat::kPlain;
}

// Turns the combo back into layers in a row: combo 9 at level 2 is 9 / 3 = 3. The value is held
// between 0 and 999.
int BallController::Streak() const {
  return int(std::clamp<int64_t>(combo / (int64_t(std::max(0, Profile::Current().currentLevel)) + 1), 0, 999));
}

// ---------------------------------------------------------------- depth, pumpkins, icons

void BallController::addDepth() {
  // The new depth is stored before SkinEarned runs.
  Profile::Current().currentDepth = addHeld(Profile::Current().currentDepth, 1);
  Prefs::SetInt(StoredKey::kCurrentDepth, Profile::Current().currentDepth);
  SkinEarned();
}

// Draws one table row weighted by its "rate" and plays that row's outcome. Rows count from 1.
void BallController::CollectPumpkin() {
  Prefs::SetInt(StoredKey::kGotPumpkinCount, addHeld(Prefs::GetInt(StoredKey::kGotPumpkinCount), 1));
  CsvTable& table = Config::pumpkinTable();
  const int rows = table.getCount();
  int sum = 0;  // held at the int range's end, like the running total below
  for (int i = 1; i <= rows; ++i) sum = addHeld(sum, table.getInt(i, "rate"));
  // With a sum of 0 no random number is drawn. An empty table leaves chosen at 0 and a table of
  // zero rates picks row 1; both end in the default case, the fireworks.
  const int r = sum > 0 ? engine::Random::Range(0, sum) : 0;
  int chosen = 0, running = 0;
  for (int i = 1; i <= rows; ++i) {
    running = addHeld(running, table.getInt(i, "rate"));
    // The first row whose running total reaches r wins: rates 10, 20, 30 with r = 25 give totals
    // 10, then 30, so row 2 is chosen.
    if (running >= r) {
      chosen = i;
      break;
    }
  }
  auto popup = [this](const char* name) {
    if (auto* p = pumpkinPopups.get()) p->Add(name);
  };
  auto fireworksOutcome = [&] {
    playFireworks();
    popup("lihua");
  };
  // The material is collected before the tip is built, because the tip shows the total minus the
  // count held at that point.
  auto material = [&](int id, const char* name, int total) {
    CollectSkinMaterial(id);
    popup(name);
    if (screens)
      screens->ShowSkinTip(localized("GETMETIP", std::to_string(total - Profile::Current().skinMaterials[size_t(id)])),
                           id + 1);
  };
  switch (chosen) {
    case 2:
      Boost();
      popup("boost");
      break;
    case 3:
      Flash();
      popup("flash");
      break;
    case 4:
      Profile::Current().AddStamina(1, false);
      if (screens) screens->UpdateCounters();
      FlyRewardIcon("spirit");
      break;
    case 6:
      // Once skin 6 is owned this row gives material for skin 7, and once both are owned only
      // fireworks, so no material goes to a finished skin.
      if (!ownedSkin(6))
        material(6, "frank", 9);
      else if (!ownedSkin(7))
        material(7, "vampire", 66);
      else
        fireworksOutcome();
      break;
    case 7:
      if (!ownedSkin(7))
        material(7, "vampire", 66);
      else
        fireworksOutcome();
      break;
    default:
      fireworksOutcome();
      break;
  }
}

void BallController::FlyRewardIcon(const std::string& reward) {
  engine::World& w = engine::World::Current();
  engine::GameObject* canvasObj = w.Find(ObjectName::kCanvas);
  if (!canvasObj || !flyingIcon) return;
  engine::GameObject* icon = w.Instantiate(flyingIcon, canvasObj);
  icon->SetActive(true);
  // An unknown reward, or a ticket while the hell box is hidden, keeps type 0 and no target. The
  // icon is then still launched, aimed at its own position.
  engine::GameObject* target = nullptr;
  int type = 0;
  const PlayScreens* ui = screens;
  if (reward == "spirit")
    target = w.FindWithTag("spriteTargetPos"), type = 2;
  else if (reward == "revivemoney")
    target = w.FindWithTag("reveiveTargetPos"), type = 1;
  else if (reward == "ticket" && ui && ui->HellBoxShown())
    target = w.FindWithTag("ticketTargerpos"), type = 3;
  auto* mover = icon->GetComponent<FlyingRewardIcon>();
  if (!mover) return;
  // A counter on the canvas is aimed at where it is drawn; anything else at where it stands.
  engine::Vec3 aim = icon->position();
  if (target && target->GetComponent<engine::RectTransform>()) {
    // Only the offset between the two drawn centres is added: a target centred at (300, 500) and
    // an icon at (100, 200) move the aim by (200, 300).
    const engine::Vec2 d = engine::CanvasCentreOf(target) - engine::CanvasCentreOf(icon);
    aim += engine::Vec3{d.x, d.y, 0};
  } else if (target) {
    aim = target->position();
  }
  mover->target = aim;
  mover->Launch(type);
}

// ---------------------------------------------------------------- object upgrades

void BallController::UpdateObjects() {
  // Only shows objects and never hides any. A stored level beyond the list stops at the list's
  // end.
  for (int i = 0; i < currentObjectLevel && size_t(i) < objects.size(); ++i) show(objects[size_t(i)], true);
}

// Negative amounts spend. There is no lower limit here, so the caller checks the balance first, as
// LevelUp does.
void BallController::AddMoney(int money) {
  currency += money;
  Prefs::SetInt("currency", currency);
}

void BallController::LevelUp() {
  // Past the price list nothing can be afforded, which the shop then offers.
  const int price = size_t(currentObjectLevel) < currencyList.size() ? currencyList[size_t(currentObjectLevel)] : 0;
  if (currency < price) return;
  if (size_t(currentObjectLevel) >= objects.size()) {
    if (screens) screens->OpenShop();
    return;
  }
  AddMoney(-price);
  // The level is both the number of objects bought and the index of the next one. At level 0 the
  // price is currencyList[0] and the object revealed is objects[0], hence the - 1 below.
  ++currentObjectLevel;
  Prefs::SetInt(StoredKey::kObjectLevel, currentObjectLevel);
  UpdateObjects();
  if (engine::GameObject* g = objects[size_t(currentObjectLevel - 1)].get())
    if (auto* a = g->GetComponent<engine::Animator>()) a->Play("Base Layer.appear", 0.0f);
}

int BallController::NetState() const { return CurrentNetState(); }

// ---------------------------------------------------------------- cohorts and sign-in

namespace {
void switchCohort(const std::string& name) {
  // Wipes all saved progress, not just the cohort. The name must be written after the wipe or it
  // would be lost, and before the scene reloads.
  Prefs::DeleteAll();
  Prefs::SetString("PendalSetting_Cohort", name);
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneIndex());
}
}  // namespace

// The four cohort starters need the names that Awake fills in, so none may be called before it.
void BallController::StartBase() { switchCohort(versionNames[0]); }
void BallController::StartWorld() { switchCohort(versionNames[1]); }
void BallController::StartShort() { switchCohort(versionNames[2]); }
void BallController::StartAnimations() { switchCohort(versionNames[3]); }

void BallController::SocialAuthenticate() {
  // The flag lives in the run state, so a later Start in the same run does not sign in again.
  if (LocalGameServices::Authenticated()) return;
  LocalGameServices::Authenticate(&BallController::AuthCallback);
}

void BallController::AuthCallback(bool success) {
  GameLog::Info(std::string("Authentication finished: ") + (success ? "True" : "False"));
}

void BallController::PostCallback(bool success) {
  GameLog::Info(std::string("Post finished: ") + (success ? "True" : "False"));
}

// Labels of the screens that the ball fills, found by name when the scene left them unset.
void BallController::resolvePanels() {
  engine::World& w = engine::World::Current();
  auto find = [&w](engine::ObjectRef& ref, const char* name) {
    // References already set by the scene are kept; only empty ones are looked up.
    if (!ref) ref = w.Find(name, true);
  };
  find(best, "best");
  find(bestUI, "bestUI");
  find(levelFrom, "levelFrom");
  find(levelTo, "levelTo");
  find(scoreNowText, "scoreNowText");
  find(progression, "progression");
}
