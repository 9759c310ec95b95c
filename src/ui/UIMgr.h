#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "persistence/SceneSingleton.h"

namespace game {

// The HUD's root. For now it carries the labels the game manager writes into.
class UIMgr : public engine::Behaviour<UIMgr, SceneSingleton<UIMgr>> {
public:
    // Text of the in-game currency label.
    std::string currencyDuringGameText;
    engine::Ref<engine::Object> MainCanvas;
};

} // namespace game
