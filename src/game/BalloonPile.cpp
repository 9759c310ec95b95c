/*
 * Gives a whole pile one shared material, picked from the configured balloon colours; an empty
 * colour list leaves it unchanged.
 */
#include "game/BalloonPile.h"

#include "persistence/Const.h"

namespace game {

void BalloonPile::SetMaterial(engine::Material* material) {
    for (auto& mr : mrs)
        if (mr) mr->SetSharedMaterial(material);
}

void BalloonPile::SetColor(int index) {
    const auto& balloons = Const::Materials().balloons;
    if (balloons.empty()) return;
    const int n = static_cast<int>(balloons.size());
    // The second modulo keeps negative indices in range: with 5 colours, -1 % 5 is -1, and (-1 +
    // 5) % 5 is 4.
    SetMaterial(balloons[static_cast<std::size_t>(((index % n) + n) % n)].Get());
}

} // namespace game
