// Building levels through the real game scene: the shipped tables, templates and the tower controller.
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

#include "app/Options.h"
#include "ball/BallController.h"
#include "config/Config.h"
#include "diagnostics/GameLog.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "profile/RunState.h"
#include "scene/GameScene.h"
#include "support/GameSceneFixture.h"
#include "tower/LevelBuilder.h"
#include "tower/MeshClipper.h"
#include "tower/ThemeChooser.h"
#include "tower/TowerController.h"
#include "ui/UiController.h"

using namespace engine;

namespace {
// One cell of a loaded table set for a test and put back afterwards.
class CellEdit {
 public:
  // The reference is bound first and the old text copied from it, before the body overwrites the
  // cell. The at() calls throw on a row or column that is out of range.
  CellEdit(CsvTable& table, int row, const std::string& column, std::string value)
      : cell_(table.rows.at(size_t(row)).at(size_t(table.getColumn(column)))), old_(cell_) {
    cell_ = std::move(value);
  }
  // Two edits of the same cell alive at once would need to be undone in reverse order, or the
  // first edit's text would stay in the table.
  ~CellEdit() { cell_ = old_; }

 private:
  // Points into the table itself, so the table must not add or remove rows while an edit is alive.
  // It is declared before `old_` because members are initialised in that order and `old_` reads
  // through it.
  std::string& cell_;
  std::string old_;
};

class TowerControllerLevelTest : public GameSceneFixture {
 protected:
  // Gives each test stamina to start a level with; the test for an empty supply sets it back to 0.
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("currentSpirit", 5);
  }
  // Loads the game scene with the stored level and runs its first frame.
  TowerController* load(int level) {
    // The level is stored before loading because the scene takes it from the preferences. It
    // counts from 0, so level 0 plays row 1.
    Prefs::SetInt("currentLevel", level);
    EXPECT_TRUE(LoadGameScene());
    TowerController* b = TowerController::Instance();
    EXPECT_NE(b, nullptr);
    return b;
  }
  // Loads the scene and builds the level in one step, with no frame run after the build.
  TowerController* start(int level, uint64_t seed = 1) {
    TowerController* b = load(level);
    // Seeded after the load, so random numbers drawn while loading do not shift the ones the build
    // gets.
    Random::InitState(seed);
    if (b) b->StartGame();
    return b;
  }
  static LevelRules::LevelRow row(int r) { return LevelRules::ReadRow(Config::levelTable(), r); }
  // Children marked for destruction can still hang on their layer until a frame runs, so they are
  // left out; otherwise stripped pickups would be counted with the new ones.
  static int count(TowerController* b, const std::string& tag) {
    int n = 0;
    for (const ObjectRef& layer : b->layers)
      for (GameObject* ch : layer->children()) n += ch->tag == tag && !ch->pendingDestroy();
    return n;
  }
  // Counts the lines that begin with the warning prefix and contain the needle, so the same text
  // logged at another level does not count.
  static int warnings(const std::string& needle) {
    return int(std::count_if(GameLog::screenLines.begin(), GameLog::screenLines.end(), [&](const std::string& l) {
      return l.rfind("[Warning] ", 0) == 0 && l.find(needle) != std::string::npos;
    }));
  }
  static int sum(const LevelRules::GradeCounts& c) {
    int s = 0;
    for (int i = 1; i <= 10; ++i) s += c[size_t(i)];
    return s;
  }
};
}  // namespace

