// The "ui" section of the state dump: which screens and boxes are shown, the message box, the
// ad box and the ad manager's state per ad format.
#pragma once

void RegisterUIDump();
