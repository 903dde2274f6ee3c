// The ball's motion between contacts: start-up, the drag model, passing layers and scoring,
// the combo indicators, hell progress, the upward kicks, and the small extras of the ball.
#include <algorithm>

#include "ball/NewAddCoreText.h"
#include "ball/NewAddNanGuaReward.h"
#include "ball/PicMoveByCruve.h"
#include "ball/colorManager.h"
#include "ball/mc.h"
#include "ball/mcHelpers.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "diagnostics/PerformanceRecoder.h"
#include "platform/Application.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/World.h"
#include "platform/physics/Physics.h"
#include "services/InternalUtil.h"
#include "services/ZVBAdmobUtil.h"
#include "tower/Base.h"
#include "ui/LanguageLocalizationManager.h"
#include "ui/UI.h"

using engine::Prefs;
using namespace mcHelpers;

namespace mcHelpers {
std::string localized(const std::string& key, const std::string& xxx) {
  return LanguageLocalizationManager::TextOr(key, xxx);
}
bool rewardLevel() { return Base::gametype == 2; }
// One character per skin, indexed by id: with "101", skins 0 and 2 are owned and 1 is not. An id
// outside the text counts as not owned.
bool ownedSkin(int id) { return id >= 0 && size_t(id) < Base::strSkin.size() && Base::strSkin[size_t(id)] != '0'; }
}  // namespace mcHelpers

namespace {
// The platform's game services, played by a local stand-in: the one local user signs in at
// once and the result is reported like the real callback would.
struct LocalGameServices {
  // Class-wide, so a sign-in lasts through scene reloads and the next ball's Start does not repeat
  // it.
  static inline bool authenticated = false;
  static void Authenticate(void (*callback)(bool)) {
    authenticated = true;
    callback(true);
  }
};

// The screens' skin tip: a text and a skin icon for 2.6 s.
void showSkinTip(const std::string& text, int icon) {
  UI* ui = UI::Instance();
  if (!ui) return;
  setText(ui->skinText, text);
  // The icon is an index into ui->icons, one above the skin id. An index out of range leaves the
  // previous picture, while the text still changes.
  if (engine::GameObject* g = ui->skinIcon.get())
    if (auto* img = g->GetComponent<engine::Image>(); img && icon >= 0 && size_t(icon) < ui->icons.size())
      img->sprite = ui->icons[size_t(icon)];
  show(ui->skinTip, true);
  ui->skinTipTime = 2.6f;
}
void openShop() {
  if (UI* ui = UI::Instance()) ui->ShopClicked();
}

// x is clamped, so the result stays between a and b. It also works downwards, as the drag does
// from 1.5 to 0.8.
float lerp01(float a, float b, float x) { return a + (b - a) * std::clamp(x, 0.0f, 1.0f); }

// A slot the scene did not fill counts as hidden, so short effect lists need no checks elsewhere.
bool slotShown(const std::vector<engine::ObjectRef>& list, size_t i) { return i < list.size() && shown(list[i]); }
void showSlot(std::vector<engine::ObjectRef>& list, size_t i, bool on) {
  if (i < list.size()) show(list[i], on);
}
// A trail grows longer faster than it grows wide.
void growSlot(std::vector<engine::ObjectRef>& list, size_t i, float growth) {
  if (i >= list.size()) return;
  engine::GameObject* g = list[i].get();
  if (!g) return;
  // Width grows with the square root: a growth of 2.25 makes the trail 2.25 times as long but 1.5
  // times as wide.
  const engine::Vec3 want{std::sqrt(growth), growth, std::sqrt(growth)};
  // Update calls this each frame, so the scale is written only when it really changes.
  if (!(g->localScale() == want)) g->SetLocalScale(want);
}
}  // namespace

// ---------------------------------------------------------------- start-up

