/*
 * Keeps one family of looks under preference keys built from the family's name, and draws a random
 * look that is still locked. The draw and the all-unlocked test both scan indices 0 to skinCount_
 * - 1 through Unlocked, so no separate list of locked looks has to be kept in step.
 */
#include "persistence/Skin.h"

#include <string>

#include "engine/core/Random.h"

namespace game {

std::string_view EnumName(SkinType type) {
    switch (type) {
    case SkinType::PLAYER_HELMET: return "PLAYER_HELMET";
    case SkinType::BALLOON: return "BALLOON";
    }
    // A value outside the enumeration keys by its number, never by a wrong name.
    static thread_local std::string number;
    // The returned view points into this string, so copy it before the next such call on the same
    // thread.
    number = std::to_string(static_cast<int>(type));
    return number;
}

Skin::Skin(SkinType type, int skinCount)
    : Unlocked("skin_unlocked_" + std::string(EnumName(type)), false),
      type_(type),
      skinCount_(skinCount),
      selected_("skin_selected_" + std::string(EnumName(type)), 0, 0, skinCount - 1) {}

void Skin::SetSelected(int index) {
    selected_.SetValue(index);
    OnSelectedSkinChanged.Raise();
}

std::optional<Skin::SkinResult> Skin::GetRandomSkinToUnlock() {
    std::vector<int> locked;
    for (int i = 0; i < skinCount_; ++i)
        if (!Unlocked.Get(i)) locked.push_back(i);
    if (locked.empty()) return std::nullopt;
    return RollSkin(locked);
}

Skin::SkinResult Skin::RollSkin(const std::vector<int>& ids) {
    // Needs at least one id; the upper bound is exclusive.
    const int r = engine::Random::Range(0, static_cast<int>(ids.size()));
    return SkinResult{ids[static_cast<std::size_t>(r)], this};
}

bool Skin::AllSkinsUnlocked() const {
    int unlocked = 0;
    for (int i = 0; i < skinCount_; ++i)
        if (Unlocked.Get(i)) ++unlocked;
    return unlocked >= skinCount_;
}

} // namespace game
