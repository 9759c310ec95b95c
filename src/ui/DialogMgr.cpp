#include "ui/DialogMgr.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "persistence/Const.h"

namespace game {

void DialogMgr::OnDestroy() { dialogQueue.clear(); }

std::vector<engine::Object*> DialogMgr::DialogTemplates() {
    std::vector<engine::Object*> out;
    for (const std::string& name : Const::Dialogs().dialogs) {
        const std::string path = "Dialogs/" + name;
        // The list may name screens this build does not have yet; Create reports those.
        if (!engine::Assets::Exists(path)) continue;
        if (engine::Object* t = engine::Assets::Get(path)) out.push_back(t);
    }
    return out;
}

void DialogMgr::ReportMissing(const std::string& name, bool noManager) {
    if (noManager) engine::Log::Error("DialogMgr: no dialog manager in this scene, " + name + " not shown");
    else engine::Log::Error("DialogMgr: no template for " + name + " in Const.Dialogs.dialogs, dialog not shown");
}

engine::Object* DialogMgr::Place(const engine::Object& prefab) {
    engine::Object* obj = GetWorld()->Instantiate(prefab);
    obj->SetActive(false);
    if (engine::ui::Canvas* canvas = currentCanvas.Get()) obj->transform()->SetParent(canvas->transform(), false);
    obj->transform()->SetLocalScale({1, 1, 1});
    obj->transform()->SetLocalPosition({0, 0, 0});
    return obj;
}

glm::vec3 DialogMgr::PercentToCanvasLocal(float px, float py) {
    // The canvas covers the screen in its own units: the screen's pixels over its scale.
    glm::vec2 size{1080.0f, 1920.0f};
    const DialogMgr* mgr = Instance();
    const engine::ui::Canvas* canvas = mgr != nullptr ? mgr->currentCanvas.Get() : nullptr;
    const float w = static_cast<float>(engine::Screen::Width()), h = static_cast<float>(engine::Screen::Height());
    if (canvas != nullptr && w > 0 && h > 0) size = glm::vec2(w, h) / canvas->ScaleFactor();
    return {(px / 100.0f - 0.5f) * size.x, (py / 100.0f - 0.5f) * size.y, 0.0f};
}

void DialogMgr::DialogShowRequested(BaseDialog* dialog) {
    if (dialog == nullptr) return;
    if (!AreThereActiveDialogs && dialogQueue.empty()) ShowDialog(dialog);
    else dialogQueue.emplace_back(dialog);
}

void DialogMgr::ShowDialog(BaseDialog* dialog) {
    AreThereActiveDialogs = true;
    if (engine::ui::GraphicRaycaster* raycaster = currentGraphicRaycaster.Get()) raycaster->SetEnabled(true);
    if (DialogBackground* bg = dialogBackground.Get()) {
        if (dialog->ShowDialogBackground()) bg->FadeIn(kBackgroundFadeTime);
        else bg->FadeOut(kBackgroundFadeTime);
    }
    currentDialog = dialog;
    dialog->OnBeforeActivation();
    dialog->GetObject()->SetActive(true);
    if (engine::ui::RectTransform* rect = dialog->thisRectTransform()) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
    dialog->DialogMgrShow();
}

void DialogMgr::OnDialogClosed(BaseDialog* dialog) {
    if (dialog == nullptr) return;
    const bool wasCurrent = currentDialog.Get() == dialog;
    std::erase_if(dialogQueue, [&](const engine::Ref<BaseDialog>& d) { return !d || d.Get() == dialog; });
    // Destruction waits for the end of the frame, so the rest of the out-animation's
    // last step and the caller of Hide(true) still run on a live dialog.
    engine::Object* obj = dialog->GetObject();
    obj->SetActive(false);
    obj->transform()->SetParent(nullptr, false);
    engine::Destroy(obj);
    // A waiting dialog closed before its turn (ClearQueue) leaves the stage as it is.
    if (!wasCurrent || clearing_) return;
    while (!dialogQueue.empty()) {
        engine::Ref<BaseDialog> next = dialogQueue.front();
        dialogQueue.erase(dialogQueue.begin());
        if (BaseDialog* d = next.Get(); d != nullptr && !d->GetObject()->IsDestroying()) {
            ShowDialog(d);
            return;
        }
    }
    AreThereActiveDialogs = false;
    if (DialogBackground* bg = dialogBackground.Get()) bg->FadeOut(kBackgroundFadeTime);
}

void DialogMgr::OnDialogBackgroundClicked() {
    if (BaseDialog* d = currentDialog.Get()) d->OnDialogBackgroundClicked();
}

void DialogMgr::ClearQueue() {
    // Taken out first: each hidden dialog reports back through OnDialogClosed, which
    // must find nothing left to show.
    std::vector<engine::Ref<BaseDialog>> waiting;
    waiting.swap(dialogQueue);
    clearing_ = true;
    for (const engine::Ref<BaseDialog>& d : waiting)
        if (BaseDialog* dialog = d.Get()) dialog->Hide(true);
    clearing_ = false;
    dialogQueue.clear();
    AreThereActiveDialogs = false;
}

void DialogMgr::HideDialogBackground() {
    if (DialogBackground* bg = dialogBackground.Get()) bg->FadeOut(0.0f);
}

std::vector<BaseDialog*> DialogMgr::QueuedDialogs() const {
    std::vector<BaseDialog*> out;
    for (const engine::Ref<BaseDialog>& d : dialogQueue)
        if (BaseDialog* dialog = d.Get()) out.push_back(dialog);
    return out;
}

} // namespace game