void mc::Awake() {
  // The order matches RelaxGameType, and the Start... methods below pick names by these positions,
  // so entries may not be reordered.
  versionNames = {"Base",        "WorldBuilder", "ShorterLevels", "Animations", "ShorterLevelsBigger",
                  "Colorchange", "Powerup"};
  // nextRewards starts at -1 with the process; nothing in play sets it, and a reward row chosen
  // before the load (tests, the reward box) must reach the tower.
  gameId = RelaxGameType::RELAX_GAME_NORMAL;
  ZVBAdmobUtil::SingletonAndCreate();
  if (auto* p = wBatEffect.get()) p->Stop();
  if (auto* p = wFireworks.get()) p->Stop();
}

void mc::Start() {
  const std::string storedSkins = Prefs::GetString("strSkin");
  // The worn and owned skins are read before anything else here, and the mended text is what
  // ownedSkin indexes from now on.
  Base::strSkin = Base::MendSkins(storedSkins);
  Base::currentSkin = Prefs::GetInt("currentSkin");
  if (Base::strSkin != storedSkins) {
    // A fresh profile has no text yet: nothing to mend, nothing to say.
    if (!storedSkins.empty()) {
      Debug::LogWarning("[mc] \"strSkin\" \"" + storedSkins +
                        "\" is not 20 characters of 0 and 1; the owned skins are kept");
      // Written back only when there was a text to mend; an empty profile stays empty.
      Prefs::SetString("strSkin", Base::strSkin);
    }
    // Mending may have changed what is owned, so a worn skin that is no longer owned falls back to
    // skin 0.
    if (!Base::hasGotSkin(Base::currentSkin)) Base::currentSkin = 0;
  }
  Base::loadList("strMaterial", Base::strMaterial, Base::skinMaterial);

  currentObjectLevel = Prefs::GetInt("currentObjectLevel");
  // Needs currentObjectLevel from the line above to know how many objects to show.
  UpdateObjects();
  currentPlatform.reset(nullptr);
  // Has to come before the labels are filled, because it finds those the scene left unset.
  resolvePanels();
  setText(best, localized("BEST_SCORE") + " " + std::to_string(Prefs::GetInt("bestScore")));
  setText(levelFrom, std::to_string(Base::currentLevel + 1));
  setText(levelTo, std::to_string(Base::currentLevel + 2));
  SocialAuthenticate();
}

// ---------------------------------------------------------------- the frame

int mc::layerCount() const {
  Base* base = Base::Instance();
  return base ? int(base->platforms.size()) : 0;
}

// The index runs one past the last layer once the tower is passed. That case, a negative index and
// a missing tower all give null, which the callers test for.
engine::GameObject* mc::nextLayer() const {
  Base* base = Base::Instance();
  if (!base || currentPlayformId < 0 || size_t(currentPlayformId) >= base->platforms.size()) return nullptr;
  return base->platforms[size_t(currentPlayformId)].get();
}

float mc::DragFor(bool withFall) const {
  const int n = layerCount();
  const float t = n > 1 ? float(currentPlayformId) / float(n - 1) : 0.0f;
  float drag = lerp01(startDrag, finalDrag, t);
  if (withFall) drag -= lerp01(0.1f, 1.68f, dropTime / 1.98f);
  return drag;
}