TEST_F(TowerControllerLevelTest, GradedLevelsFollowTheTableWithTheirDeepExtras) {
  struct Case {
    // The last three numbers are the layers added to grades 4, 5 and 6 on top of the row's own.
    int level, g4, g5, g6;
  } cases[] = {{0, 0, 0, 0}, {55, 1, 0, 0}, {160, 22, 1, 0}, {300, 50, 15, 0}, {301, 50, 15, 0}, {500, 50, 30, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    TowerController* b = start(c.level);
    ASSERT_NE(b, nullptr);
    // Rows repeat every 300 levels: level 300 is back at row 1 and 301 plays row 2.
    const int r = c.level % 300 + 1;
    const LevelRules::LevelRow lr = row(r);
    ASSERT_TRUE(LevelRules::ManualEntries(lr.manual).empty()) << "pick graded rows for this test";
    for (int g = 1; g <= 10; ++g) {
      int extra = g == 4 ? c.g4 : g == 5 ? c.g5 : g == 6 ? c.g6 : 0;
      EXPECT_EQ(b->gradeCounts[size_t(g)], lr.degree[size_t(g)] + extra) << "grade " << g;
    }
    const int total = LevelRules::GradedTotal(c.level, lr, row(300));
    // Building stops at whichever runs out first, the total or the graded layers. Past level 300
    // the total comes from row 300 and can differ from the sum of this row's counts.
    const int built = std::min(total, sum(b->gradeCounts));
    // The scene's first layer and the finish are added to the generated ones.
    ASSERT_EQ(b->layers.size(), size_t(1 + built + 1));
    // Heights step down by the grade of the layer above; the finish closes the tower.
    float y = b->layers[1]->position().y;
    EXPECT_FLOAT_EQ(y, -15.0f);
    // Walks the grades in step with the layers: `used` counts the layers taken from grade `g`, and
    // the loop below skips grades that are used up or empty. No more layers were built than the
    // counts hold, so `g` stays within the table.
    int g = 1, used = 0;
    for (size_t i = 1; i + 1 < b->layers.size(); ++i) {
      while (used >= b->gradeCounts[size_t(g)]) g++, used = 0;
      ++used;
      EXPECT_NEAR(b->layers[i]->position().y, y, 1e-3f) << "layer " << i;
      y -= LevelRules::GradeOf(g).step;
    }
    // After the loop `y` has had the last layer's step taken off, which is where the finish
    // belongs.
    EXPECT_NEAR(b->layers.back()->position().y, y, 1e-3f);
    EXPECT_EQ(b->layers.back()->tag, "Finish");
    EXPECT_EQ(Profile::Current().levelKind, lr.type);
    EXPECT_EQ(RunState::Current().playState, PlayState::Playing);
    // The pole ends at the finish: its last piece is cut there on the next frame.
    Frames(1);
    GameObject* branch = b->poleRoot.get();
    ASSERT_NE(branch, nullptr);
    ASSERT_GT(branch->childCount(), 0);
    auto* clip = branch->GetChild(branch->childCount() - 1)->GetComponent<MeshClipper>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->lastCutHeight(), std::optional<float>(b->layers.back()->position().y));
  }
}

TEST_F(TowerControllerLevelTest, FailuresEaseEarlyLevelsOnly) {
  // FailBlessCount is 2 in the shipped table: 5 failures run one pass, 4 none.
  ASSERT_EQ(Config::variables().getInt(Config::FailBlessCount, "NULL"), 2);
  // The expected counts are worked out from the rules alone: 5 - 2 * 2 gives one pass, and level
  // 10 is early enough to be eased.
  LevelRules::LevelRow lr = row(11);  // level 10
  LevelRules::GradeCounts want = LevelRules::GradedCounts(10, lr);
  LevelRules::EaseForFailures(want, 10, 5, 2);
  Prefs::SetInt("FailCount", 5);
  TowerController* b = start(10);
  EXPECT_EQ(b->gradeCounts, want);
  // Makes sure the pass really changes this row; if it did not, the check above would pass without
  // any easing.
  EXPECT_NE(b->gradeCounts, LevelRules::GradedCounts(10, lr));
  EXPECT_EQ(Prefs::GetInt("FailCount"), 0) << "the count restarts after the level was built";

  // 4 - 2 * 2 leaves no pass, so the row is played as written.
  Prefs::SetInt("FailCount", 4);
  b = start(10);
  EXPECT_EQ(b->gradeCounts, LevelRules::GradedCounts(10, lr));
}

