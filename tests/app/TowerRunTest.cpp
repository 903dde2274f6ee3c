// A whole run of the program: start a game with the start control, then drag the tower.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

namespace {
// One row of a shipped level table, by column name.
std::map<std::string, std::string> tableRow(const std::string& file, int row) {
  // A file that can't be opened gives no lines, so the result is the same empty map as for a row
  // past the end.
  std::ifstream in(std::string(RINGFALL_DATA) + "/" + file);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    // Tables with CRLF line ends would otherwise leave a carriage return on the last column's name
    // and value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> cells;
    std::stringstream ss(line);
    // A plain split at commas, with no handling of quoted cells. An empty cell at the very end of
    // a line is not produced.
    for (std::string c; std::getline(ss, c, ',');) cells.push_back(c);
    rows.push_back(cells);
  }
  std::map<std::string, std::string> out;
  if (size_t(row) >= rows.size()) return out;
  // Row 0 holds the column names. Pairing stops at the shorter of the two rows, so columns the row
  // leaves off are absent from the map and read as empty through operator[].
  for (size_t c = 0; c < rows[0].size() && c < rows[size_t(row)].size(); ++c) out[rows[0][c]] = rows[size_t(row)][c];
  return out;
}
}  // namespace

TEST(TowerRun, StartButtonBuildsTheLevelAndDraggingTurnsIt) {
  TempDir dir;
  const int level = 7;  // row 8: a short graded level
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                           {"currentLevel", "int", std::to_string(level)},
                                           {"isFirstPlay", "int", "0"},
                                           testrun::CountedToday()}));
  // The press and the move each get a frame of their own, and the pointer goes from x 100 to 154.
  // The dump is taken before the release, so the turn comes from the drag alone.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "tap StartButton\n"
                     "wait-seconds 1\n"  // the start animation plays before the level is built
                     "dump " +
                         dir / "built.json" +
                         "\n"
                         "press 100 500\nwait 1\n"
                         "move 154 500\nwait 1\n"
                         "dump " +
                         dir / "dragged.json" +
                         "\n"
                         "release 154 500\nwait 1\n"
                         "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "5", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  auto built = testrun::ReadJson(dir / "built.json");
  ASSERT_TRUE(built.is_object());
  const auto& tower = built["tower"];
  ASSERT_TRUE(tower.is_object()) << built.dump(1);
  // The stored level counts from 0 and the table's row 0 is the header, so level 7 is found in row
  // 8.
  auto row = tableRow("GradeSet.csv", level + 1);
  ASSERT_TRUE(row["manual"].empty());
  int total = 0;
  // Eleven slots let grades 1 to 10 be used as indices directly; slot 0 stays unused.
  std::vector<int> degrees(11);
  // Stores each grade's layer count and adds it to the total in one step. An empty or missing
  // degree cell makes stoi throw, which fails the test.
  for (int g = 1; g <= 10; ++g) total += degrees[size_t(g)] = std::stoi(row["degree" + std::to_string(g)]);
  // The graded layers plus the first platform above them and the finish below.
  ASSERT_EQ(tower["layerCount"], 1 + total + 1);
  ASSERT_EQ(tower["layers"].size(), size_t(1 + total + 1));
  EXPECT_EQ(tower["layers"][0]["template"], "firstPlatform");
  EXPECT_EQ(tower["layers"].back()["template"], "finish");

  // Heights step down by the grade table: 15 for begin and easy, 17.5 for mid, 18 below.
  const float steps[] = {0, 15, 15, 17.5f, 18, 18, 18, 18, 18, 18, 18};
  // Starts from the first graded layer's own height, so the gap under the first platform is not
  // checked here.
  double y = tower["layers"][1]["y"].get<double>();
  size_t i = 1;
  for (int g = 1; g <= 10; ++g)
    for (int k = 0; k < degrees[size_t(g)]; ++k, ++i) {
      EXPECT_NEAR(tower["layers"][i]["y"].get<double>(), y, 1e-3) << "layer " << i;
      // The step belongs to the layer just passed. With two layers of grade 1 and one of grade 3,
      // the heights are y, y - 15 and y - 30, and the next layer is expected at y - 47.5.
      y -= steps[g];
    }
  // After the loop y is one step below the last graded layer, which is where the finish must sit.
  EXPECT_NEAR(tower["layers"].back()["y"].get<double>(), y, 1e-3);
  EXPECT_NEAR(tower["poleCutHeight"].get<double>(), y, 1e-3) << "the pole ends at the finish";
  EXPECT_EQ(built["mc"]["stat"], "PLAYING");
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "FailCount"), std::optional<std::string>("0"));

  auto dragged = testrun::ReadJson(dir / "dragged.json");
  double before = tower["currentAngle"].get<double>();
  double after = dragged["tower"]["currentAngle"].get<double>();
  double speed = dragged["tower"]["rotateSpeed"].get<double>();
  // Dragging right lowers the angle by the share of the width crossed times the speed: 54 of 540
  // is a tenth, so a speed of 300 would give -30.
  EXPECT_NEAR(after - before, -speed * 54.0 / 540.0, 1e-3) << "54 px of a 540 px wide screen";
  EXPECT_NEAR(dragged["Base"]["currentAngle2"].get<double>(), after, 1e-4);
}

