#include "util/ScreenUtils.h"
