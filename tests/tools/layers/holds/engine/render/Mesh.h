#pragma once
#include <SDL.h>
#include "engine/camera/Camera.h"
// #include "engine/app/App.h" is what a cycle would look like.
  #  include   "engine/core/Object.h"
