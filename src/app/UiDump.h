// The "ui" section of the state dump (which screens and boxes are shown, the counters, the
// message box, the ad manager's state per ad format) and the "adBox" section (its state, request
// and status line).
#pragma once

class StateDump;

void RegisterUiDump(StateDump& dump);
