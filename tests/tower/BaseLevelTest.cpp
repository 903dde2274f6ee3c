// Building levels through the real game scene: the shipped tables, templates and Base.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "app/Options.h"
#include "ball/ChangeThemes.h"
#include "ball/mc.h"
#include "config/Config.h"
#include "diagnostics/Debug.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "scene/GameScene.h"
#include "support/GameSceneFixture.h"
#include "tower/Base.h"
#include "tower/LevelBuilder.h"
#include "tower/MeshClipFunctions.h"
#include "ui/UI.h"

using namespace engine;

namespace {
// One cell of a loaded table set for a test and put back afterwards.
class CellEdit {
 public:
  // The edit holds a reference into the table, so the table must not be reloaded or resized while
  // it lives. The old text is copied before the body overwrites the cell, which relies on cell_
  // being declared ahead of old_.
  CellEdit(CSV& table, int row, const std::string& column, std::string value)
      : cell_(table.m_ArrayData.at(size_t(row)).at(size_t(table.getcol(column)))), old_(cell_) {
    cell_ = std::move(value);
  }
  // An edit puts back what it found, so two live edits of one cell would have to end in reverse
  // order to restore the shipped text.
  ~CellEdit() { cell_ = old_; }

 private:
  std::string& cell_;
  std::string old_;
};

// Tests mostly go through start(), which stores the level, loads the scene, seeds the random
// numbers and builds the tower. The expected values come from calling LevelRules directly on the
// same table rows.
class BaseLevelTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    // StartGame builds no tower without stamina, so the tests begin with some.
    Prefs::SetInt("currentSpirit", 5);
  }
  // Loads the game scene with the stored level and runs its first frame.
  Base* load(int level) {
    // Stored before the scene is loaded, so that the scene comes up on this level.
    Prefs::SetInt("currentLevel", level);
    EXPECT_TRUE(LoadGameScene());
    Base* b = Base::Instance();
    EXPECT_NE(b, nullptr);
    return b;
  }
  Base* start(int level, uint64_t seed = 1) {
    Base* b = load(level);
    // Seeding after the load keeps random draws made while loading from shifting those of the
    // level itself.
    Random::InitState(seed);
    // A failed load is recorded without stopping the test, so null can reach this point and is
    // passed on to the caller.
    if (b) b->StartGame();
    return b;
  }
  static LevelRules::LevelRow row(int r) { return LevelRules::ReadRow(Config::basedata(), r); }
  // Looks at direct children of the layers and skips those marked for destruction, which stay in
  // the child list until the frame ends.
  static int count(Base* b, const std::string& tag) {
    int n = 0;
    for (const ObjectRef& layer : b->platforms)
      for (GameObject* ch : layer->children()) n += ch->tag == tag && !ch->pendingDestroy();
    return n;
  }
  // The rfind at position 0 is a prefix test: a line counts if it starts with the warning mark and
  // holds the needle further on.
  static int warnings(const std::string& needle) {
    return int(std::count_if(Debug::_logList.begin(), Debug::_logList.end(), [&](const std::string& l) {
      return l.rfind("[Warning] ", 0) == 0 && l.find(needle) != std::string::npos;
    }));
  }
  // Grades run from 1 to 10, so slot 0 is left out of the sum.
  static int sum(const LevelRules::GradeCounts& c) {
    int s = 0;
    for (int i = 1; i <= 10; ++i) s += c[size_t(i)];
    return s;
  }
};
}  // namespace

