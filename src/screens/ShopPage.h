#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "persistence/Property.h"
#include "persistence/Skin.h"

namespace game {

class ShopSkinButton;

// One page of the shop: the looks of one family from StartIndex on, one button
// each, and the price of a roll among its locked looks.
class ShopPage : public engine::Behaviour<ShopPage> {
public:
    SkinType skinType = SkinType::PLAYER_HELMET;
    engine::Ref<engine::Transform> buttonsParent;
    std::string PageName;
    int Cost = 0;
    int StartIndex = 0;
    int BaseCostAB34 = 0;
    int IncrementCostAB34 = 0;

    std::vector<engine::Ref<ShopSkinButton>> buttons;
    Skin* skin = nullptr;
    // Looks bought with gems here: "PageBoughtSkins_<page index>".
    std::optional<IntProperty> BoughtSkins;
    static constexpr int kMaxBoughtSkins = 1'000'000;

    bool WantsTicks() const override { return false; }

    void Initialize(int pageIndex);
    std::int64_t GetCostAB34() const;
    // Preference key of the bought-looks counter of a page.
    static std::string BoughtSkinsKey(int pageIndex) { return "PageBoughtSkins_" + std::to_string(pageIndex); }
};

} // namespace game
