/*
 * Gives the buttons found under a page their look, index and icon, and works out the page's rising
 * roll price from its stored purchase counter.
 */
#include "screens/ShopPage.h"

#include <functional>

#include "engine/core/Object.h"
#include "persistence/Storage.h"
#include "screens/ShopSkinButton.h"

namespace game {
namespace {

// Walks the tree depth first and does not search inside a button. The order found decides which
// look each button gets, so moving buttons in the template moves looks.
void CollectButtons(engine::Transform* t, std::vector<engine::Ref<ShopSkinButton>>& out) {
    for (std::size_t i = 0; i < t->ChildCount(); ++i) {
        engine::Transform* child = t->GetChild(i);
        if (auto* b = child->GetObject()->GetComponent<ShopSkinButton>()) out.emplace_back(b);
        else CollectButtons(child, out);
    }
}

} // namespace

void ShopPage::Initialize(int pageIndex) {
    skin = &Storage::FindSkinByType(skinType);
    buttons.clear();
    if (engine::Transform* parent = buttonsParent.Get()) CollectButtons(parent, buttons);
    const std::vector<std::string>& sprites = Storage::FindSkinSpritesByType(skinType);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ShopSkinButton* b = buttons[i].Get();
        b->ButtonSkinIndex = StartIndex + static_cast<int>(i);
        b->skin = skin;
        const auto sprite = static_cast<std::size_t>(b->ButtonSkinIndex);
        // An index past the sprite list leaves the icon as the template has it.
        if (b->icon && sprite < sprites.size()) b->icon->SetSprite(sprites[sprite]);
    }
    // Held to a sane range, so a damaged save can neither make a roll free nor overflow its price.
    BoughtSkins.emplace(BoughtSkinsKey(pageIndex), 0, 0, kMaxBoughtSkins);
}

// With a base of 500, a step of 100 and 3 bought looks, the price is 800. Before Initialize it is
// the base alone.
std::int64_t ShopPage::GetCostAB34() const {
    const int bought = BoughtSkins ? BoughtSkins->Value() : 0;
    return static_cast<std::int64_t>(BaseCostAB34) + static_cast<std::int64_t>(bought) * IncrementCostAB34;
}

} // namespace game