// The extras are added on top of the table's own counts. Level 160, for example, must have 22 more
// layers of grade 4 and 1 more of grade 5 than its row says.
TEST_F(BaseLevelTest, GradedLevelsFollowTheTableWithTheirDeepExtras) {
  struct Case {
    int level, g4, g5, g6;
  } cases[] = {{0, 0, 0, 0}, {55, 1, 0, 0}, {160, 22, 1, 0}, {300, 50, 15, 0}, {301, 50, 15, 0}, {500, 50, 30, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Base* b = start(c.level);
    ASSERT_NE(b, nullptr);
    // The rows repeat after 300 levels: level 300 plays row 1 again and level 500 plays row 201,
    // though the extras go by the real level number.
    const int r = c.level % 300 + 1;
    const LevelRules::LevelRow lr = row(r);
    // A hand-made row would replace the graded layers and make the counts below meaningless.
    ASSERT_TRUE(LevelRules::ManualEntries(lr.manual).empty()) << "pick graded rows for this test";
    for (int g = 1; g <= 10; ++g) {
      int extra = g == 4 ? c.g4 : g == 5 ? c.g5 : g == 6 ? c.g6 : 0;
      EXPECT_EQ(b->GradeCount[size_t(g)], lr.degree[size_t(g)] + extra) << "grade " << g;
    }
    // The number of layers is held by two limits, the graded total, which takes row 300 into
    // account, and the layers the grades can supply. The smaller one wins.
    const int total = LevelRules::GradedTotal(c.level, lr, row(300));
    const int built = std::min(total, sum(b->GradeCount));
    // One starting layer, the graded ones, and the finish.
    ASSERT_EQ(b->platforms.size(), size_t(1 + built + 1));
    // Heights step down by the grade of the layer above; the finish closes the tower.
    float y = b->platforms[1]->position().y;
    EXPECT_FLOAT_EQ(y, -15.0f);
    // g is the grade being used up and used is how many of its layers have been passed. Grades
    // with no layers are skipped: counts of 2, 0, 3 give the grades 1, 1, 3, 3, 3.
    int g = 1, used = 0;
    for (size_t i = 1; i + 1 < b->platforms.size(); ++i) {
      while (used >= b->GradeCount[size_t(g)]) g++, used = 0;
      ++used;
      EXPECT_NEAR(b->platforms[i]->position().y, y, 1e-3f) << "layer " << i;
      y -= LevelRules::GradeOf(g).step;
    }
    // After the loop y has also stepped down past the last graded layer, which is where the finish
    // belongs.
    EXPECT_NEAR(b->platforms.back()->position().y, y, 1e-3f);
    EXPECT_EQ(b->platforms.back()->tag, "Finish");
    EXPECT_EQ(Base::gametype, lr.type);
    EXPECT_EQ(mc::stat, userstat::PLAYING);
    // The pole ends at the finish: its last piece is cut there on the next frame.
    Frames(1);
    GameObject* branch = b->mainBranch.get();
    ASSERT_NE(branch, nullptr);
    ASSERT_GT(branch->childCount(), 0);
    auto* clip = branch->GetChild(branch->childCount() - 1)->GetComponent<MeshClipFunctions>();
    ASSERT_NE(clip, nullptr);
    // The cut height is optional, so this fails as well when the piece was never cut.
    EXPECT_EQ(clip->lastCutHeight(), std::optional<float>(b->platforms.back()->position().y));
  }
}

TEST_F(BaseLevelTest, FailuresEaseEarlyLevelsOnly) {
  // FailBlessCount is 2 in the shipped table: 5 failures run one pass, 4 none.
  ASSERT_EQ(Config::vardata().getInt(Config::FailBlessCount, "NULL"), 2);
  LevelRules::LevelRow lr = row(11);  // level 10
  // The expected counts are eased by calling the rule directly, so the test checks that Base
  // passes it the right level, failures and threshold.
  LevelRules::GradeCounts want = LevelRules::GradedCounts(10, lr);
  LevelRules::EaseForFailures(want, 10, 5, 2);
  Prefs::SetInt("FailCount", 5);
  Base* b = start(10);
  EXPECT_EQ(b->GradeCount, want);
  // Guards against a row on which easing changes nothing, where the comparison above would prove
  // nothing.
  EXPECT_NE(b->GradeCount, LevelRules::GradedCounts(10, lr));
  EXPECT_EQ(Prefs::GetInt("FailCount"), 0) << "the count restarts after the level was built";

  Prefs::SetInt("FailCount", 4);
  b = start(10);
  EXPECT_EQ(b->GradeCount, LevelRules::GradedCounts(10, lr));
}

TEST_F(BaseLevelTest, ManualRowsAndRewardAndHellTables) {
  // A hand-made tower takes its layers and their steps from the row's manual cell, in the order
  // written there.
  Base* b = start(12);  // row 13 holds a hand-made tower
  auto entries = LevelRules::ManualEntries(row(13).manual);
  ASSERT_FALSE(entries.empty());
  ASSERT_EQ(b->platforms.size(), entries.size() + 2);
  auto layers = LevelRules::ParseManual(entries);
  float y = -15.0f;
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_NEAR(b->platforms[i + 1]->position().y, y, 1e-3f);
    // The step belongs to the layer just passed, so it sets the height of the one below.
    y -= layers[i].step;
  }

  // A pending reward takes row 2 of the rewards table in place of the row level 250 would play.
  // The grade 4 extra still follows the level.
  mc::nextRewards = 2;
  b = start(250);
  LevelRules::LevelRow reward = LevelRules::ReadRow(Config::rewardsdata(), 2);
  EXPECT_EQ(Base::gametype, 2);
  EXPECT_EQ(b->currentdata, &Config::rewardsdata());
  EXPECT_EQ(b->GradeCount[1], reward.degree[1]);
  EXPECT_EQ(b->GradeCount[4], reward.degree[4] + LevelRules::ExtraGrade4(250));
  // This value outlives the scene, and a row left pending here would turn the next starts into
  // reward levels.
  mc::nextRewards = -1;

  for (int stage : {1, 2}) {
    // A mode other than 0 plays the hell table, with the stage number as its row.
    Base::GameMode = stage;
    b = start(0);
    LevelRules::LevelRow hell = LevelRules::ReadRow(Config::helldata(), stage);
    auto manual = LevelRules::ManualEntries(hell.manual);
    // Manual entries take precedence. The grade counts give the number of layers for a row without
    // any.
    size_t layers = manual.empty() ? size_t(hell.DegreeSum()) : manual.size();
    EXPECT_EQ(b->platforms.size(), layers + 2) << "stage " << stage;
    // Makes sure the height comparison below has several layers to work on.
    EXPECT_GT(layers, 3u);
    // Distinct heights: no two layers share one.
    for (size_t i = 2; i < b->platforms.size(); ++i)
      EXPECT_LT(b->platforms[i]->position().y, b->platforms[i - 1]->position().y)
          << "stage " << stage << " layer " << i;
    UI* ui = UI::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->stageText);
    EXPECT_TRUE(ui->stageText->activeSelf());
  }
  // Put back because the mode is shared beyond this scene and later tests expect normal play.
  Base::GameMode = 0;
}

