// The game's own sections of the state dump (the profile, the ball controller's class-wide state and the rest).
#pragma once

void RegisterGameDumps();
