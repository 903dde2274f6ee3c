// Includes below itself: allowed.
#pragma once
#include "common/Down.h"
#include "tower/Tower.h"
