#include "app/GameDumps.h"

#include "app/StateDump.h"

void RegisterGameDumps() {}
