/*
 * Gives a script two commands over the bot: one switches which player is on, the other holds the
 * script until enough games have ended. Each has a check that returns an error text or an empty
 * one, and an action that parses the same arguments again; the wait adds a poll that returns true
 * while it must go on. The bot is captured by reference, so it has to outlive the registered
 * commands.
 */
#include "app/BotCommands.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "app/Bot.h"
#include "app/ScriptRunner.h"
#include "platform/Time.h"

void RegisterBotCommands(ScriptRunner& script, Bot& bot) {
  using Mode = Bot::Mode;
  auto parse = [](const ScriptRunner::Command& c, Mode& out) {
    if (c.args.size() != 1) return false;
    if (c.args[0] == "win")
      out = Mode::Win;
    else if (c.args[0] == "lose")
      out = Mode::Lose;
    else if (c.args[0] == "human")
      out = Mode::Human;
    else if (c.args[0] == "off")
      out = Mode::Off;
    else
      return false;
    return true;
  };
  script.Register("autoplay", {[parse](const ScriptRunner::Command& c) {
                                 Mode m;
                                 return parse(c, m) ? std::string()
                                                    : std::string("autoplay takes win, lose, human or off");
                               },
                               [parse, &bot](const ScriptRunner::Command& c) {
                                 // Off stands if the parse refuses, since its result isn't looked
                                 // at.
                                 Mode m = Mode::Off;
                                 parse(c, m);
                                 bot.SetMode(m);
                                 return std::string();
                               },
                               {}});

  // wait-games N [F]: the games are counted from when the human-like bot was switched on.
  struct Wait {
    long long until = 0;
  };
  // Shared, because the action sets the deadline and the poll reads it after this function has
  // returned.
  auto wait = std::make_shared<Wait>();
  auto counts = [](const ScriptRunner::Command& c, long long& games, long long& frames) {
    auto whole = [](const std::string& s, long long& out) {
      char* end = nullptr;
      out = std::strtoll(s.c_str(), &end, 10);
      // The whole text must be a number of at least 1: "3x" stops at the x and is refused, as are
      // "" and "0".
      return !s.empty() && *end == 0 && out >= 1;
    };
    frames = ScriptRunner::kWaitForFrames;
    return (c.args.size() == 1 || c.args.size() == 2) && whole(c.args[0], games) &&
           (c.args.size() == 1 || whole(c.args[1], frames));
  };
  script.Register(
      "wait-games",
      {[counts](const ScriptRunner::Command& c) {
         long long g = 0, f = 0;
         return counts(c, g, f)
                    ? std::string()
                    : std::string("wait-games needs a number of games and, optionally, the most frames to wait");
       },
       [wait, counts](const ScriptRunner::Command& c) {
         long long g = 0, f = 0;
         counts(c, g, f);
         // Started at frame 500, "wait-games 3 200" gives 700.
         wait->until = engine::Time::frameCount + f;
         return std::string();
       },
       [wait, counts, &bot](const ScriptRunner::Command& c, std::string& error) {
         long long g = 0, f = 0;
         counts(c, g, f);
         // Tested before the deadline, so games that end just in time still count as success.
         if (bot.human().report().gamesEnded >= g) return false;
         if (engine::Time::frameCount < wait->until) return true;
         error = "wait-games: " + std::to_string(bot.human().report().gamesEnded) + " of " + c.args[0] +
                 " games ended in time";
         return false;
       }});
}
