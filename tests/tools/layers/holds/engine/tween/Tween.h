#pragma once
#include "engine/routine/Routine.h"