TEST_F(BaseLevelTest, NoStaminaBuildsNothing) {
  Prefs::SetInt("currentSpirit", 0);
  Base* b = start(3);
  // The starting layer stands alone: neither graded layers nor a finish were added.
  EXPECT_EQ(b->platforms.size(), 1u);
  Prefs::SetInt("inifiteSpirite", 1);
  b = start(3);
  EXPECT_GT(b->platforms.size(), 2u) << "infinite stamina plays without any";
  Prefs::SetInt("inifiteSpirite", 0);
}

TEST_F(BaseLevelTest, ExtraPickupsByLevel) {
  // Hides the fixture's count to report the layer as well. With several matches, layerOf ends up
  // as the lowest layer in the tower that holds one.
  auto count = [](Base* b, const std::string& tag, int* layerOf = nullptr) {
    int n = 0;
    for (size_t i = 0; i < b->platforms.size(); ++i)
      for (GameObject* ch : b->platforms[i]->children())
        if (ch->tag == tag && !ch->pendingDestroy()) {
          ++n;
          if (layerOf) *layerOf = int(i);
        }
    return n;
  };
  int at = -1;
  Base* b = start(5);  // levels 4 … 8: one boost on layer L − 3
  // With a row that scattered its own boosts, the count of 1 below could not be pinned on the
  // extra one.
  ASSERT_EQ(LevelRules::BoostCount(row(6)), 0) << "the row scatters none of its own";
  EXPECT_EQ(count(b, "boost", &at), 1);
  // Level 5 gives layer 5 − 3 = 2.
  EXPECT_EQ(at, 2);
  for (GameObject* ch : b->platforms[2]->children())
    if (ch->tag == "boost") {
      // At 270 degrees on a circle of radius 8 the point is (0, -8). Taking the ball's x and z
      // away from it gives the two values expected here, and the pickup floats 5 above its layer.
      Vec3 ball = mc::Instance()->gameObject()->position();
      EXPECT_NEAR(ch->position().x, -ball.x, 1e-3f) << "at 270 degrees";
      EXPECT_NEAR(ch->position().z, -8.0f - ball.z, 1e-3f);
      EXPECT_NEAR(ch->position().y, b->platforms[2]->position().y + 5.0f, 1e-3f);
    }

  // Level 3 lies just below the range 4 … 8, so the row's own boosts are all there is.
  b = start(3);
  EXPECT_EQ(count(b, "boost"), LevelRules::BoostCount(row(4)));

  Base::strSkin = "10000000000000000000";
  Prefs::SetInt("GotPumpinCount", 1);
  b = start(49);  // level 50: a flash, and pumpkins while skins 6 and 7 are missing
  EXPECT_EQ(count(b, "flash"), 1);
  // One pumpkin is already stored as collected, so the level offers one fewer than the full
  // number.
  EXPECT_EQ(count(b, "pumpin"), Config::vardata().getInt(Config::PumpinBoxCount, "NULL") - 1);
  for (size_t i = 0; i < b->platforms.size(); ++i)
    for (GameObject* ch : b->platforms[i]->children())
      if (ch->tag == "pumpin") {
        // Pumpkins stay off the top two layers, and off the finish and the layer right above it.
        EXPECT_GE(i, 2u);
        EXPECT_LE(i, b->platforms.size() - 3);
      }

  {
    // Level 10 cut to six layers: a short tower has no layer 6 … N − 7, so the extra boost
    // stays on a generated layer.
    std::vector<std::unique_ptr<CellEdit>> cut;
    for (int d = 1; d <= 10; ++d)
      cut.push_back(
          std::make_unique<CellEdit>(Config::basedata(), 10, "degree" + std::to_string(d), d == 1 ? "6" : "0"));
    // The manual cell is emptied because a hand-made tower would override the six layers set
    // above.
    cut.push_back(std::make_unique<CellEdit>(Config::basedata(), 10, "manual", ""));
    b = start(9);
    ASSERT_LT(b->platforms.size(), 13u);
    for (GameObject* ch : b->platforms.back()->children()) EXPECT_NE(ch->tag, "boost") << "never on the finish";
    EXPECT_EQ(count(b, "boost"), 1 + LevelRules::BoostCount(row(10)));
  }
}

