// The dump's meta-game sections: "stamina" (count, time text, the stored refill stamp),
// "sevenDay" (login days and each day cell's marks) and "hell" (the stage list).
#pragma once

class StateDump;

void RegisterMetaDump(StateDump& dump);
