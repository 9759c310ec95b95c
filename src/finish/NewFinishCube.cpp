/*
 * Paints a cube's multiplier on its labels and passes the player's landing to the row. The row's
 * Activated flag is checked first, so once it is set the other cubes touched stay silent.
 */
#include "finish/NewFinishCube.h"

#include <cstdio>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "finish/AB34Finish.h"
#include "player/PlayerController.h"

namespace game {

std::string NewFinishCube::Label(float multiplier) {
    char text[32];
    // snprintf cuts the text at 31 characters plus the terminator, so a huge multiplier is
    // shortened.
    std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(multiplier));
    return text;
}

void NewFinishCube::Initialize(float multiplier) {
    Multiplier = multiplier;
    const std::string label = Label(multiplier);
    if (multiplierText) multiplierText->text = label;
    for (const auto& face : faceLabels)
        if (face) face->text = label;
}

void NewFinishCube::OnTriggerEnter(engine::Collider& other) {
    AB34Finish* row = ab34Finish.Get();
    if (row == nullptr || row->Activated) return;
    if (other.GetObject()->GetComponent<PlayerController>() == nullptr) return;
    row->OnPlayerTriggered(this);
}

} // namespace game
