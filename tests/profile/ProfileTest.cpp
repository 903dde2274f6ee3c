// The player profile: loading it from the store, the login-day count, the setters and lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "ball/BallController.h"
#include "ball/SkinModelList.h"
#include "ball/WornSkinModel.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Application.h"
#include "platform/Resources.h"
#include "profile/RunState.h"
#include "support/GameFixture.h"
#include "tower/TowerController.h"

using engine::Prefs;

namespace {
// Twenty zeros, one for each id from 0 to 19. The case table below keeps a pointer into this
// string, so it has to live longer than a single test.
const std::string kZeros = "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0";
}

// Points the engine at the game's data folder for the length of one test and empties the screen
// log, so that a test can count the lines it caused itself.
class ProfileTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The data folder is a static setting that outlives the fixture, so the old value is read
    // before it is replaced and put back in TearDown.
    saved_ = engine::Resources::DataFolder();
    engine::Resources::SetDataFolder(RINGFALL_DATA);
    GameLog::screenLines.clear();
  }
  void TearDown() override {
    engine::Resources::SetDataFolder(saved_);
    GameFixture::TearDown();
  }
  // A scene load of the tower controller, at a local time.
  TowerController* Load(const std::string& clock, std::function<void(TowerController&)> before = {}) {
    // The clock is set before the controller exists because loading the profile takes its stamps
    // and its login day from it. A clock text that cannot be parsed fails the test here.
    EXPECT_TRUE(engine::WallClock::SetLocal(clock));
    engine::World& w = engine::World::Current();
    // The batch holds back the controller's start until EndBatch. This lets `before` change fields
    // such as wipeStoreOnLoad or layers in time for the load to see them; without the batch they
    // could be set too late.
    w.BeginBatch();
    TowerController* b = w.Create("Base")->AddComponent<TowerController>();
    if (before) before(*b);
    w.EndBatch();
    return b;
  }
  std::string saved_;
};

// A load over an empty store has to fill in the defaults and also write them back, so most values
// are checked both in the profile and in the store.
TEST_F(ProfileTest, FirstLaunchStartsAFreshProfile) {
  // Moves the frame rate away from 60 first, so the 60 expected at the end can only come from the
  // load.
  engine::Application::SetTargetFrameRate(-1);
  Load("2024-03-07T10:05:09");
  EXPECT_EQ(Profile::Current().loginDays, 1);
  // The stamp is year, month, day, minute and second without leading zeros. The hour is left out:
  // 10:05:09 on 7 March gives 2024#3#7#5#9.
  EXPECT_EQ(Profile::Current().firstStamp, "2024#3#7#5#9");
  EXPECT_EQ(Profile::Current().lastStamp, "2024#3#7#5#9");
  EXPECT_EQ(Prefs::GetInt("loginDays"), 1);
  EXPECT_EQ(Prefs::GetString("firstTime"), "2024#3#7#5#9");
  EXPECT_EQ(Prefs::GetString("lastTime"), "2024#3#7#5#9");
  EXPECT_EQ(Profile::Current().hellTickets, 3);
  EXPECT_EQ(Profile::Current().vibrateOn, 1);
  // The fallback of -1 tells a stored 1 from a key that was never written.
  EXPECT_EQ(Prefs::GetInt("vibrateOn", -1), 1);
  EXPECT_EQ(Prefs::GetString("strShopData"), kZeros);
  EXPECT_EQ(Prefs::GetString("strHellData"), kZeros);
  EXPECT_EQ(Profile::Current().buildName, "release");
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
}