TEST_F(TowerControllerLevelTest, ManualRowsAndRewardAndHellTables) {
  TowerController* b = start(12);  // row 13 holds a hand-made tower
  auto entries = LevelRules::ManualEntries(row(13).manual);
  ASSERT_FALSE(entries.empty());
  // One layer for each entry, plus the scene's first layer and the finish.
  ASSERT_EQ(b->layers.size(), entries.size() + 2);
  auto layers = LevelRules::ParseManual(entries);
  float y = -15.0f;
  for (size_t i = 0; i < layers.size(); ++i) {
    EXPECT_NEAR(b->layers[i + 1]->position().y, y, 1e-3f);
    y -= layers[i].step;
  }

  RunState::Current().rewardRow = 2;
  // The row comes from the reward table, but the level number still counts: the deep extras for
  // level 250 are added to grade 4 of the reward row.
  b = start(250);
  LevelRules::LevelRow reward = LevelRules::ReadRow(Config::rewardLevelTable(), 2);
  EXPECT_EQ(Profile::Current().levelKind, 2);
  EXPECT_EQ(b->levelTableInUse, &Config::rewardLevelTable());
  EXPECT_EQ(b->gradeCounts[1], reward.degree[1]);
  EXPECT_EQ(b->gradeCounts[4], reward.degree[4] + LevelRules::ExtraGrade4(250));
  // -1 means no reward row. RunState outlives the scene, so the value would otherwise carry over
  // into the hell stages below.
  RunState::Current().rewardRow = -1;

  for (int stage : {1, 2}) {
    Profile::Current().hellStage = stage;
    // The stage number is used directly as the row of the hell table. Level 0 adds no deep extras,
    // so a graded stage has exactly the layers its row lists.
    b = start(0);
    LevelRules::LevelRow hell = LevelRules::ReadRow(Config::hellLevelTable(), stage);
    auto manual = LevelRules::ManualEntries(hell.manual);
    size_t layers = manual.empty() ? size_t(hell.DegreeSum()) : manual.size();
    EXPECT_EQ(b->layers.size(), layers + 2) << "stage " << stage;
    EXPECT_GT(layers, 3u);
    // Distinct heights: no two layers share one.
    for (size_t i = 2; i < b->layers.size(); ++i)
      EXPECT_LT(b->layers[i]->position().y, b->layers[i - 1]->position().y) << "stage " << stage << " layer " << i;
    UiController* ui = UiController::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->stageText);
    EXPECT_TRUE(ui->stageText->activeSelf());
  }
  // Stage 0 means no hell level; the profile is shared state, so it is put back for whatever runs
  // next.
  Profile::Current().hellStage = 0;
}

TEST_F(TowerControllerLevelTest, NoStaminaBuildsNothing) {
  Prefs::SetInt("currentSpirit", 0);
  TowerController* b = start(3);
  // What remains is the layer the scene brings along; neither generated layers nor a finish were
  // added.
  EXPECT_EQ(b->layers.size(), 1u);
  Prefs::SetInt("inifiteSpirite", 1);
  b = start(3);
  EXPECT_GT(b->layers.size(), 2u) << "infinite stamina plays without any";
  Prefs::SetInt("inifiteSpirite", 0);
}

TEST_F(TowerControllerLevelTest, ExtraPickupsByLevel) {
  // Hides the fixture's count() to report the layer as well. Each match overwrites `layerOf`, so
  // the index tells something just when a single pickup is expected.
  auto count = [](TowerController* b, const std::string& tag, int* layerOf = nullptr) {
    int n = 0;
    for (size_t i = 0; i < b->layers.size(); ++i)
      for (GameObject* ch : b->layers[i]->children())
        if (ch->tag == tag && !ch->pendingDestroy()) {
          ++n;
          if (layerOf) *layerOf = int(i);
        }
    return n;
  };
  int at = -1;
  TowerController* b = start(5);  // levels 4 … 8: one boost on layer L − 3
  // The row must have no boosts of its own, or the single one expected below could not be told
  // from the scattered ones.
  ASSERT_EQ(LevelRules::BoostCount(row(6)), 0) << "the row scatters none of its own";
  EXPECT_EQ(count(b, "boost", &at), 1);
  EXPECT_EQ(at, 2);
  for (GameObject* ch : b->layers[2]->children())
    if (ch->tag == "boost") {
      // Boosts circle the point at minus the ball's x and z. At 270 degrees the cosine is 0 and
      // the sine -1, so x stays at the centre and z lies 8 below it.
      Vec3 ball = BallController::Instance()->gameObject()->position();
      EXPECT_NEAR(ch->position().x, -ball.x, 1e-3f) << "at 270 degrees";
      EXPECT_NEAR(ch->position().z, -8.0f - ball.z, 1e-3f);
      EXPECT_NEAR(ch->position().y, b->layers[2]->position().y + 5.0f, 1e-3f);
    }

  // Level 3 is just outside the range that gets the extra boost, leaving the row's own.
  b = start(3);
  EXPECT_EQ(count(b, "boost"), LevelRules::BoostCount(row(4)));

  Profile::Current().ownedSkins = "10000000000000000000";
  // One pumpkin already collected is taken off the configured count, which explains the -1 below.
  Prefs::SetInt("GotPumpinCount", 1);
  b = start(49);  // level 50: a flash, and pumpkins while skins 6 and 7 are missing
  EXPECT_EQ(count(b, "flash"), 1);
  EXPECT_EQ(count(b, "pumpin"), Config::variables().getInt(Config::PumpkinBoxCount, "NULL") - 1);
  for (size_t i = 0; i < b->layers.size(); ++i)
    for (GameObject* ch : b->layers[i]->children())
      if (ch->tag == "pumpin") {
        // Pumpkins keep off the first two layers and the last two. The finish is at size - 1 and
        // the last generated layer at size - 2, so size - 3 is the lowest place allowed.
        EXPECT_GE(i, 2u);
        EXPECT_LE(i, b->layers.size() - 3);
      }

  {
    // Level 10 cut to six layers: a short tower has no layer 6 … N − 7, so the extra boost
    // stays on a generated layer.
    std::vector<std::unique_ptr<CellEdit>> cut;
    for (int d = 1; d <= 10; ++d)
      cut.push_back(
          std::make_unique<CellEdit>(Config::levelTable(), 10, "degree" + std::to_string(d), d == 1 ? "6" : "0"));
    // A manual layout would be used in place of the grades, so it has to be emptied for the six
    // layers to take effect.
    cut.push_back(std::make_unique<CellEdit>(Config::levelTable(), 10, "manual", ""));
    b = start(9);
    // The range from 6 to N - 7 is empty as long as N is below 13. Six layers with the first and
    // the finish make N = 8, which would give 6 to 1.
    ASSERT_LT(b->layers.size(), 13u);
    for (GameObject* ch : b->layers.back()->children()) EXPECT_NE(ch->tag, "boost") << "never on the finish";
    EXPECT_EQ(count(b, "boost"), 1 + LevelRules::BoostCount(row(10)));
  }
}

