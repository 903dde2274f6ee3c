// The skins page as a player uses it: open it, wear an owned skin, look at a locked one, and
// find the ball still wearing the skin after the next scene load.
#include <gtest/gtest.h>

#include "support/RunProgram.h"

using testrun::RunRingfall;
using testrun::TempDir;

namespace {
// Scans the cells in order and returns a pointer into the given dump, so the dump must outlive it.
// The result is null when no cell has the id; callers dereference it directly and must ask for an
// id the page lists.
const nlohmann::json* cellOf(const nlohmann::json& dump, int id) {
  for (const auto& c : dump["skins"]["cells"])
    if (c["id"] == id) return &c;
  return nullptr;
}
}  // namespace

TEST(SkinsRun, AnOwnedSkinTappedOnThePageIsWornAfterTheNextSceneLoad) {
  TempDir dir;
  // The skin string holds one flag a skin: the first two are set, so skins 0 and 1 are owned and
  // skin 4, tapped later, is locked.
  ASSERT_TRUE(testrun::Seed(dir / "s.db", {{"currentSpirit", "int", "5"},
                                           {"isFirstPlay", "int", "0"},
                                           {"strSkin", "string", "11000000000000000000"},
                                           testrun::CountedToday()}));
  // The order matters: the presentation opened by cell 4 is closed before the page, and the page
  // before the start control is tapped. Then the bot loses on purpose to bring up the restart
  // button, and is switched off so it doesn't act during the restart. The ad is closed before the
  // last dump, which needs the scene loaded again.
  testrun::WriteFile(dir / "run.txt",
                     "wait 3\n"
                     "tap SkinButton\n"
                     "wait 5\n"
                     "dump " +
                         dir / "page.json" +
                         "\n"
                         "tap SkinCell1\n"
                         "wait 2\n"
                         "tap SkinCell4\n"
                         "wait 2\n"
                         "dump " +
                         dir / "shown.json" +
                         "\n"
                         "tap SkinShowClose\n"
                         "wait 2\n"
                         "dump " +
                         dir / "worn.json" +
                         "\n"
                         "tap SkinClose\n"
                         "wait 2\n"
                         "tap StartButton\n"
                         "autoplay lose\n"
                         "wait-for restartBTN 1500\n"
                         "autoplay off\n"
                         "tap restartBTN\n"
                         "wait 60\n"
                         "ad close\n"
                         "wait 30\n"
                         "dump " +
                         dir / "reloaded.json" +
                         "\n"
                         "quit\n");
  auto r = RunRingfall(
      {"--headless", "--clock", testrun::kClock, "--seed", "4", "--script", dir / "run.txt", "--store", dir / "s.db"});
  ASSERT_EQ(r.exitCode, 0) << r.output;

  auto page = testrun::ReadJson(dir / "page.json");
  ASSERT_TRUE(page.is_object());
  EXPECT_EQ(page["skins"]["pageShown"], true);
  ASSERT_EQ(page["skins"]["cells"].size(), 21u) << "one cell a row of the skin table";
  // The seed names no current skin, so skin 0 is the one worn at first. Cell 1 is active, being
  // owned, but not yet chosen.
  EXPECT_EQ((*cellOf(page, 0))["choose"], true);
  EXPECT_EQ((*cellOf(page, 1))["active"], true);
  EXPECT_EQ((*cellOf(page, 1))["choose"], false);

  auto shown = testrun::ReadJson(dir / "shown.json");
  EXPECT_EQ(shown["skins"]["presentationShown"], true);
  // The game's state changes while the presentation is up; the next dump checks that closing it
  // brings the waiting state back.
  EXPECT_EQ(shown["mc"]["stat"], "ADING");

  auto worn = testrun::ReadJson(dir / "worn.json");
  EXPECT_EQ(worn["skins"]["presentationShown"], false);
  EXPECT_EQ(worn["skins"]["pageShown"], true) << "the presentation's close returns to the page";
  EXPECT_EQ(worn["mc"]["stat"], "WAITTING");
  // Still 1 although cell 4 was tapped last: looking at a locked skin must not put it on.
  EXPECT_EQ(worn["skins"]["currentSkin"], 1);
  EXPECT_EQ(worn["skins"]["modelShown"], 1);
  EXPECT_EQ((*cellOf(worn, 1))["choose"], true);
  EXPECT_EQ((*cellOf(worn, 0))["choose"], false);

  auto reloaded = testrun::ReadJson(dir / "reloaded.json");
  ASSERT_TRUE(reloaded.is_object());
  // Proves that a scene load happened between the two dumps. Without it, the checks below could
  // pass on the model left from the tap.
  EXPECT_GT(reloaded["sceneLoads"].get<int>(), worn["sceneLoads"].get<int>());
  EXPECT_EQ(reloaded["skins"]["modelShown"], 1) << "the ball wears it after the reload";
  EXPECT_EQ(reloaded["skins"]["NowIndex"], 1);
  EXPECT_EQ(testrun::StoredValue(dir / "s.db", "currentSkin"), "1");
}
