#pragma once
#include "engine/core/Ray.h"
