/*
 * Adds a dump section with the bot's mode and seed, followed where it applies by the human-like
 * bot's report and its list of games. The lambda holds a reference to the bot and reads it
 * whenever it is called, so the bot must outlive those calls.
 */
#include "app/BotDump.h"

#include "app/Bot.h"
#include "app/HumanBot.h"
#include "app/StateDump.h"

namespace {
const char* modeName(Bot::Mode m) {
  switch (m) {
    case Bot::Mode::Win:
      return "win";
    case Bot::Mode::Lose:
      return "lose";
    case Bot::Mode::Human:
      return "human";
    case Bot::Mode::Off:
      break;
  }
  return "off";
}
}  // namespace

void RegisterBotDump(StateDump& dump, const Bot& bot) {
  dump.AddSection("bot", [&bot] {
    StateDump::Json j = StateDump::Json::object();
    j["mode"] = modeName(bot.mode());
    j["seed"] = bot.seed();
    // After a switch to another mode the report is still written as long as it holds a game;
    // otherwise the section ends at the mode and seed.
    if (bot.mode() != Bot::Mode::Human && bot.human().report().games.empty()) return j;
    const HumanBot::Report& r = bot.human().report();
    j["doing"] = r.doing;
    j["reactionMs"] = r.reactionMs;
    j["topSpeedPx"] = r.topSpeedPx;
    if (r.hasTarget)
      j["target"] = {{"layer", r.targetLayer}, {"goalAngle", r.goalAngle}, {"turnLeft", r.turnLeft}};
    else
      j["target"] = nullptr;
    StateDump::Json games = StateDump::Json::array();
    // A game still going has endedAt at -1, which is written as null.
    for (const HumanBot::Game& g : r.games)
      games.push_back({{"level", g.level},
                       {"layers", g.layers},
                       {"result", g.result},
                       {"revives", g.revives},
                       {"passed", g.passed},
                       {"playSeconds", g.playSeconds},
                       {"startedAt", g.startedAt},
                       {"endedAt", g.endedAt >= 0 ? StateDump::Json(g.endedAt) : StateDump::Json()}});
    j["games"] = games;
    j["gamesEnded"] = r.gamesEnded;
    j["staminaWaitSeconds"] = r.staminaWaitSeconds;
    return j;
  });
}
