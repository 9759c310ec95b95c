#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
