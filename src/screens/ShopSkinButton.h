#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "persistence/Skin.h"

namespace game {

class ShopDialog;

// One look in the shop's grid: its icon, the frames that mark the worn look and the
// roll's current pick, the padlock of a locked look and the mark of a look that a
// video unlocks. The page gives it its look; a click goes to the dialog.
class ShopSkinButton : public engine::Behaviour<ShopSkinButton> {
public:
    engine::Ref<engine::Object> iconWrapper;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Image> selectedFrame;
    engine::Ref<engine::ui::Image> rollFrame;
    engine::Ref<engine::ui::Image> padlock;
    engine::Ref<engine::ui::Button> button;
    bool isAdButton = false;
    engine::Ref<engine::Object> adMark;
    int ButtonSkinIndex = 0;
    Skin* skin = nullptr;
    engine::Ref<ShopDialog> shopDialog;

    // A locked video look shows as a dark silhouette of its icon.
    static constexpr float kSilhouetteAlpha = 14.0f / 255.0f;

    void Awake() override;
    bool WantsTicks() const override { return false; }

    void OnButtonClick();
    void Refresh();
    void SetSelected(bool selected);
    void SetLocked(bool locked);
    void SetRollFrame(bool shown);
    bool IsUnlocked() const;
    void OnForceDisableByGroup() { SetSelected(false); }
};

} // namespace game