TEST_F(BaseLevelTest, DraggingTurnsTheTowerOnceTheGameHasStarted) {
  Base* b = load(0);
  // A known width fixes the drag scale: moving from 100 to 154 is 54 of 540 pixels, a tenth of the
  // screen.
  Screen::Current().width = 540;
  Input::Press(100, 500);
  // The press gets a frame of its own, so the following move is seen as a drag from a known point.
  Frames(1);
  Input::Move(154, 500);
  Frames(1);
  EXPECT_FLOAT_EQ(b->currentAngle, 0.0f) << "the menu does not turn the tower";
  Input::Release(154, 500);
  Frames(1);

  UI::Instance()->GamePlay();
  Input::Press(100, 500);
  Frames(1);
  Input::Move(154, 500);
  Frames(1);
  // Dragging to the right turns the tower by a negative angle, here a tenth of rotateSpeed.
  EXPECT_NEAR(b->currentAngle, -b->rotateSpeed * 54.0f / 540.0f, 1e-3f);
  EXPECT_NEAR(Base::currentAngle2, b->currentAngle, 1e-6f);
  Quat q = b->gameObject()->localRotation();
  // The angle is recovered as 2·atan2(y, w), which holds because the tower turns about the
  // vertical axis alone.
  EXPECT_NEAR(2.0f * std::atan2(q.y, q.w) * kRad2Deg, b->currentAngle, 1e-3f);

  // An open message box stops the drag; coasting and the angle stay as they were.
  UI* ui = UI::Instance();
  ASSERT_TRUE(ui->messagebox);
  ui->messagebox->SetActive(true);
  float held = b->currentAngle;
  Input::Move(300, 500);
  Frames(1);
  // The pointer moved another 146 pixels while the box was open, and none of that may reach the
  // tower.
  EXPECT_FLOAT_EQ(b->currentAngle, held);
  ui->messagebox->SetActive(false);
  Input::Release(300, 500);
  Frames(1);

  // A whole drag between two frames still turns the tower by its length.
  const float before = b->currentAngle;
  // Press, two moves and release all fall into one frame. The moves of 30 and 24 pixels must add
  // up to 54 rather than be lost with the release.
  Input::Press(100, 500);
  Input::Move(130, 500);
  Input::Move(154, 500);
  Input::Release(154, 500);
  Frames(1);
  EXPECT_NEAR(b->currentAngle - before, -b->rotateSpeed * 54.0f / 540.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b->currentAngleSpeed, 0.0f) << "the lift did not move on: no coast";

  b->Revive(0);
  // Reviving has to reset both copies of the angle, or they would disagree on the next turn.
  EXPECT_EQ(b->currentAngle, 0.0f);
  EXPECT_EQ(Base::currentAngle2, 0.0f);
}

