// The script runner in-process: each runner has its own commands and hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.h"
#include "platform/Input.h"
#include "support/EngineFixture.h"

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

using ScriptInputTest = EngineFixture;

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

// Key and pad lines are checked at load by SDL's names and their values, and run as the window's
// events would: a key without down or up is pressed and released inside the one frame.
TEST_F(ScriptInputTest, KeyAndPadLinesAreCheckedAtLoadAndFeedTheInput) {
  struct Bad {
    const char* line;
    const char* error;
  } bad[] = {
      {"key", "key needs an SDL key name"},
      {"key Lfet", "key needs an SDL key name"},
      {"key Space sideways", "key needs an SDL key name"},  // neither down nor up: part of the name
      {"pad a", "pad needs a button or an axis and a value"},
      {"pad a 0.5", "pad a needs 1 (down) or 0 (up)"},
      {"pad leftx 2", "pad leftx needs a value from -1 to 1"},
      {"pad leftx nan", "pad needs a button or an axis and a value"},
      {"pad trigger 1", "pad needs an SDL controller button"},
  };
  ScriptRunner r;
  std::string error;
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.line);
    EXPECT_FALSE(r.LoadText(std::string("wait 1\n") + b.line + "\n", error));
    EXPECT_EQ(error.rfind(std::string("script line 2: ") + b.error, 0), 0u) << error;
  }

  ASSERT_TRUE(
      r.LoadText("key Left down\nkey Keypad Enter\npad a 1\npad leftx -0.8\nwait 1\n"
                 "key Left up\npad a 0\nwait 1\n",
                 error))
      << error;
  using engine::Input;
  const int left = Input::KeyFromName("Left"), enter = Input::KeyFromName("Keypad Enter");
  const int a = Input::PadButtonFromName("a"), leftx = Input::PadAxisFromName("leftx");
  ASSERT_TRUE(r.Step(error)) << error;
  EXPECT_TRUE(Input::GetKey(left) && Input::GetKeyDown(left));
  EXPECT_TRUE(Input::GetKeyDown(enter) && Input::GetKeyUp(enter) && !Input::GetKey(enter));
  EXPECT_TRUE(Input::GetPadButton(a) && Input::GetPadButtonDown(a));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(leftx), -0.8f);
  Frames(1);
  ASSERT_TRUE(r.Step(error)) << error;
  EXPECT_TRUE(Input::GetKeyUp(left) && !Input::GetKey(left));
  EXPECT_FALSE(Input::GetPadButton(a));
  EXPECT_FLOAT_EQ(Input::GetPadAxis(leftx), -0.8f) << "an axis stays where it was put";
}