void mc::Update() {
  PerformanceScope scope("mc");
  const float dt = engine::Time::deltaTime;
  dropTime += dt;
  setText(scoreNowText, std::to_string(scoreNow));
  setText(scoreText, std::to_string(score));

  const int n = layerCount();
  if (Base::GameMode != 0) {
    UI* ui = UI::Instance();
    if (ui) {
      setText(ui->HELLCURRENTTEXT, std::to_string(currentPlayformId));
      setText(ui->HELLREMAINTEXT, "REMAIN: " + std::to_string(n - currentPlayformId - 1));
    }
    if (currentPlayformId > 0 && n > 1) {
      // Held to at least 1, so the first layers of a very tall tower still register: 1 * 100 / 249
      // would be 0. The record is written only when it rises.
      int rate = std::clamp(currentPlayformId * 100 / (n - 1), 1, 100);
      if (Base::getHellData(Base::GameMode) < rate) Base::setHellData(Base::GameMode, rate);
    }
  }

  // The physics layer never sees a negative drag: base − fall goes below 0 late in a fall.
  engine::Rigidbody* rb = body();
  if (flashTime <= 0.0f) {
    if (rb) rb->drag = std::max(0.0f, DragFor(true));
  } else {
    // While a flash runs, the drag is left alone. In the frame it ends the base drag is set
    // without the fall part, and the next frame returns to the usual formula.
    flashTime -= dt;
    if (flashTime <= 0.0f) {
      flashTime = 0.0f;
      if (rb) rb->drag = std::max(0.0f, DragFor(false));
    }
  }

  // A layer counts as passed once the ball's centre is below it. One layer at most is passed per
  // frame; a faster fall catches up in the following frames.
  if (engine::GameObject* layer = nextLayer())
    if (gameObject()->position().y < layer->position().y) passLayer();

  const int L = Base::currentLevel;
  const bool shield = shieldShown();
  // A clean layer adds L + 1 to the combo. At L = 2, counting from a combo reset to 3, it goes 3,
  // 6, 9, 12, and the limit of 9 is exceeded on the fourth layer. The 64-bit product cannot
  // overflow at high levels.
  const bool super = isInBoost || (!shield && flashTime <= 0.0f && scoreInRow > int64_t(L) * 3 + 3);
  if (!super) {
    if (colorManager* c = colorSchemen.get()) c->HuiseOff();
    show(psGlow ? psGlow->gameObject() : nullptr, false);
  }
  // Slot 3 must be set before the next line reads it, so that the stronger trail hides the one in
  // slot 2 within the same frame.
  showSlot(skinEffectList, 3, super);
  const bool fever = !shield && flashTime <= 0.0f && !slotShown(skinEffectList, 3) && scoreInRow > int64_t(L) * 2 + 2;
  showSlot(skinEffectList, 2, fever);
  const float growth = TrailGrowth(scoreInRow, L);
  growSlot(skinEffectList, 2, growth);
  growSlot(skinEffectList, 3, growth);

  // With scoreNow at 0 the ball stops bouncing.
  if (mat) mat->bounciness = scoreNow != 0 ? 0.9f : 0.0f;
}

void mc::passLayer() {
  Base* base = Base::Instance();
  engine::GameObject* layer = nextLayer();
  if (!base || !layer) return;
  const int L = Base::currentLevel;
  const int n = int(base->platforms.size());
  if (auto* s = pass.get()) {
    // Dividing by L + 1 cancels the larger combo steps of higher levels, so each clean layer
    // raises the pitch by 0.2. A combo of 6 at L = 2 plays at 1.4.
    s->pitch = float(scoreInRow) * 0.2f / float(L + 1) + 1.0f;
    s->Play();
  }
  // The layer is broken before the index moves on, while it is still the next one.
  BreakLayer(layer, false);
  if (UI* ui = UI::Instance()) ui->Play();
  show(bestUI, false);

  engine::GameObject* landed = currentPlatform.get();
  // True when the ball last landed on a segment of this very layer and then went through it. That
  // ends the streak, and the burst appears at the segment instead of the layer's centre.
  const bool fellThrough = landed && landed->parent() == layer;
  engine::Vec3 at = fellThrough ? landed->position() : layer->position();
  if (psPickup) engine::World::Current().Instantiate(psPickup, at, engine::Quat::Euler({-90, 0, 0}), wEffS.get());
  ++currentPlayformId;
  if (currentPlayformId >= n) Debug::LogError(fellThrough ? "xia:mc line 263" : "xia:mc line 250");
  if (!fellThrough) {
    // A clean pass scores the combo first and raises it afterwards; the other branch resets the
    // combo first and then scores it. At L = 2, a landing followed by two clean layers scores 3, 3
    // and 6.
    score = addHeld(score, scoreInRow);
    if (auto* t = m_newAddCoreText.get()) t->AddText(scoreInRow);
    scoreInRow = addHeld(scoreInRow, int64_t(L) + 1);
  } else {
    scoreInRow = L + 1;
    score = addHeld(score, scoreInRow);
    if (auto* t = m_newAddCoreText.get()) t->AddText(scoreInRow);
  }
  ++diaoluoCount;
  if (auto* a = animator.get())
    if (!a->IsInState("die") && !a->IsInState("dash")) a->Play("dash");
  // Forgets the landing, so the next layer counts as clean unless the ball touches one of its
  // segments first.
  currentPlatform.reset(nullptr);
}

