#include "content/EndScreens.h"

#include "screens/ProgressionPanel.h"
#include "screens/ProgressionRender.h"
#include "screens/WorldRankingsPanel.h"

namespace game::content {

WorldRankingsPanel* BuildWorldRankingsBoard(engine::Transform* parent, glm::vec2, glm::vec2) {
    engine::Object* o = parent->GetObject()->GetWorld()->CreateObject("WorldRankingsPanel", parent);
    return o->AddComponent<WorldRankingsPanel>();
}

ProgressionRender* BuildProgressionScene(engine::World& w) {
    return w.CreateObject("ProgressionRender")->AddComponent<ProgressionRender>();
}

ProgressionPanel* BuildProgressionStrip(engine::Transform* parent, glm::vec2) {
    engine::Object* o = parent->GetObject()->GetWorld()->CreateObject("ProgressionPanel", parent);
    return o->AddComponent<ProgressionPanel>();
}

void RegisterLevelFailedDialogTemplate() {}

} // namespace game::content
