// The "tower" section of the state dump: the layers, their heights, turns and templates, the
// tower's turn and where the pole was cut.
#pragma once

class StateDump;

void RegisterTowerDump(StateDump& dump);
