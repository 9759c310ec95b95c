#pragma once
#include "engine/events/Hook.h"
