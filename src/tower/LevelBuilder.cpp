/*
 * Turns a level row into a stacked tower. The rules read and bound the row, then either count the
 * layers per grade or parse a manual layout; the builders copy templates under the tower. They
 * share the site's next height and angle: a layer is placed at the current height, which then
 * drops by its step, so PlaceFinish has to run after the layers to land below them. ScatterBoosts
 * needs the filled layer list, and BuildPole needs the finish height.
 */
#include "tower/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/Split.h"
#include "config/CsvTable.h"
#include "diagnostics/GameLog.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/World.h"
#include "tower/MeshClipper.h"

namespace LevelRules {
namespace {
// Grade 0 stands for anything outside 1 … 10.
constexpr std::array<Grade, 11> kGrades = {{
    {0, 20, 59, 15.0f},   // fallback: begin
    {0, 20, 59, 15.0f},   // 1 begin
    {1, 60, 79, 15.0f},   // 2 easy
    {2, 80, 119, 17.5f},  // 3 mid
    {3, 90, 179, 18.0f},  // 4 hard
    {4, 90, 219, 18.0f},  // 5 harder
    {5, 90, 259, 18.0f},  // 6 hell
    {3, 90, 179, 18.0f},  // 7 … 10 reuse hard
    {3, 90, 179, 18.0f},
    {3, 90, 179, 18.0f},
    {3, 90, 179, 18.0f},
}};
constexpr std::array<const char*, kGradeLists> kListNames = {"begin", "easy", "mid", "hard", "harder", "hell"};

// Lenient whole number: leading digits with an optional sign, 0 otherwise; held at the int range.
long long toLong(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }
// Clamped while still a long long, because narrowing first could turn a huge cell into an
// unrelated int. "12abc" gives 12 and an empty cell gives 0.
int toInt(const std::string& s) {
  return int(std::clamp<long long>(toLong(s), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string tableName(const CsvTable& table) {
  if (table._filename.empty()) return "table";
  // With no '/' in the name, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
  // is kept.
  return table._filename.substr(table._filename.find_last_of('/') + 1);
}
void warnCell(const CsvTable& table, int row, const std::string& column, const std::string& what) {
  GameLog::Warning("[LevelBuilder] " + tableName(table) + " row " + std::to_string(row) + ", column " + column + ": " +
                   what);
}
float toFloat(const std::string& s) { return std::strtof(s.c_str(), nullptr); }
}  // namespace

const Grade& GradeOf(int grade) { return kGrades[size_t(grade >= 1 && grade <= 10 ? grade : 0)]; }
const std::array<const char*, kGradeLists>& ListNames() { return kListNames; }

int LevelRow::DegreeSum() const {
  int sum = 0;
  for (int i = 1; i <= 10; ++i) sum += degree[size_t(i)];
  return sum;
}

LevelRow ReadRow(const CsvTable& table, int row) {
  LevelRow r;
  r.manual = table.getString(row, "manual");
  for (int i = 1; i <= 10; ++i) {
    const std::string column = "degree" + std::to_string(i);
    const int n = table.getInt(row, column);
    const int kept = std::clamp(n, 0, kMaxGradeLayers);
    if (kept != n)
      warnCell(table, row, column,
               std::to_string(n) + " layers is outside 0 … " + std::to_string(kMaxGradeLayers) + "; read as " +
                   std::to_string(kept));
    r.degree[size_t(i)] = kept;
  }
  r.type = table.getInt(row, "type");
  r.color = table.getInt(row, "color");
  r.boost = table.getString(row, "boost");
  // PickupParts returns at least three parts, so parts[2] exists even for an empty cell. A
  // negative count passes here and is raised to 0 by BoostCount.
  if (std::vector<std::string> parts = PickupParts(r.boost); toLong(parts[2]) > kMaxBoostPickups) {
    warnCell(table, row, "boost",
             parts[2] + " pickups is past " + std::to_string(kMaxBoostPickups) + "; read as " +
                 std::to_string(kMaxBoostPickups));
    r.boost = parts[0] + "#" + parts[1] + "#" + std::to_string(kMaxBoostPickups);
  }
  r.flash = table.getString(row, "flash");
  r.coin = table.getString(row, "coin");
  r.diamond = table.getString(row, "diamond");
  r.crown = table.getString(row, "crown");
  r.pumpkin = table.getString(row, "pumpin");
  r.name = table.getString(row, "name");
  return r;
}

// Whole-number division makes the extra grow in steps: the first layer comes at level 55, and the
// cap of 50 is reached at level 300.
int ExtraGrade4(int level) { return level > 50 ? std::min(50, (level - 50) / 5) : 0; }
int ExtraGrade5(int level) { return level > 150 ? std::min(30, (level - 150) / 10) : 0; }
int ExtraGrade6(int level) { return level > 300 ? std::min(20, (level - 300) / 20) : 0; }

int GradedTotal(int level, const LevelRow& row, const LevelRow& row300) {
  // At level 350 the extras are 50, 20 and 2, so the total is row 300's sum plus 72. GradedCounts
  // still reads the row it is given, so its sum can differ from this total.
  const LevelRow& counted = level >= 301 ? row300 : row;
  return counted.DegreeSum() + ExtraGrade4(level) + ExtraGrade5(level) + ExtraGrade6(level);
}

GradeCounts GradedCounts(int level, const LevelRow& row) {
  GradeCounts c{};
  for (int i = 1; i <= 10; ++i) c[size_t(i)] = row.degree[size_t(i)];
  c[4] += ExtraGrade4(level);
  c[5] += ExtraGrade5(level);
  c[6] += ExtraGrade6(level);
  return c;
}

void EaseForFailures(GradeCounts& counts, int level, int failCount, int blessCount) {
  if (level >= 50 || failCount <= blessCount) return;
  // Each point of blessCount cancels two failures: 5 and 1 give 3 passes, 3 and 2 give none.
  // Working in long long keeps the doubling from overflowing.
  for (long long pass = (long long)failCount - 2LL * blessCount; pass > 0; --pass) {
    bool moved = false;
    // Going downwards lets one layer cascade: taken from grade 5, it is in grade 4 when j gets
    // there and moves again, ending in grade 2. A pass thus takes one layer from the highest
    // occupied grade and adds one to grade 2, leaving the sum unchanged.
    for (int j = 10; j >= 3; --j)
      if (counts[size_t(j)] > 0) {
        counts[size_t(j)] -= 1;
        counts[size_t(j - 1)] += 1;
        moved = true;
      }
    if (!moved) return;  // everything is down to grade 2: further passes change nothing
  }
}

std::vector<std::string> PickupParts(const std::string& cell) {
  std::vector<std::string> parts = SplitOn(cell, '#');
  if (parts.size() < 3) return {"0", "0", "0"};
  return parts;
}

int BoostCount(const LevelRow& row) { return std::max(0, toInt(PickupParts(row.boost)[2])); }

std::vector<std::string> ManualEntries(const std::string& manual) {
  if (manual.empty()) return {};
  std::vector<std::string> entries = SplitOn(manual, '#');
  if (entries.size() < 3) return {};
  return entries;
}

std::vector<ManualLayer> ParseManual(const std::vector<std::string>& entries) {
  std::vector<ManualLayer> out;
  out.reserve(entries.size());
  ManualLayer last;  // before the first full entry: begin, index 1, angle 0, step 0
  for (const std::string& e : entries) {
    std::vector<std::string> parts = SplitOn(e, ':');
    if (parts.size() >= 3) {
      // Held to 1 … 6 because those grades map one to one onto the six lists: "9:0:45" becomes
      // list 5, index 0, angle 45, step 18.
      int grade = std::clamp(toInt(parts[0]), 1, 6);
      last.list = GradeOf(grade).list;
      last.index = toInt(parts[1]);
      last.angle = toFloat(parts[2]);
      last.step = GradeOf(grade).step;
    }
    out.push_back(last);
  }
  return out;
}

std::pair<int, int> BoostLayerRange(int layerCount) { return {layerCount * 5 / 100, layerCount * 85 / 100}; }

// Tied to BuildPole's start at 60 and spacing of 15. For a finish at −100, ceil(6.67) + 5 gives 12
// pieces, the last at 60 − 15 · 11 = −105, just past the finish.
int PolePieceCount(float finishY) { return int(std::ceil(std::fabs(finishY / 15.0f))) + 5; }

// The upper end is excluded, so −5 … −1 give −1 and 0 … 4 give +1, five values each.
int RandomSign() { return engine::Random::Range(-5, 5) < 0 ? -1 : 1; }

}  // namespace LevelRules

namespace LevelBuilder {
using LevelRules::GradeOf;

const engine::GameObject* PickTemplate(const TowerSite& site, int list, int index, bool* fellBack) {
  auto usable = [&](int l) {
    return l >= 0 && l < LevelRules::kGradeLists && site.lists[size_t(l)] && !site.lists[size_t(l)]->empty();
  };
  int chosen = -1;
  if (usable(list)) chosen = list;
  // Widens the search one list at a time, easier side first: with list 3 empty the order is 2, 4,
  // 1, 5, 0.
  for (int d = 1; chosen < 0 && d < LevelRules::kGradeLists; ++d) {
    if (usable(list - d))
      chosen = list - d;
    else if (usable(list + d))
      chosen = list + d;
  }
  if (fellBack) *fellBack = chosen != list;
  if (chosen < 0) return nullptr;
  const auto& templates = *site.lists[size_t(chosen)];
  // A given index refers to the requested list, so on a borrowed list it becomes entry 0. A
  // negative one still draws at random from whichever list was chosen.
  if (index < 0)
    index = engine::Random::Range(0, int(templates.size()));
  else if (chosen != list || size_t(index) >= templates.size())
    index = 0;
  return templates[size_t(index)];
}

engine::GameObject* PlaceLayer(TowerSite& site, const engine::GameObject* tmpl, float y, float angle) {
  if (!tmpl) return nullptr;
  engine::GameObject* layer = engine::World::Current().Instantiate(tmpl, site.tower);
  // Set locally so the layer keeps its turn relative to the tower whatever angle the tower has.
  layer->SetLocalPosition({0.0f, y, 0.0f});
  layer->SetLocalRotation(engine::Quat::AngleAxis(angle, engine::Vec3::up()));
  // The builders call this on the way down, so an index in the list also tells the depth, which
  // ScatterBoosts relies on.
  site.layers->push_back(layer);
  return layer;
}

namespace {
// One line per build, not one per layer, when a list is empty.
void warnFallback(bool& warned, int list) {
  if (warned) return;
  warned = true;
  GameLog::Warning(std::string("[Base] the template list '") + LevelRules::ListNames()[size_t(std::clamp(list, 0, 5))] +
                   "' is empty; its layers come from the nearest list that has templates");
}
// A signed random turn in [lo, hi]; the sign is drawn first.
float randomTurn(int lo, int hi) {
  int sign = LevelRules::RandomSign();
  return float(sign * engine::Random::Range(lo, hi + 1));
}
void strip(TowerSite& site, int index) {
  if (site.stripLayer) site.stripLayer(index);
}
void theme(TowerSite& site, engine::GameObject* layer) {
  if (site.themeLayer && layer) site.themeLayer(layer);
}
}  // namespace

// Grades go in ascending order, so when `total` is below the sum of the counts, it is the highest
// grades that are cut short.
void BuildGraded(TowerSite& site, const LevelRules::GradeCounts& counts, int total) {
  int count = 0;
  bool warned = false;
  for (int g = 1; g <= 10; ++g) {
    const int n = counts[size_t(g)];
    if (n <= 0) continue;
    const LevelRules::Grade& grade = GradeOf(g);
    strip(site, count);
    for (int placed = 0; placed < n && count < total; ++placed) {
      bool fellBack = false;
      const engine::GameObject* tmpl = PickTemplate(site, grade.list, -1, &fellBack);
      if (!tmpl) {
        GameLog::Warning("[Base] there are no layer templates at all; the level has only its finish");
        return;
      }
      if (fellBack) warnFallback(warned, grade.list);
      // The turn drawn after this uses this layer's grade but applies to the next layer.
      engine::GameObject* layer = PlaceLayer(site, tmpl, *site.nextLayerY, *site.nextLayerAngle);
      *site.nextLayerAngle += randomTurn(grade.turnMin, grade.turnMax);
      ++count;
      *site.nextLayerY -= grade.step;
      strip(site, count);
      theme(site, layer);
    }
  }
}

void BuildManual(TowerSite& site, const std::vector<LevelRules::ManualLayer>& layers) {
  bool warned = false;
  for (size_t u = 0; u < layers.size(); ++u) {
    const LevelRules::ManualLayer& m = layers[u];
    bool fellBack = false;
    // A negative index is raised to 0, because PickTemplate would take it as a request for a
    // random template.
    const engine::GameObject* tmpl = PickTemplate(site, m.list, std::max(0, m.index), &fellBack);
    if (!tmpl) {
      GameLog::Warning("[Base] there are no layer templates at all; the level has only its finish");
      return;
    }
    if (fellBack) warnFallback(warned, m.list);
    strip(site, int(u));
    // The entry's own angle is used and nextLayerAngle isn't touched, so PlaceFinish later turns
    // on from whatever it held before.
    engine::GameObject* layer = PlaceLayer(site, tmpl, *site.nextLayerY, m.angle);
    *site.nextLayerY -= m.step;
    strip(site, int(u) + 1);
    theme(site, layer);
  }
}

engine::GameObject* PlaceFinish(TowerSite& site) {
  *site.nextLayerAngle += randomTurn(90, 179);
  if (!site.finish) {
    GameLog::Warning("[Base] no finish template; the tower has no bottom");
    return nullptr;
  }
  return PlaceLayer(site, site.finish, *site.nextLayerY, *site.nextLayerAngle);
}

engine::GameObject* BuildPole(engine::GameObject* poleRoot, const engine::GameObject* polePiece, float finishY,
                              const std::function<void(engine::GameObject*)>& paint) {
  if (!poleRoot || !polePiece) return nullptr;
  engine::World& w = engine::World::Current();
  // A second build in the same scene must not stack a second pole on the first.
  for (engine::GameObject* old : poleRoot->children()) engine::Destroy(old);
  const int pieces = LevelRules::PolePieceCount(finishY);
  engine::GameObject* last = nullptr;
  for (int i = 0; i < pieces; ++i) {
    engine::GameObject* piece = w.Instantiate(polePiece, poleRoot);
    piece->SetPosition({0.0f, 60.0f - 15.0f * float(i), 0.0f});
    if (paint) paint(piece);
    last = piece;
  }
  // SetPlane only stores the plane; the mesh is cut in the component's Update. With the identity
  // rotation the plane is level and the part above finishY stays.
  if (last) last->AddComponent<MeshClipper>()->SetPlane(finishY, engine::Quat::identity());
  return last;
}

engine::GameObject* PlacePickup(engine::GameObject* layer, const engine::GameObject* pickup, float thetaDeg,
                                engine::Vec3 ball) {
  if (!layer || !pickup) return nullptr;
  float t = thetaDeg * engine::kDeg2Rad;
  engine::GameObject* p = engine::World::Current().Instantiate(pickup, layer);
  // A world position, though the copy is the layer's child: the layer's current turn doesn't shift
  // it.
  p->SetPosition({8.0f * std::cos(t) - ball.x, layer->position().y + 5.0f, 8.0f * std::sin(t) - ball.z});
  p->SetRotation(engine::Quat::identity());
  return p;
}

void ScatterBoosts(const std::vector<engine::ObjectRef>& layers, const engine::GameObject* boost, int count,
                   engine::Vec3 ball) {
  for (int k = 0; k < count; ++k) {
    auto [lo, hi] = LevelRules::BoostLayerRange(int(layers.size()));
    int index = engine::Random::Range(lo, hi);
    float theta = engine::Random::Range(0.0f, 360.0f);
    // Both numbers are drawn before this test, so a skipped boost uses up the same draws as a
    // placed one. The test also covers an empty tower. Two boosts may share a layer.
    if (index < 0 || size_t(index) >= layers.size()) continue;
    PlacePickup(layers[size_t(index)].get(), boost, theta, ball);
  }
}

}  // namespace LevelBuilder
