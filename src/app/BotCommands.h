// The script commands that drive the bots: "autoplay win|lose|human|off" and "wait-games N [F]"
// (until the human-like bot has ended N games, at most F frames).
#pragma once

class Bot;
class ScriptRunner;

void RegisterBotCommands(ScriptRunner& script, Bot& bot);
