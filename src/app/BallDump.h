// The ball's section of the state dump.
#pragma once

void RegisterBallDump();
