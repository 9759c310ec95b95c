#include "Object.h"
#include "engine/events/Hook.h"
#include "../routine/Routine.h"
