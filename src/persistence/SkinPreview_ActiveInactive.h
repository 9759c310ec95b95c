#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "persistence/Skin.h"

namespace game {

// Shows one look of a skin family by activating exactly one child model: the worn
// look, following every change, or a forced one for previews.
class SkinPreview_ActiveInactive : public engine::Behaviour<SkinPreview_ActiveInactive> {
public:
    SkinType skinType = SkinType::PLAYER_HELMET;
    // Children are the looks' models in index order; its own transform when unset.
    engine::Ref<engine::Transform> parentOfModelsTransform;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RefreshSkin();
    // Shows a look without wearing it.
    void ForceDisplaySkin(int index);

private:
    void Select(int index);
    Skin* skin = nullptr;
};

} // namespace game