// Every case damages cells or stored values, starts a level, and expects one warning per damaged
// value plus a finished tower. The case at level 400 plays row 101 but takes its total from row
// 300. With that total inflated, the layers of row 101 become the limit.
TEST_F(BaseLevelTest, OversizedTableCellsAndStoredCountsAreHeldAtTheirLimits) {
  // Read before any cell is edited, so the expected sizes rest on the shipped numbers.
  const int row1 = row(1).DegreeSum();  // level 0 plays row 1
  const int d1 = row(1).degree[1], d2 = row(1).degree[2];
  // A negative collected count must act as none collected, which leaves the full number of
  // pumpkins in the level.
  const int box = Config::vardata().getInt(Config::PumpinBoxCount, "NULL");
  struct Case {
    const char* what;
    int level;
    std::vector<std::tuple<int, std::string, std::string>> cells;  // row of GradeSet.csv, column, text
    std::vector<std::pair<std::string, int>> stored;
    std::vector<std::string> warned;  // one warning each
    std::function<void(Base*)> check;
  } cases[] = {
      {"a huge layer count",
       0,
       {{1, "degree1", "50000000"}},
       {},
       {"GradeSet.csv row 1, column degree1"},
       [&](Base* b) { EXPECT_EQ(b->platforms.size(), size_t(1 + row1 - d1 + LevelRules::kMaxGradeLayers + 1)); }},
      {"two counts whose sum overflows",
       0,
       {{1, "degree1", "2000000000"}, {1, "degree2", "2000000000"}},
       {},
       {"GradeSet.csv row 1, column degree1", "GradeSet.csv row 1, column degree2"},
       [&](Base* b) {
         // The two damaged cells drop out of the row's sum and count as kMaxGradeLayers apiece.
         // The outer ones are the starting layer and the finish.
         EXPECT_EQ(b->platforms.size(), size_t(1 + row1 - d1 - d2 + 2 * LevelRules::kMaxGradeLayers + 1));
       }},
      {"a negative layer count",
       0,
       {{1, "degree2", "-2000000000"}},
       {},
       {"GradeSet.csv row 1, column degree2"},
       [&](Base* b) { EXPECT_EQ(b->platforms.size(), size_t(1 + row1 - d2 + 1)); }},
      {"a huge boost count",
       0,
       {{1, "boost", "0#0#2000000000"}},
       {},
       {"GradeSet.csv row 1, column boost"},
       [&](Base* b) { EXPECT_EQ(count(b, "boost"), LevelRules::kMaxBoostPickups); }},
      {"row 300, which counts the layers of deep levels",
       400,
       {{300, "degree3", "2000000000"}, {300, "degree4", "2000000000"}},
       {},
       {"GradeSet.csv row 300, column degree3", "GradeSet.csv row 300, column degree4"},
       [&](Base* b) { EXPECT_EQ(b->platforms.size(), size_t(1 + sum(LevelRules::GradedCounts(400, row(101))) + 1)); }},
      {"a huge failure count",
       10,
       {},
       {{"FailCount", 2000000000}},
       {"\"FailCount\" 2000000000"},
       [&](Base* b) {
         LevelRules::GradeCounts eased = LevelRules::GradedCounts(10, row(11));
         LevelRules::EaseForFailures(eased, 10, 1000, 0);  // far more passes than layers
         EXPECT_EQ(b->GradeCount, eased);
       }},
      {"a negative pumpkin count",
       4,
       {},
       {{"GotPumpinCount", -2000000000}},
       {"\"GotPumpinCount\" -2000000000"},
       [&](Base* b) { EXPECT_EQ(count(b, "pumpin"), box); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The edits end with the loop pass, also when an assertion leaves the test early, so the next
    // case starts from the shipped table.
    std::vector<std::unique_ptr<CellEdit>> edits;
    for (const auto& [r, column, text] : c.cells)
      edits.push_back(std::make_unique<CellEdit>(Config::basedata(), r, column, text));
    for (const auto& [key, value] : c.stored) Prefs::SetInt(key, value);
    Base::strSkin = "10000000000000000000";  // pumpkins only while skins 6 and 7 are missing
    // Cleared right before the start, so warnings of earlier cases are not counted.
    Debug::_logList.clear();
    Base* b = start(c.level);
    ASSERT_NE(b, nullptr);
    // Exactly one: reading the same damaged value again during a build must not repeat its
    // warning.
    for (const std::string& w : c.warned) EXPECT_EQ(warnings(w), 1) << w;
    EXPECT_EQ(b->platforms.back()->tag, "Finish");
    c.check(b);
    // Otherwise the stored value would carry over into the next case.
    for (const auto& [key, value] : c.stored) Prefs::DeleteKey(key);
  }
}
