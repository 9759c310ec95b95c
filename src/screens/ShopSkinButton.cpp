#include "screens/ShopSkinButton.h"

#include "screens/ShopDialog.h"
#include "util/TransformUtils.h"

namespace game {
void ShopSkinButton::Awake() {
    button = GetComponent<engine::ui::Button>();
    shopDialog = GetComponentInParent<ShopDialog>();
}

void ShopSkinButton::OnButtonClick() {
    if (ShopDialog* dialog = shopDialog.Get()) dialog->OnSkinButtonClicked(this);
}

// A button that has no skin yet counts as locked.
bool ShopSkinButton::IsUnlocked() const { return skin != nullptr && skin->Unlocked.Get(ButtonSkinIndex); }

void ShopSkinButton::Refresh() {
    // A look a roll has bought stays dark until the roll lands on it.
    const bool unlocked = IsUnlocked() && !ShopDialog::HiddenUntilRevealed(skin, ButtonSkinIndex);
    SetSelected(skin != nullptr && skin->Selected() == ButtonSkinIndex);
    SetLocked(!unlocked);
    Show(adMark.Get(), isAdButton && !unlocked);
    if (engine::ui::Image* i = icon.Get())
        i->color = !isAdButton || unlocked ? glm::vec4(1.0f) : glm::vec4(0.0f, 0.0f, 0.0f, kSilhouetteAlpha);
}

void ShopSkinButton::SetSelected(bool selected) {
    if (selectedFrame) Show(selectedFrame->GetObject(), selected);
}

void ShopSkinButton::SetLocked(bool locked) {
    // A video look is always shown as its silhouette, never behind a padlock.
    const bool padlocked = locked && !isAdButton;
    if (padlock) Show(padlock->GetObject(), padlocked);
    Show(iconWrapper.Get(), !padlocked);
}

// Kept apart from Refresh, because the roll moves this frame without any look changing state.
void ShopSkinButton::SetRollFrame(bool shown) {
    if (rollFrame) Show(rollFrame->GetObject(), shown);
}

} // namespace game
