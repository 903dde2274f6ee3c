// The "camera" section of the state dump: where the camera is, whether it follows, the theme
// and the palette entry in use.
#pragma once

class StateDump;

void RegisterCameraDump(StateDump& dump);
