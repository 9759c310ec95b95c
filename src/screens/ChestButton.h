#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/render/Effects.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/ButtonBase.h"
#include "ui/UICoinsAnimation.h"

namespace game {

class ChestsDialog;
class Skin;

// One chest of the chest round: it wobbles while closed and, opened with a key,
// shows its gems or the helmet look it holds.
class ChestButton : public engine::Behaviour<ChestButton> {
public:
    bool Activated = false;
    engine::Ref<engine::Object> wrapperClosed;
    engine::Ref<engine::Object> wrapperOpenedGems;
    engine::Ref<engine::Object> wrapperOpenedSkin;
    engine::Ref<engine::ui::Image> skinImage;
    engine::Ref<engine::ui::Image> closedChest;
    engine::Ref<UICoinsAnimation> uiGemsAnimation;
    engine::Ref<engine::ui::Text> gemsCountText;
    engine::Ref<ButtonBase> button;
    engine::Ref<engine::Object> glow;
    int GemsCount = 0;
    bool HasSkin = false;
    Skin* skin = nullptr;
    int skinIdToUnlock = -1;
    engine::Ref<engine::ParticleSystem> psDots;
    engine::Ref<engine::ParticleSystem> psAura;

    // Closed look and the idle wobble.
    void Initialize();
    void OnButtonClick();

    ChestsDialog* Dialog() const;
    // How many gem images a prize sends flying: 10 for 10 gems up to 29 for 100, and
    // on at the same slope beyond.
    static int GemImagesFor(int gems);

    void Awake() override;
    void OnDestroy() override;
    bool WantsTicks() const override { return false; }

private:
    engine::Ref<ChestsDialog> chestsDialog;
    engine::Sequence seq;
};

// The wobble shared by the closed chests and the key bubbles: a shake of the
// position (its strength drawn again every loop), a swing about z and a pulse of
// the scale, forever. Killed with the target.
engine::Sequence BuildIdleWobble(engine::Transform* target, float shakeTime, float startDelay);

} // namespace game
