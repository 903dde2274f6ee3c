// Building a level's tower: the grade table, a level row's layer counts with the level-dependent
// extras and the easing for repeated failures, manual layouts, and stacking the layer copies.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

class CsvTable;

namespace LevelRules {

constexpr int kGradeSlots = 15;  // gradeCounts's size; grades 1 … 10 are used
constexpr int kGradeLists = 6;   // begin, easy, mid, hard, harder, hell
using GradeCounts = std::array<int, kGradeSlots>;

// A grade's template list (0 begin … 5 hell), its turn range (whole degrees, both ends included)
// and the height step below a layer of it.
struct Grade {
  int list;
  int turnMin;
  int turnMax;
  float step;
};
// Grades 1 … 10; anything else is read as grade 1.
const Grade& GradeOf(int grade);
// The template list names, in list order.
const std::array<const char*, kGradeLists>& ListNames();

// Layers one degree cell may ask for. The shipped tables ask for at most 10 of a grade and the
// game itself adds at most 50; a cell past this is a slip or damage, and building it runs the
// program out of memory.
constexpr int kMaxGradeLayers = 100;
// Boost pickups one row may scatter; the shipped rows ask for at most 2.
constexpr int kMaxBoostPickups = 50;

// One row of a level table, as the builder needs it.
struct LevelRow {
  std::string manual;
  std::array<int, 11> degree{};  // entries 1 … 10
  int type = 0;
  int color = 0;
  std::string boost, flash, coin, diamond, crown, pumpkin;
  std::string name;
  int DegreeSum() const;
};
// The row of a level table; a missing row or cell reads as empty or 0. A degree cell outside
// 0 … kMaxGradeLayers or a boost count past kMaxBoostPickups is logged and read at the limit.
LevelRow ReadRow(const CsvTable& table, int row);

// Layers added to grade 4, 5 and 6 for deep levels (L is the 0-based level).
int ExtraGrade4(int level);
int ExtraGrade5(int level);
int ExtraGrade6(int level);
// Layers of a graded level: the row's degree sum (row 300's from level 301 on) plus the extras.
int GradedTotal(int level, const LevelRow& row, const LevelRow& row300);
// Layers per grade: this row's degrees plus the extras.
GradeCounts GradedCounts(int level, const LevelRow& row);
// Moves layers towards easier grades for a player who keeps failing early levels.
void EaseForFailures(GradeCounts& counts, int level, int failCount, int blessCount);

// "a#b#c" split at '#'; a cell of fewer than three parts reads as "0", "0", "0".
std::vector<std::string> PickupParts(const std::string& cell);
// The number of boost pickups a row asks for (the third part of its "boost" cell).
int BoostCount(const LevelRow& row);

// One layer of a manual layout.
struct ManualLayer {
  int list = 0;
  int index = 1;
  float angle = 0.0f;
  float step = 0.0f;
};
// A manual cell of at least three '#'-separated entries, else none (the level is graded).
std::vector<std::string> ManualEntries(const std::string& manual);
// Entries "grade:index:angle"; a shorter entry repeats the previous one.
std::vector<ManualLayer> ParseManual(const std::vector<std::string>& entries);

// The first and one-past-last layer index a boost may land on, for a tower of n layers.
std::pair<int, int> BoostLayerRange(int layerCount);
// Pole pieces needed down to a finish at height y (one more than the last index).
int PolePieceCount(float finishY);
// A random turn direction: −1 or +1, evenly.
int RandomSign();

}  // namespace LevelRules

// What stacking layers works on: the tower, its layer list and the two construction fields.
struct TowerSite {
  engine::GameObject* tower = nullptr;  // parent of the layers; turns with the drag
  std::vector<engine::ObjectRef>* layers = nullptr;
  float* nextLayerY = nullptr;
  float* nextLayerAngle = nullptr;
  std::array<const std::vector<engine::GameObject*>*, LevelRules::kGradeLists> lists{};
  engine::GameObject* finish = nullptr;
  // Strips layers[index] (TowerController::StripLayer); may be empty.
  std::function<void(int)> stripLayer;
  // Paints a new layer's segments; may be empty.
  std::function<void(engine::GameObject*)> themeLayer;
};

namespace LevelBuilder {

// Entry `index` of a list (entry 0 when outside it; a random one when negative). An empty list
// borrows from the nearest list that has templates, easier first, and sets *fellBack; null
// when every list is empty.
const engine::GameObject* PickTemplate(const TowerSite& site, int list, int index, bool* fellBack = nullptr);
// Places a layer copy at (0, y, 0) turned angle degrees about +Y under the tower and appends it.
engine::GameObject* PlaceLayer(TowerSite& site, const engine::GameObject* tmpl, float y, float angle);

// Graded building: random templates of each grade, random turns, at most `total` layers.
void BuildGraded(TowerSite& site, const LevelRules::GradeCounts& counts, int total);
// Manual building: every entry in order, at its own absolute angle.
void BuildManual(TowerSite& site, const std::vector<LevelRules::ManualLayer>& layers);
// The finish layer, turned on from the last graded angle; not lowered further.
engine::GameObject* PlaceFinish(TowerSite& site);
// The pole: polePiece copies under poleRoot from y = 60 down past the finish; the last one is
// cut at the finish height. Returns the cut piece.
engine::GameObject* BuildPole(engine::GameObject* poleRoot, const engine::GameObject* polePiece, float finishY,
                              const std::function<void(engine::GameObject*)>& paint);
// A pickup copy at radius 8 and angle theta (degrees) around the ball, five above the layer.
engine::GameObject* PlacePickup(engine::GameObject* layer, const engine::GameObject* pickup, float thetaDeg,
                                engine::Vec3 ball);
// `count` boosts on random layers between 5 % and 85 % of the tower.
void ScatterBoosts(const std::vector<engine::ObjectRef>& layers, const engine::GameObject* boost, int count,
                   engine::Vec3 ball);

}  // namespace LevelBuilder
