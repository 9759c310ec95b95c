#include "../../src/game/GMgr.h"