TEST_F(TowerControllerLevelTest, DraggingTurnsTheTowerOnceTheGameHasStarted) {
  // load() stops at the menu; the game starts further down through GamePlay().
  TowerController* b = load(0);
  // A width of 540 makes the 54 pixel drag exactly a tenth of the screen, so it should turn the
  // tower by a tenth of rotateSpeed.
  Screen::Current().width = 540;
  Input::Press(100, 500);
  Frames(1);
  Input::Move(154, 500);
  Frames(1);
  EXPECT_FLOAT_EQ(b->currentAngle, 0.0f) << "the menu does not turn the tower";
  Input::Release(154, 500);
  Frames(1);

  UiController::Instance()->GamePlay();
  Input::Press(100, 500);
  Frames(1);
  Input::Move(154, 500);
  Frames(1);
  // Dragging to the right lowers the angle. Distance counts as a share of the screen width, so the
  // same swipe turns the tower equally far at any resolution.
  EXPECT_NEAR(b->currentAngle, -b->rotateSpeed * 54.0f / 540.0f, 1e-3f);
  // The profile mirrors the angle, so both have to change together.
  EXPECT_NEAR(Profile::Current().towerAngle, b->currentAngle, 1e-6f);
  Quat q = b->gameObject()->localRotation();
  EXPECT_NEAR(2.0f * std::atan2(q.y, q.w) * kRad2Deg, b->currentAngle, 1e-3f);

  // An open message box stops the drag; coasting and the angle stay as they were.
  UiController* ui = UiController::Instance();
  ASSERT_TRUE(ui->messagePanel);
  ui->messagePanel->SetActive(true);
  float held = b->currentAngle;
  // The finger moves another 146 pixels while the box is open, and none of that may reach the
  // angle.
  Input::Move(300, 500);
  Frames(1);
  EXPECT_FLOAT_EQ(b->currentAngle, held);
  ui->messagePanel->SetActive(false);
  Input::Release(300, 500);
  Frames(1);

  // A whole drag between two frames still turns the tower by its length.
  const float before = b->currentAngle;
  // All four events arrive before one frame, with the finger already up at its end. The moves of
  // 30 and 24 pixels must still add up to 54.
  Input::Press(100, 500);
  Input::Move(130, 500);
  Input::Move(154, 500);
  Input::Release(154, 500);
  Frames(1);
  EXPECT_NEAR(b->currentAngle - before, -b->rotateSpeed * 54.0f / 540.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b->currentAngleSpeed, 0.0f) << "the lift did not move on: no coast";

  // The checks after this use exact equality because the angle is set to zero rather than turned
  // back step by step.
  b->TurnBackToStart();
  EXPECT_EQ(b->currentAngle, 0.0f);
  EXPECT_EQ(Profile::Current().towerAngle, 0.0f);
}

