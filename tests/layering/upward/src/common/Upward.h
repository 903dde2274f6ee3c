// A shared header that reaches up to the ball: the one include the layers refuse.
#pragma once
#include "ball/Ball.h"
#include "common/Down.h"