TEST_F(ProfileTest, StoredValuesAreReadBackIncludingTheBoughtFlags) {
  Prefs::SetInt("currentSpirit", 4);
  Prefs::SetInt("currentCoin", 120);
  Prefs::SetInt("revivemoney", 7);
  Prefs::SetInt("currentTickets", 0);
  Prefs::SetInt("vibrateOn", 0);
  // Flags are stored as numbers and anything above zero reads as true, so 5 has to come back as a
  // plain true.
  Prefs::SetInt("vip", 5);
  Prefs::SetInt("NoAds", 1);
  Prefs::SetInt("inifiteSpirite", 1);
  Prefs::SetInt("inifiteRevive", 0);
  Prefs::SetString("strHellData", "0,50,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100");
  Load("2024-03-07T10:05:09");
  EXPECT_EQ(Profile::Current().stamina, 4);
  EXPECT_EQ(Profile::Current().currentCoin, 120);
  EXPECT_EQ(Profile::Current().reviveMoney, 7);
  EXPECT_EQ(Profile::Current().hellTickets, 0) << "a stored 0 is not the default 3";
  EXPECT_EQ(Profile::Current().vibrateOn, 0);
  EXPECT_TRUE(Profile::Current().vip);
  EXPECT_TRUE(Profile::Current().noAds);
  EXPECT_TRUE(Profile::Current().infiniteStamina);
  EXPECT_FALSE(Profile::Current().infiniteRevives);
  EXPECT_EQ(Profile::Current().HellRate(1), 50);
  EXPECT_EQ(Profile::Current().HellRate(19), 100);
}

// Reloads the same controller at later clock times. Each step relies on the last stamp and the
// count left by the step before it, so the order of the steps matters.
TEST_F(ProfileTest, ALoginDayIsCountedOncePerCalendarDay) {
  TowerController* b = Load("2024-12-31T08:00:00");
  struct Step {
    const char* clock;
    int days;
  } steps[] = {
      {"2024-12-31T23:59:59", 1},                              // same day
      {"2025-01-01T00:00:01", 2},                              // across the year
      {"2025-01-01T12:00:00", 2}, {"2025-01-20T12:00:00", 3},  // however many days passed
      {"2025-02-20T12:00:00", 4},                              // same day number, another month
  };
  for (auto& s : steps) {
    ASSERT_TRUE(engine::WallClock::SetLocal(s.clock));
    // Calls the loading directly rather than building a new scene; the store and the profile carry
    // over between steps.
    b->LoadProfile();
    EXPECT_EQ(Profile::Current().loginDays, s.days) << s.clock;
    EXPECT_EQ(Prefs::GetInt("loginDays"), s.days) << s.clock;
  }
  // The first stamp stays at the day of the first load while the last stamp follows the newest
  // one. Both end in 0#0 because 08:00:00 and 12:00:00 have no minutes or seconds.
  EXPECT_EQ(Profile::Current().firstStamp, "2024#12#31#0#0");
  EXPECT_EQ(Profile::Current().lastStamp, "2025#2#20#0#0");
}

// The stored last stamp has four parts instead of five. Although the load is eight days later, the
// count stays at 5, and the short stamp is replaced by a whole one for the next comparison.
TEST_F(ProfileTest, AStampWithoutItsDayNeverCountsADay) {
  Prefs::SetString("firstTime", "2024#3#1#0#0");
  Prefs::SetString("lastTime", "2024#3#1#0");
  Prefs::SetInt("loginDays", 5);
  Load("2024-03-09T10:00:00");
  EXPECT_EQ(Profile::Current().loginDays, 5);
  EXPECT_EQ(Profile::Current().lastStamp, "2024#3#9#0#0");
  EXPECT_EQ(Profile::Current().firstStamp, "2024#3#1#0#0");
}

// A list always ends up with twenty numbers: missing ones are filled with 0, extra ones are cut
// off, and a part that is not a number becomes 0 without disturbing its neighbours. For example,
// "4,x,9" becomes 4,0,9 followed by seventeen zeros.
TEST_F(ProfileTest, StoredListsOfAnotherShapeKeepEveryNumberAndAreWrittenBackMended) {
  struct Case {
    const char* stored;
    int element2;
    const char* after;
  } cases[] = {
      {"", 0, kZeros.c_str()},
      {"1,2,3", 3, "1,2,3,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4", 9, "0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,4,0"},      // 19 parts
      {"0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,", 9, "0,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5"},   // 21 parts
      {"3,1,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5,8", 9, "3,1,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,5"},  // a 21st count
      {"4,x,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 9, "4,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},    // one bad part
      {"4,x,9", 9, "4,0,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
      {"4,1,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0", 9, "4,1,9,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
  };
  for (const char* key : {"strShopData", "strHellData"})
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(key) + " " + c.stored);
      // Removes the controller of the previous case, so that only the one created by the next Load
      // is in the world.
      engine::World::Current().Clear();
      Prefs::SetString(key, c.stored);
      Load("2024-03-07T10:00:00");
      const bool shop = std::string(key) == "strShopData";
      // Element 2 is checked in the number array and the whole list in its text form, because the
      // profile keeps both and they have to agree with each other and with the store.
      EXPECT_EQ((shop ? Profile::Current().shopCounts : Profile::Current().hellRates)[2], c.element2);
      EXPECT_EQ(shop ? Profile::Current().shopCountList : Profile::Current().hellRateList, c.after);
      EXPECT_EQ(Prefs::GetString(key), c.after);
    }
}

