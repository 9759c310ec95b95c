#include "engine/ui/Canvas.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/core/Object.h"
