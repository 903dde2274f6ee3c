// The "bot" section of the state dump: which bot plays, and what the human-like one is doing
// and the games it played.
#pragma once

class Bot;
class StateDump;

void RegisterBotDump(StateDump& dump, const Bot& bot);
