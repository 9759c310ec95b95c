#pragma once
#include "engine/core/World.h"

namespace game::content {

// The shop's template, "Dialogs/ShopDialog": tabs and gem balance on top, the stage
// showing through in the middle, and the panel with the pages of looks, the roll
// button and the free-gems button at the bottom. Also draws the look icons.
void RegisterShopDialogTemplate();

// The preview stage of the main scene (PlayerShopPreviewPlatform), off the track
// where the gameplay cameras never look.
void BuildShopPreviewPlatform(engine::World& w);

// Page set-up of the shop, as the template builds it (prices in gems).
struct ShopPageSetup {
    const char* name;
    int skinType; // SkinType
    int startIndex;
    int cost;
    int baseCostAB34;
    int incrementCostAB34;
    int adButtons[2]; // positions on the page unlocked by a video, -1 for none
};
const ShopPageSetup* ShopPages(int& count);

// The dump sections "skins" (unlocked and worn looks) and "shop" (pages bought).
void AddShopDumpSections();

} // namespace game::content
