// The state dump in-process: each dump has its own sections, in the order they were added.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/StateDump.h"
#include "support/EngineFixture.h"

class StateDumpTest : public EngineFixture {};

TEST_F(StateDumpTest, SectionsBelongToTheirDumpAndKeepTheirPlace) {
  StateDump a;
  int calls = 0;
  a.AddSection("first", [&calls] { return StateDump::Json(++calls); });
  a.AddSection("second", [] { return StateDump::Json("two"); });
  a.AddSection("first", [] { return StateDump::Json("replaced"); });

  const StateDump::Json j = a.Build();
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  const std::vector<std::string> expected = {"frameCount",  "sceneLoads",   "time",  "clock",
                                             "clockMillis", "adCover",      "first", "second",
                                             "prefs",       "shownObjects", "texts", "logList"};
  EXPECT_EQ(keys, expected);
  EXPECT_EQ(j["first"], "replaced");
  EXPECT_EQ(calls, 0) << "the replaced section is not filled";
  EXPECT_EQ(j["second"], "two");

  // A fresh dump has the engine's keys only.
  const StateDump::Json b = StateDump().Build();
  EXPECT_FALSE(b.contains("first") || b.contains("second"));
  EXPECT_EQ(b.size(), expected.size() - 2);
}
