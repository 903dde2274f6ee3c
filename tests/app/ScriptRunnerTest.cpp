// The script runner in-process: each runner has its own commands and hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace {
// "hold N": waits N steps after its own, counting the steps it was asked about.
ScriptRunner::Extension holdCommand(std::vector<std::string>& seen) {
  return {[](const ScriptRunner::Command& c) { return c.args.size() == 1 ? "" : "hold needs a count"; },
          [&seen](const ScriptRunner::Command& c) {
            seen.push_back("run " + c.args[0]);
            return std::string();
          },
          [&seen](const ScriptRunner::Command& c, std::string& error) {
            seen.push_back("pending");
            return seen.size() <= size_t(std::stoi(c.args[0]));
          }};
}
}  // namespace

TEST(ScriptRunner, CommandsAndHooksBelongToTheirRunner) {
  std::vector<std::string> seen, dumped;
  ScriptRunner a;
  a.Register("hold", holdCommand(seen));
  a.dumpHook = [&dumped](const std::string& path) {
    dumped.push_back(path);
    return true;
  };
  std::string error;
  ASSERT_TRUE(a.LoadText("hold 3\ndump a.json\n", error)) << error;

  // A fresh runner knows only the built-in commands, and has nowhere to dump to.
  ScriptRunner b;
  EXPECT_FALSE(b.LoadText("wait 1\nhold 3\n", error));
  EXPECT_EQ(error, "script line 2: unknown command 'hold'");
  ASSERT_TRUE(b.LoadText("dump b.json\n", error)) << error;
  EXPECT_FALSE(b.Step(error));
  EXPECT_EQ(error, "script line 1: dump: cannot write 'b.json'");

  // The waiting command holds the script until it says it is done, then the dump runs.
  int steps = 0;
  for (; steps < 10 && !a.finished(); ++steps) ASSERT_TRUE(a.Step(error)) << error;
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(seen, (std::vector<std::string>{"run 3", "pending", "pending", "pending"}));
  EXPECT_EQ(dumped, std::vector<std::string>{"a.json"});
}

TEST(ScriptRunner, ARegisteredCommandChecksItsArgumentsAtLoad) {
  std::vector<std::string> seen;
  ScriptRunner r;
  r.Register("hold", holdCommand(seen));
  std::string error;
  EXPECT_FALSE(r.LoadText("# first\n\nhold\n", error));
  EXPECT_EQ(error, "script line 3: hold needs a count");
  EXPECT_TRUE(seen.empty()) << "nothing runs at load";
}