// Other code asks for a kick by setting a flag, and the velocity is written here, after Update.
// When both flags are set, the start velocity of 10 wins because it is written last. A request is
// dropped even if there is no body.
void mc::LateUpdate() {
  engine::Rigidbody* rb = body();
  if (setUpvelocity) {
    if (rb) rb->velocity = {0, 60, 0};
    setUpvelocity = false;
  }
  if (setStartUp) {
    if (rb) rb->velocity = {0, 10, 0};
    setStartUp = false;
  }
}

engine::Rigidbody* mc::body() const { return gameObject() ? gameObject()->GetComponent<engine::Rigidbody>() : nullptr; }

bool mc::shieldShown() const { return slotShown(skinEffectList, 6); }

float mc::TrailGrowth(int64_t scoreInRow, int level) {
  // The fever trail comes with the third layer in a row; each one after it adds a quarter.
  const int64_t streak = scoreInRow / (int64_t(std::max(0, level)) + 1);
  return std::clamp(1.0f + kTrailGrowthPerLayer * float(std::clamp<int64_t>(streak - 3, 0, 100)), 1.0f,
                    kTrailMaxGrowth);
}

// The same combo limit as in Update, but without its boost, shield and flash conditions.
bool mc::atSmashThreshold() const { return scoreInRow > int64_t(Base::currentLevel) * 3 + 3; }

// ---------------------------------------------------------------- depth, pumpkins, icons

void mc::addDepth() {
  Base::currentDepth = addHeld(Base::currentDepth, 1);
  Prefs::SetInt("currentDepth", Base::currentDepth);
  // One more layer of depth may reach a skin's "dig" value, so the check is made on each step.
  checkSkin();
}

