/*
 * Mirrors a skin family's stored selection in which child model is active. Awake binds the family
 * and subscribes, Start shows the current selection, and later hook raises redraw through
 * RefreshSkin. OnDestroy unsubscribes because the family is static and outlives this component.
 */
#include "persistence/SkinPreview_ActiveInactive.h"

#include "engine/core/Object.h"
#include "persistence/Storage.h"

namespace game {

void SkinPreview_ActiveInactive::Awake() {
    if (!parentOfModelsTransform) parentOfModelsTransform = transform();
    skin = &Storage::FindSkinByType(skinType);
    // Removing first keeps a repeated Awake from subscribing twice.
    skin->OnSelectedSkinChanged.Remove(this, &SkinPreview_ActiveInactive::RefreshSkin);
    skin->OnSelectedSkinChanged.Add(this, &SkinPreview_ActiveInactive::RefreshSkin);
}

void SkinPreview_ActiveInactive::Start() { RefreshSkin(); }

void SkinPreview_ActiveInactive::OnDestroy() {
    if (skin != nullptr) skin->OnSelectedSkinChanged.Remove(this, &SkinPreview_ActiveInactive::RefreshSkin);
}

void SkinPreview_ActiveInactive::RefreshSkin() {
    if (skin != nullptr) Select(skin->Selected());
}

void SkinPreview_ActiveInactive::ForceDisplaySkin(int index) { Select(index); }

void SkinPreview_ActiveInactive::Select(int index) {
    engine::Transform* parent = parentOfModelsTransform.Get();
    if (parent == nullptr) return;
    // An index that matches no child, such as -1, hides them all.
    for (std::size_t i = 0; i < parent->ChildCount(); ++i)
        parent->GetChild(i)->GetObject()->SetActive(static_cast<int>(i) == index);
}

} // namespace game
