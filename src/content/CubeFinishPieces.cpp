#include "content/CubeFinishPieces.h"

#include "engine/core/Object.h"
#include "finish/FinishTrigger.h"

namespace game::content {

FinishTrigger* BuildFinishTrigger(engine::World& w) {
    engine::Object* o = w.CreateObject("FinishTrigger");
    return o->AddComponent<FinishTrigger>();
}

} // namespace game::content
