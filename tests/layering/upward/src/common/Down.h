// Includes only what lies below it.
#pragma once
#include "platform/Engine.h"
