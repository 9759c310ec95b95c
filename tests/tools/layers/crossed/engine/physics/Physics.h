#pragma once
#include "engine/core/Ray.h"
  #  include  "engine/camera/Camera.h"
