#pragma once
#include "engine/tween/Tween.h"
#include "Camera.h"