TEST(TowerRun, ASwipeTurnsByItsShareOfTheWindowWidthAtEverySize) {
  // Without a picture asked for no window opens; the size asked for still counts.
  for (auto [w, h] : {std::pair{360, 640}, std::pair{1080, 1920}, std::pair{1280, 720}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    TempDir dir;
    ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                             {"currentLevel", "int", "7"},
                                             {"isFirstPlay", "int", "0"},
                                             testrun::CountedToday()}));
    // A tenth of the width in one frame, then half of it in four frames of an eighth.
    const int y = h / 2, tenth = w / 10, eighth = w / 8;
    // No wait stands between the press and the first move, so both fall in one frame and the test
    // sees whether that frame's movement counts.
    std::string script =
        "wait 3\ntap StartButton\nwait-seconds 1\n"
        "dump " +
        dir / "built.json" +
        "\n"
        "press 0 " +
        std::to_string(y) + "\nmove " + std::to_string(tenth) + " " + std::to_string(y) + "\nwait 1\ndump " +
        dir / "tenth.json" + "\n";
    // Positions are absolute, so each move adds its eighths to the tenth already covered. At width
    // 360 the pointer goes 36, 81, 126, 171, 216.
    for (int i = 1; i <= 4; ++i)
      script += "move " + std::to_string(tenth + i * eighth) + " " + std::to_string(y) + "\nwait 1\n";
    script += "dump " + dir / "half.json" + "\nquit\n";
    testrun::WriteFile(dir / "run.txt", script);
    auto r = RunRingfall({"--headless", "--clock", testrun::kClock, "--seed", "5", "--window",
                          std::to_string(w) + "x" + std::to_string(h), "--script", dir / "run.txt", "--store",
                          dir / "s.db"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    auto angle = [&](const char* file) { return testrun::ReadJson(dir / file)["tower"]["currentAngle"].get<double>(); };
    const double start = angle("built.json");
    EXPECT_NEAR(angle("tenth.json") - start, -300.0 * tenth / w, 1e-2) << "300° a width, from the press's own frame";
    // Measured from the start, not from the tenth: at width 360 that is 216 of 360, or -180
    // degrees. The same share must give the same angle at the other sizes.
    EXPECT_NEAR(angle("half.json") - start, -300.0 * (tenth + 4 * eighth) / w, 1e-2);
  }
}

TEST(TowerRun, WithoutASeedEveryLaunchBuildsItsOwnTowerAndTheSeedToldRepeatsIt) {
  // The same level at the same clock: only the seed differs.
  auto launch = [](const std::vector<std::string>& extra, nlohmann::json& dump, std::string& log) {
    // The folder lasts only for this call, which is why the dump and the log are read into the
    // caller's variables before it returns.
    TempDir dir;
    EXPECT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                             {"currentLevel", "int", "29"},
                                             {"isFirstPlay", "int", "0"},
                                             testrun::CountedToday()}));
    testrun::WriteFile(dir / "run.txt", "wait 3\ntap StartButton\nwait-seconds 1\nquit\n");
    std::vector<std::string> args = {"--headless", "--clock", testrun::kClock, "--script", dir / "run.txt", "--store",
                                     dir / "s.db", "--dump",  dir / "d.json",  "--log",    dir / "log.txt"};
    // Extra arguments go last, so launches differ only in what the caller adds.
    args.insert(args.end(), extra.begin(), extra.end());
    auto r = testrun::RunRingfallAsGiven(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    dump = testrun::ReadJson(dir / "d.json");
    std::ifstream in(dir / "log.txt");
    log.assign(std::istreambuf_iterator<char>(in), {});
  };
  nlohmann::json a, b, again, seeded;
  std::string logA, logB, logAgain, logSeeded;
  launch({}, a, logA);
  launch({}, b, logB);
  ASSERT_TRUE(a.is_object() && b.is_object());
  ASSERT_GT(a["tower"]["layerCount"].get<int>(), 1);
  EXPECT_NE(a["seed"], b["seed"]);
  // Compares the whole layer lists, so a difference in any one layer is enough.
  EXPECT_NE(a["tower"]["layers"], b["tower"]["layers"]);
  // Read as an unsigned 64-bit number, so a large seed keeps its value when it is written out for
  // the command line.
  const std::string seed = std::to_string(a["seed"].get<uint64_t>());
  EXPECT_NE(logA.find("this run's seed is " + seed + " (--seed " + seed + " repeats it)"), std::string::npos) << logA;

  launch({"--seed", seed}, again, logAgain);
  EXPECT_EQ(again["seed"], a["seed"]);
  // The full layer lists must match, not just their count: the seed told in the log has to rebuild
  // the same tower.
  EXPECT_EQ(again["tower"]["layers"], a["tower"]["layers"]);
  EXPECT_EQ(logAgain.find("this run's seed"), std::string::npos) << "a seed given is not told again";

  launch({"--seed", "5"}, seeded, logSeeded);
  EXPECT_EQ(seeded["seed"], 5);
}