TEST_F(TowerControllerLevelTest, OversizedTableCellsAndStoredCountsAreHeldAtTheirLimits) {
  // The original numbers are read before any cell is edited, because the checks below run while
  // the edits are in place and would read the changed cells.
  const int row1 = row(1).DegreeSum();  // level 0 plays row 1
  const int d1 = row(1).degree[1], d2 = row(1).degree[2];
  const int box = Config::variables().getInt(Config::PumpkinBoxCount, "NULL");
  // Each case changes table cells or stored numbers, names the warnings it expects and then checks
  // the level that was built.
  struct Case {
    const char* what;
    int level;
    std::vector<std::tuple<int, std::string, std::string>> cells;  // row of GradeSet.csv, column, text
    std::vector<std::pair<std::string, int>> stored;
    std::vector<std::string> warned;  // one warning each
    std::function<void(TowerController*)> check;
  } cases[] = {
      {"a huge layer count",
       0,
       {{1, "degree1", "50000000"}},
       {},
       {"GradeSet.csv row 1, column degree1"},
       [&](TowerController* b) {
         // Only the edited grade is replaced: its old count leaves the row's sum and the limit
         // takes its place, between the first layer and the finish.
         EXPECT_EQ(b->layers.size(), size_t(1 + row1 - d1 + LevelRules::kMaxGradeLayers + 1));
       }},
      {"two counts whose sum overflows",
       0,
       {{1, "degree1", "2000000000"}, {1, "degree2", "2000000000"}},
       {},
       {"GradeSet.csv row 1, column degree1", "GradeSet.csv row 1, column degree2"},
       [&](TowerController* b) {
         // The two cells add up to 4000000000, more than a 32-bit int holds. Each is held at the
         // limit before they are summed, so the result stays small.
         EXPECT_EQ(b->layers.size(), size_t(1 + row1 - d1 - d2 + 2 * LevelRules::kMaxGradeLayers + 1));
       }},
      {"a negative layer count",
       0,
       {{1, "degree2", "-2000000000"}},
       {},
       {"GradeSet.csv row 1, column degree2"},
       [&](TowerController* b) { EXPECT_EQ(b->layers.size(), size_t(1 + row1 - d2 + 1)); }},
      {"a huge boost count",
       0,
       {{1, "boost", "0#0#2000000000"}},
       {},
       {"GradeSet.csv row 1, column boost"},
       [&](TowerController* b) { EXPECT_EQ(count(b, "boost"), LevelRules::kMaxBoostPickups); }},
      {"row 300, which counts the layers of deep levels",
       400,
       {{300, "degree3", "2000000000"}, {300, "degree4", "2000000000"}},
       {},
       {"GradeSet.csv row 300, column degree3", "GradeSet.csv row 300, column degree4"},
       [&](TowerController* b) {
         // Level 400 plays row 101, and row 300 just supplies the total. With that total held at a
         // large positive value, the counts of row 101 decide the height; a sum that wrapped to a
         // negative number would shorten the tower.
         EXPECT_EQ(b->layers.size(), size_t(1 + sum(LevelRules::GradedCounts(400, row(101))) + 1));
       }},
      {"a huge failure count",
       10,
       {},
       {{"FailCount", 2000000000}},
       {"\"FailCount\" 2000000000"},
       [&](TowerController* b) {
         LevelRules::GradeCounts eased = LevelRules::GradedCounts(10, row(11));
         // Once all layers above grade 2 have come down, more passes change nothing, so 1000 gives
         // the same counts as any larger number.
         LevelRules::EaseForFailures(eased, 10, 1000, 0);  // far more passes than layers
         EXPECT_EQ(b->gradeCounts, eased);
       }},
      {"a negative pumpkin count",
       4,
       {},
       {{"GotPumpinCount", -2000000000}},
       {"\"GotPumpinCount\" -2000000000"},
       [&](TowerController* b) { EXPECT_EQ(count(b, "pumpin"), box); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The edits live for one turn of the loop: long enough for the build and its check, and undone
    // before the next case starts.
    std::vector<std::unique_ptr<CellEdit>> edits;
    for (const auto& [r, column, text] : c.cells)
      edits.push_back(std::make_unique<CellEdit>(Config::levelTable(), r, column, text));
    for (const auto& [key, value] : c.stored) Prefs::SetInt(key, value);
    Profile::Current().ownedSkins = "10000000000000000000";  // pumpkins only while skins 6 and 7 are missing
    // Cleared before the scene loads, so the warnings counted below come from this case alone,
    // whether they are logged during the load or the build.
    GameLog::screenLines.clear();
    TowerController* b = start(c.level);
    ASSERT_NE(b, nullptr);
    for (const std::string& w : c.warned) EXPECT_EQ(warnings(w), 1) << w;
    EXPECT_EQ(b->layers.back()->tag, "Finish");
    c.check(b);
    // Stored numbers are not undone by the cell edits, so they are removed here or the next case
    // would start with them.
    for (const auto& [key, value] : c.stored) Prefs::DeleteKey(key);
  }
}
