// The game's own sections of the state dump (the class-wide state of Base, mc and the rest).
#pragma once

void RegisterGameDumps();