// Each case starts from the same healthy store, last seen on 8 March with a count of 6, and
// damages one part of it before a load on 9 March. Undamaged, that load would count 7.
TEST_F(ProfileTest, AMissingOrUnreadableStampKeepsTheLoginCountAndTheFirstDay) {
  struct Case {
    const char* what;
    // Runs after the healthy values are written and before the load, so it can take away or
    // replace just the value under test.
    std::function<void()> seed;
    int days;
    const char* first;
  } cases[] = {
      {"no last stamp", [] { Prefs::DeleteKey("lastTime"); }, 6, "2024#3#1#0#0"},
      {"a last stamp of another kind", [] { Prefs::SetInt("lastTime", 7); }, 6, "2024#3#1#0#0"},
      {"no first stamp", [] { Prefs::DeleteKey("firstTime"); }, 7, "2024#3#9#0#0"},  // yesterday's stamp still counts
      {"no count", [] { Prefs::DeleteKey("loginDays"); }, 1, "2024#3#1#0#0"},
      {"a fresh profile", [] { Prefs::DeleteAll(); }, 1, "2024#3#9#0#0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World::Current().Clear();
    Prefs::DeleteAll();
    Prefs::SetString("firstTime", "2024#3#1#0#0");
    Prefs::SetString("lastTime", "2024#3#8#0#0");
    Prefs::SetInt("loginDays", 6);
    c.seed();
    Load("2024-03-09T10:00:00");
    EXPECT_EQ(Profile::Current().loginDays, c.days);
    EXPECT_EQ(Prefs::GetInt("loginDays"), c.days);
    EXPECT_EQ(Profile::Current().firstStamp, c.first);
    EXPECT_EQ(Prefs::GetString("firstTime"), c.first);
    EXPECT_EQ(Prefs::GetString("lastTime"), "2024#3#9#0#0");
  }
}

// Levels run from 0 to kMaxLevel, both included. A value beyond either end is moved to that end,
// logged once and stored again; one inside the range, the ends too, passes without a warning.
TEST_F(ProfileTest, AStoredLevelOutsideTheLevelsIsHeldAtTheNearestEndAndWrittenBack) {
  struct Case {
    int stored, level;
    bool warned;
  } cases[] = {{INT_MAX, Profile::kMaxLevel, true},
               {Profile::kMaxLevel + 1, Profile::kMaxLevel, true},
               {Profile::kMaxLevel, Profile::kMaxLevel, false},
               {1234, 1234, false},
               {0, 0, false},
               {-1, 0, true},
               {INT_MIN, 0, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::World::Current().Clear();
    // The log is emptied for each case, otherwise warnings from earlier cases would be added to
    // this count.
    GameLog::screenLines.clear();
    Prefs::SetInt("currentLevel", c.stored);
    Load("2024-03-07T10:00:00");
    EXPECT_EQ(Profile::Current().currentLevel, c.level);
    EXPECT_EQ(Prefs::GetInt("currentLevel"), c.level);
    // Counts only the lines about the stored level, so other messages written during a load do not
    // upset the result.
    const auto warned = std::count_if(
        GameLog::screenLines.begin(), GameLog::screenLines.end(),
        [](const std::string& l) { return l.find("[Base] stored \"currentLevel\"") != std::string::npos; });
    EXPECT_EQ(warned, c.warned ? 1 : 0);
  }
}

// Each of the three lists exists as numbers and as text, and a change to one number has to rebuild
// the text. Valid ids are 0 to 19.
TEST_F(ProfileTest, ArraySettersRebuildTheTextAndIgnoreIdsOutsideTheList) {
  Profile::Current().AddShopCount(3, 2);
  Profile::Current().AddShopCount(3, 2);
  EXPECT_EQ(Profile::Current().shopCounts[3], 4);
  EXPECT_EQ(Prefs::GetString("strShopData"), "0,0,0,4,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0");
  Profile::Current().SetHellRate(19, 100);
  EXPECT_EQ(Prefs::GetString("strHellData"), "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,100");
  Profile::Current().AddSkinMaterial(6, 1);
  EXPECT_EQ(Profile::Current().skinMaterialList, "0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,0,0,0,0");

  // These are copies, not references, so they still hold the old values after the refused calls
  // below.
  const auto shop = Profile::Current().shopCounts;
  const auto hell = Profile::Current().hellRates;
  const auto material = Profile::Current().skinMaterials;
  Profile::Current().SetHellRate(20, 5);
  Profile::Current().SetHellRate(-1, 5);
  Profile::Current().AddShopCount(25, 1);
  Profile::Current().AddSkinMaterial(-3, 1);
  // Slot 3 already holds 4, and 4 plus INT_MAX is more than an int can hold. The call is refused
  // whole, leaving 4 rather than a wrapped or capped number.
  Profile::Current().AddShopCount(3, INT_MAX);  // would not fit
  EXPECT_EQ(Profile::Current().shopCounts, shop);
  EXPECT_EQ(Profile::Current().hellRates, hell);
  EXPECT_EQ(Profile::Current().skinMaterials, material);
  // One line for each of the five refused calls; the accepted ones above logged nothing.
  EXPECT_EQ(GameLog::screenLines.size(), 5u);
  EXPECT_NE(GameLog::screenLines.front().find("setHellData: id 20 is outside 0"), std::string::npos)
      << GameLog::screenLines.front();
  // Reading outside the list gives 0 instead of touching memory past its end.
  EXPECT_EQ(Profile::Current().HellRate(20), 0);
  EXPECT_EQ(Profile::Current().HellRate(-1), 0);
  EXPECT_EQ(Profile::Current().HellRate(19), 100);
}

// The name given to Set is not always the key in the store: "coin" goes to currentCoin, while
// "vip" keeps its name. A renamed key would lose what players have already stored.
TEST_F(ProfileTest, TheSetterStoresEachNameUnderItsKeyAndRefusesNegatives) {
  struct Case {
    const char* name;
    const char* key;
    // A function rather than a value, because the field has to be read again after each call to
    // Set.
    std::function<int()> field;
    int shown;  // what the field holds after Profile::Set(name, 5)
  } cases[] = {
      {"spirit", "currentSpirit", [] { return Profile::Current().stamina; }, 5},
      {"coin", "currentCoin", [] { return Profile::Current().currentCoin; }, 5},
      {"diamond", "currentDiamond", [] { return Profile::Current().currentDiamond; }, 5},
      {"crown", "currentCrown", [] { return Profile::Current().currentCrown; }, 5},
      {"revivemoney", "revivemoney", [] { return Profile::Current().reviveMoney; }, 5},
      {"currentTickets", "currentTickets", [] { return Profile::Current().hellTickets; }, 5},
      {"vip", "vip", [] { return int(Profile::Current().vip); }, 1},
      {"inifiteRevive", "inifiteRevive", [] { return int(Profile::Current().infiniteRevives); }, 1},
      {"inifiteSpirite", "inifiteSpirite", [] { return int(Profile::Current().infiniteStamina); }, 1},
      {"NoAds", "NoAds", [] { return int(Profile::Current().noAds); }, 1},
  };
  for (auto& c : cases) {
    // Starting from 0 makes the following 5 a visible change, and shows that 0 itself is accepted
    // while -1 is not.
    Profile::Current().Set(c.name, 0);
    EXPECT_EQ(c.field(), 0) << c.name;
    Profile::Current().Set(c.name, 5);
    EXPECT_EQ(c.field(), c.shown) << c.name;
    EXPECT_EQ(Prefs::GetInt(c.key), 5) << c.name << ": the value passed in is stored, flags too";
    Profile::Current().Set(c.name, -1);
    EXPECT_EQ(c.field(), c.shown) << c.name;
    EXPECT_EQ(Prefs::GetInt(c.key), 5) << c.name;
  }
  // An unknown name must not create a key. Names are matched by case, so "Coin" is unknown too and
  // the coins stay at the 5 set in the loop.
  const size_t keys = Prefs::All().size();
  Profile::Current().Set("gold", 10);
  Profile::Current().Set("Coin", 10);
  EXPECT_EQ(Prefs::All().size(), keys);
  EXPECT_EQ(Profile::Current().currentCoin, 5);
}

TEST_F(ProfileTest, AddingGoesThroughTheSetter) {
  const int max = Config::variables().getInt(Config::StaminaMax, "NULL");
  // The cases start from two below the cap and from 2, so the cap taken from the configuration has
  // to be larger than 2 for them to mean what they say.
  ASSERT_GT(max, 2);
  struct Case {
    int have, add;
    bool limit;
    int want;
  } cases[] = {
      {max - 2, 5, true, max},       // capped
      {max + 3, 5, true, max + 3},   // already over the cap: kept
      {max - 2, 5, false, max + 3},  // no cap
      {2, -3, false, 2},             // below zero: refused
  };
  for (auto& c : cases) {
    // Written straight to the field, past the setter, so a case can begin above the cap.
    Profile::Current().stamina = c.have;
    Profile::Current().AddStamina(c.add, c.limit);
    EXPECT_EQ(Profile::Current().stamina, c.want) << c.have << "+" << c.add;
  }

  Profile::Current().Set("revivemoney", 4);
  // Both sums are refused: 4 - 10 is below zero, and 4 + INT_MAX does not fit in an int. The
  // stored 4 must survive each of them.
  Profile::Current().AddReviveMoney(-10);
  Profile::Current().AddReviveMoney(INT_MAX);
  EXPECT_EQ(Profile::Current().reviveMoney, 4);
  EXPECT_EQ(Prefs::GetInt("revivemoney"), 4);
  Profile::Current().AddReviveMoney(3);
  EXPECT_EQ(Prefs::GetInt("revivemoney"), 7);

  Profile::Current().Set("currentTickets", 3);
  Profile::Current().AddHellTickets(2);
  // 3 + 2 gives 5, then 5 - 6 would be -1, so the second call changes nothing instead of stopping
  // at 0.
  Profile::Current().AddHellTickets(-6);
  EXPECT_EQ(Profile::Current().hellTickets, 5);
  EXPECT_EQ(Prefs::GetInt("currentTickets"), 5);
}

// Ownership is stored as a text of twenty characters, where the character at position id is 1 for
// an owned skin. Skin 0 is already owned at the start, which is why the first text has two ones.
TEST_F(ProfileTest, OwnedSkins) {
  Profile::Current().SetSkinOwned(6, true);
  EXPECT_TRUE(Profile::Current().OwnsSkin(6));
  EXPECT_EQ(Prefs::GetString("strSkin"), "10000010000000000000");
  Profile::Current().SetSkinOwned(0, false);
  EXPECT_EQ(Prefs::GetString("strSkin"), "00000010000000000000");
  Profile::Current().SetSkinOwned(20, true);
  Profile::Current().SetSkinOwned(-1, true);
  EXPECT_EQ(Profile::Current().ownedSkins, "00000010000000000000");
  EXPECT_FALSE(Profile::Current().OwnsSkin(-1));
  EXPECT_FALSE(Profile::Current().OwnsSkin(20));
}

// Wearing shows the skin's model in place of the one shown; only UISetSkin makes it the
// player's skin and stores it; an id without a model changes nothing.
TEST_F(ProfileTest, WearingASkinShowsItsModelAndOnlyASetKeepsIt) {
  engine::World& w = engine::World::Current();
  auto* list = w.Create("SkinsList")->AddComponent<SkinModelList>();
  for (int i = 0; i < 3; ++i) {
    engine::GameObject* m = w.Create("skin" + std::to_string(i), list->gameObject());
    // Only model 0 is visible to begin with, matching the current skin set below.
    m->SetActive(i == 0);
    list->models.push_back(m);
  }
  // One character for each model, 1 when it is active, so "001" means that only the third is
  // shown.
  auto shown = [&] {
    std::string s;
    for (auto& m : list->models) s += m->activeSelf() ? '1' : '0';
    return s;
  };
  Profile::Current().currentSkin = 0;
  // One id below the list, the first one past its end and one far beyond it. Each is tried both as
  // a set and as a trial.
  for (int id : {-1, 3, 99}) {
    SkinModelList::Wear(id, true);
    SkinModelList::Wear(id, false);
  }
  EXPECT_EQ(shown(), "100");
  EXPECT_FALSE(Prefs::HasKey("currentSkin"));

  SkinModelList::Wear(2, true);
  EXPECT_EQ(shown(), "001");
  EXPECT_EQ(Profile::Current().currentSkin, 2);
  EXPECT_EQ(Prefs::GetInt("currentSkin"), 2);
  SkinModelList::Wear(1, false);
  EXPECT_EQ(shown(), "010");
  EXPECT_EQ(Profile::Current().currentSkin, 2) << "a trial leaves the player's skin";
  EXPECT_EQ(Prefs::GetInt("currentSkin"), 2);
  ASSERT_NE(WornSkinModel::Find(), nullptr);
  EXPECT_EQ(WornSkinModel::Find()->index, 1) << "the model shown is remembered for the next scene";
}

TEST_F(ProfileTest, TheResetFlagWipesTheStoreBeforeLoading) {
  Prefs::SetInt("currentCoin", 50);
  Prefs::SetString("strShopData", "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1");
  // Changed in memory only, without the setter. Deleting the store would not clear it, so the load
  // has to reset the profile in memory as well.
  Profile::Current().skinMaterials[6] = 4;
  TowerController* b = Load("2024-03-07T10:05:09", [](TowerController& b) { b.wipeStoreOnLoad = true; });
  // The flag is switched off once used, so a later load by the same controller does not wipe the
  // store again.
  EXPECT_FALSE(b->wipeStoreOnLoad);
  // The key is still missing after the load: reading an absent coin count gives 0 but does not
  // write it.
  EXPECT_FALSE(Prefs::HasKey("currentCoin"));
  EXPECT_EQ(Profile::Current().currentCoin, 0);
  EXPECT_EQ(Profile::Current().shopCounts[0], 0);
  EXPECT_EQ(Profile::Current().skinMaterials[6], 0);
  EXPECT_EQ(Profile::Current().loginDays, 1);
}

// The row is the level modulo 300, plus 1, since rows count from 1. Level 299 uses row 300, level
// 300 goes back to row 1, and -1 is first held at 0 and so uses row 1.
TEST_F(ProfileTest, TheLevelTableRowCyclesEveryThreeHundredLevels) {
  CsvTable& levels = Config::levelTable();
  // Row 300 is read below, so a shorter table must stop the test here.
  ASSERT_GE(levels.length, 300) << "the shipped level table";
  struct Case {
    int level, row;
  } cases[] = {{0, 1}, {299, 300}, {300, 1}, {301, 2}, {-1, 1}};
  for (auto& c : cases) {
    engine::World::Current().Clear();
    Prefs::SetInt("currentLevel", c.level);
    TowerController* b = Load("2024-03-07T10:00:00");
    EXPECT_EQ(b->levelTableInUse, &levels);
    EXPECT_EQ(Profile::Current().levelKind, levels.getInt(c.row, "type")) << c.level;
    EXPECT_EQ(Profile::Current().levelColor, levels.getInt(c.row, "color")) << c.level;
  }
  EXPECT_STREQ(Profile::StageLabelKey(0), "");
  EXPECT_STREQ(Profile::StageLabelKey(1), "CHALLENGE");
  EXPECT_STREQ(Profile::StageLabelKey(2), "REWARDS");
}

// The load hides children of the first layer by their tag. They are switched off, not removed, so
// the indexes still match the order of the tags array.
TEST_F(ProfileTest, TheFirstLayerLosesItsCandyAndSpiders) {
  engine::World& w = engine::World::Current();
  engine::GameObject* layer = w.Create("layer");
  const char* tags[] = {"candy", "zhizhu", "Untagged", "Fail"};
  for (const char* t : tags) w.Create(t, layer)->tag = t;
  // The layer has to be in the list before the controller starts, because the hiding is part of
  // the load.
  Load("2024-03-07T10:00:00", [&](TowerController& b) { b.layers.push_back(layer); });
  for (int i = 0; i < 4; ++i) EXPECT_EQ(layer->GetChild(i)->activeSelf(), i >= 2) << tags[i];
}
