// The ball's section of the state dump.
#pragma once

class StateDump;

void RegisterBallDump(StateDump& dump);
