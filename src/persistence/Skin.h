#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/events/Hook.h"
#include "persistence/Property.h"

namespace game {

// Stored as an integer; the names are part of preference keys, so never rename them.
enum class SkinType { PLAYER_HELMET = 0, BALLOON = 1 };

std::string_view EnumName(SkinType type);

// One kind of look (helmets or balloons): which looks are unlocked and which one is
// worn, both in the preference store.
class Skin {
public:
    struct SkinResult {
        int id = 0;
        Skin* skin = nullptr;
        bool operator==(const SkinResult&) const = default;
    };

    Skin(SkinType type, int skinCount);
    Skin(const Skin&) = delete;
    Skin& operator=(const Skin&) = delete;

    SkinType Type() const { return type_; }
    int SkinCount() const { return skinCount_; }

    // Unlocked flag per look index: "skin_unlocked_<TYPE><index>".
    DynamicBoolProperty<int> Unlocked;

    int Selected() const { return selected_.Value(); }
    // Raises OnSelectedSkinChanged after every write, also when the value is unchanged.
    void SetSelected(int index);
    engine::Hook<> OnSelectedSkinChanged;

    // A random locked look, or none when every look is unlocked.
    std::optional<SkinResult> GetRandomSkinToUnlock();
    bool AllSkinsUnlocked() const;

private:
    SkinResult RollSkin(const std::vector<int>& ids);

    SkinType type_;
    int skinCount_;
    IntProperty selected_;
};

} // namespace game