void mc::pumpin() {
  Prefs::SetInt("GotPumpinCount", addHeld(Prefs::GetInt("GotPumpinCount"), 1));
  CSV& table = Config::pumpindata();
  const int rows = table.getCount();
  int sum = 0;  // held at the int range's end, like the running total below
  for (int i = 1; i <= rows; ++i) sum = addHeld(sum, table.getInt(i, "rate"));
  const int r = sum > 0 ? engine::Random::Range(0, sum) : 0;
  int chosen = 0, running = 0;
  for (int i = 1; i <= rows; ++i) {
    running = addHeld(running, table.getInt(i, "rate"));
    // Picks the first row whose running total reaches r: with rates 10, 20 and 30 and r = 25, the
    // totals 10 and 30 choose row 2. An empty table leaves 0, which ends in the fireworks.
    if (running >= r) {
      chosen = i;
      break;
    }
  }
  auto popup = [this](const char* name) {
    if (auto* p = m_newAddNanGuaReward.get()) p->Add(name);
  };
  auto fireworksOutcome = [&] {
    playFireworks();
    popup("lihua");
  };
  auto material = [&](int id, const char* name, int total) {
    // Called before the tip reads skinMaterial, so the number shown includes this pickup. The
    // totals passed below are written by hand, while checkSkin uses the table's "material" column,
    // so the two have to be changed together.
    getSkinMarerial(id);
    popup(name);
    showSkinTip(localized("GETMETIP", std::to_string(total - Base::skinMaterial[size_t(id)])), id + 1);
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
      Base::AddUserSprite(1, false);
      if (UI* ui = UI::Instance()) ui->updateDataCurrency();
      picMove("spirit");
      break;
    case 6:
      // Pieces go to skin 6 until it is owned, then to skin 7; with both owned the pumpkin gives
      // fireworks.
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

void mc::picMove(const std::string& strName) {
  engine::World& w = engine::World::Current();
  engine::GameObject* canvasObj = w.Find("Canvas");
  if (!canvasObj || !flyingIcon) return;
  engine::GameObject* icon = w.Instantiate(flyingIcon, canvasObj);
  icon->SetActive(true);
  engine::GameObject* target = nullptr;
  int type = 0;
  UI* ui = UI::Instance();
  // Unknown names, and a ticket while the hell box is closed, leave no target and type 0. The icon
  // is then aimed at its own position.
  if (strName == "spirit")
    target = w.FindWithTag("spriteTargetPos"), type = 2;
  else if (strName == "revivemoney")
    target = w.FindWithTag("reveiveTargetPos"), type = 1;
  else if (strName == "ticket" && ui && UI::Shown(ui->hellModeBox))
    target = w.FindWithTag("ticketTargerpos"), type = 3;
  auto* mover = icon->GetComponent<PicMoveByCruve>();
  if (!mover) return;
  // A counter on the canvas is aimed at where it is drawn; anything else at where it stands.
  engine::Vec3 aim = icon->position();
  if (target && target->GetComponent<engine::RectTransform>()) {
    // The distance between the two centres on the canvas is added to the icon's position.
    const engine::Vec2 d = engine::CanvasCentreOf(target) - engine::CanvasCentreOf(icon);
    aim += engine::Vec3{d.x, d.y, 0};
  } else if (target) {
    aim = target->position();
  }
  mover->m_targetPos = aim;
  // Comes last, so the target is already in place when the flight is set up.
  mover->init(type);
}

// ---------------------------------------------------------------- object upgrades

void mc::UpdateObjects() {
  // Shows the first currentObjectLevel objects and hides none; the list size bounds the loop if
  // the stored level is higher.
  for (int i = 0; i < currentObjectLevel && size_t(i) < objects.size(); ++i) show(objects[size_t(i)], true);
}

void mc::AddMoney(int money) {
  currency += money;
  Prefs::SetInt("currency", currency);
}

void mc::LevelUp() {
  // Past the price list nothing can be afforded, which the shop then offers.
  const int price = size_t(currentObjectLevel) < currencyList.size() ? currencyList[size_t(currentObjectLevel)] : 0;
  if (currency < price) return;
  // Tested before paying, so a player who already has all the objects is sent to the shop without
  // losing money.
  if (size_t(currentObjectLevel) >= objects.size()) {
    openShop();
    return;
  }
  AddMoney(-price);
  ++currentObjectLevel;
  Prefs::SetInt("currentObjectLevel", currentObjectLevel);
  UpdateObjects();
  // The level was just raised, so the object bought now sits one place below it.
  if (engine::GameObject* g = objects[size_t(currentObjectLevel - 1)].get())
    if (auto* a = g->GetComponent<engine::Animator>()) a->Play("Base Layer.appear", 0.0f);
}

int mc::getNetState() const { return CurrentNetState(); }

// ---------------------------------------------------------------- cohorts and sign-in

namespace {
void switchCohort(const std::string& name) {
  // Wipes the whole stored profile, so the cohort name must be written afterwards or it would be
  // lost too. The reload then starts with the chosen cohort.
  Prefs::DeleteAll();
  Prefs::SetString("PendalSetting_Cohort", name);
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneIndex());
}
}  // namespace

void mc::StartBase() { switchCohort(versionNames[0]); }
void mc::StartWorld() { switchCohort(versionNames[1]); }
void mc::StartShort() { switchCohort(versionNames[2]); }
void mc::StartAnimations() { switchCohort(versionNames[3]); }

void mc::SocialAuthenticate() {
  if (LocalGameServices::authenticated) return;
  LocalGameServices::Authenticate(&mc::AuthCallback);
}

void mc::AuthCallback(bool success) {
  Debug::Log(std::string("Authentication finished: ") + (success ? "True" : "False"));
}

void mc::PostCallback(bool success) { Debug::Log(std::string("Post finished: ") + (success ? "True" : "False")); }

// Labels of the screens that the ball fills, found by name when the scene left them unset.
void mc::resolvePanels() {
  engine::World& w = engine::World::Current();
  // References wired by the scene are kept; only empty ones are looked up by name.
  auto find = [&w](engine::ObjectRef& ref, const char* name) {
    if (!ref) ref = w.Find(name, true);
  };
  find(best, "best");
  find(bestUI, "bestUI");
  find(levelFrom, "levelFrom");
  find(levelTo, "levelTo");
  find(scoreNowText, "scoreNowText");
  find(progression, "progression");
}
