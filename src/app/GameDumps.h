// The game's own sections of the state dump (the profile, the ball controller's class-wide state and the rest).
#pragma once

class StateDump;

void RegisterGameDumps(StateDump& dump);
