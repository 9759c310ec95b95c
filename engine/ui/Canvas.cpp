/*
 * Works out how large an overlay canvas draws and how nested canvas groups combine, and makes sure
 * the systems a canvas depends on exist once it wakes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

float Canvas::ScaleFactor() const {
    if (!scaleWithScreenSize) return scaleFactor;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0 || h <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
    // Blending in log space keeps a screen twice as wide and half as high at scale 1.
    const float logW = std::log2(w / referenceResolution.x);
    const float logH = std::log2(h / referenceResolution.y);
    // At half the reference width, full reference height and a match of 0.5, the logs are -1 and
    // 0, giving 2^-0.5, about 0.71.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

bool Canvas::IsRootCanvas() const {
    for (Transform* t = transform()->Parent(); t != nullptr; t = t->Parent())
        if (t->GetObject()->GetComponent<Canvas>() != nullptr) return false;
    return true;
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) GetObject()->AddComponent<RectTransform>();
    World* w = GetWorld();
    w->GetSystem<InputSystem>();
    w->GetSystem<EventSystem>();
    w->GetSystem<UISystem>().SetWorld(*w);
}

// Walks from the object up to the root, so two nested groups of alpha 0.5 give 0.25. A disabled
// group is passed over entirely, including its ignoreParentGroups.
GroupState GroupStateOf(const Object* object) {
    GroupState s;
    for (const Object* o = object; o != nullptr;
         o = o->transform()->Parent() != nullptr ? o->transform()->Parent()->GetObject() : nullptr) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (g == nullptr || !g->Enabled()) continue;
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        // Tested last, so the group that cuts off its parents still counts itself.
        if (g->ignoreParentGroups) break;
    }
    return s;
}

} // namespace engine::ui
