// The bots, the script runner and the state dump in-process, made and wired as the program does:
// a fresh set on a fresh scene plays the same game however often it is made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Bot.h"
#include "app/BotCommands.h"
#include "app/BotDump.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "platform/physics/Physics.h"
#include "platform/services/AdServices.h"
#include "services/AdManager.h"
#include "support/GameSceneFixture.h"

namespace {
struct Played {
  StateDump::Json bot;
  long long frames = 0;
  float towerAngle = 0;
  std::vector<std::string> botLog;  // the lines the bots log
};

class BotPlayTest : public GameSceneFixture {
 protected:
  void Prepare() override {
    GameSceneFixture::Prepare();
    engine::services::AdServices::Shutdown();
    engine::Physics::Install();
    engine::Prefs::SetInt("currentSpirit", 5);
    engine::Prefs::SetInt("currentLevel", 2);
  }
  void Finish() override {
    engine::services::AdServices::Shutdown();
    GameSceneFixture::Finish();
  }

  // On a fresh engine and scene, from the start screen until the script is done: the script's
  // step, the bot's, then the frame.
  Played play(const std::string& text, uint64_t seed) {
    StartOver();
    logLines.clear();
    StateDump dump;
    Bot bot;
    ScriptRunner script;
    RegisterBotCommands(script, bot);
    RegisterBotDump(dump, bot);
    bot.SetSeed(seed);
    engine::Random::InitState(seed);  // the tower's draws, as the program seeds them
    std::string error;
    EXPECT_TRUE(script.LoadText(text, error)) << error;
    EXPECT_TRUE(LoadGameScene());
    while (!script.finished()) {
      if (!script.Step(error)) {
        ADD_FAILURE() << error;
        break;
      }
      bot.Step();
      engine::Engine::Frame();
    }
    Played p;
    p.bot = dump.Build()["bot"];
    p.frames = engine::Time::frameCount;
    if (TowerController* base = TowerController::Instance()) p.towerAngle = base->currentAngle;
    for (const std::string& line : Log())
      if (line.find("Bot] level") != std::string::npos) p.botLog.push_back(line);
    return p;
  }
};
}  // namespace

TEST_F(BotPlayTest, AFreshBotPlaysAFreshSceneTheSameWay) {
  struct Case {
    const char* script;
    uint64_t seed;
  } cases[] = {
      {"autoplay human\nwait-games 1 12000\n", 5},
      // A loss, then wins; it stops mid-game.
      {"autoplay lose\nwait 400\nautoplay win\nwait 1300\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Played a = play(c.script, c.seed);
    const Played b = play(c.script, c.seed);
    EXPECT_EQ(a.bot, b.bot);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.towerAngle, b.towerAngle);
    EXPECT_EQ(a.botLog, b.botLog);
    EXPECT_FALSE(a.botLog.empty()) << "a game ended";
    EXPECT_EQ(a.bot["seed"], c.seed);
  }
}
