// The "skins" section of the state dump: the worn skin, the model shown, the bat form and
// every cell of the skins page.
#pragma once

class StateDump;

void RegisterSkinsDump(StateDump& dump);
