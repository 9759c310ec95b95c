#include "engine/camera/Camera.h"
#include "engine/render/Mesh.h"
#include <engine/core/Object.h>
