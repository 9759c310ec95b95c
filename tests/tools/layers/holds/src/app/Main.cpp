#include "engine/app/App.h"
#include "util/ScreenUtils.h"
