#pragma once
#include <deque>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Ref.h"
#include "persistence/SceneSingleton.h"
#include "ui/BaseDialog.h"

namespace game {

// Shows one dialog at a time; later requests wait in a queue.
class DialogMgr : public engine::Behaviour<DialogMgr, SceneSingleton<DialogMgr>> {
public:
    engine::Ref<engine::Transform> currentCanvas;

    // A new, inactive dialog from the template "Dialogs/<T::kTemplateName>", or a bare
    // object carrying T where no template is registered.
    template <class T>
    static T* Create() {
        engine::World& world = engine::World::Get();
        const std::string path = std::string("Dialogs/") + T::kTemplateName;
        engine::Object* obj = nullptr;
        if (engine::Assets::Exists(path)) obj = engine::Assets::Instantiate(path);
        if (obj == nullptr) {
            obj = world.CreateObject(T::kTemplateName);
            obj->AddComponent<T>();
        }
        obj->SetActive(false);
        if (DialogMgr* mgr = Instance(); mgr != nullptr && mgr->currentCanvas)
            obj->transform()->SetParent(mgr->currentCanvas.Get(), false);
        obj->transform()->SetLocalScale({1, 1, 1});
        obj->transform()->SetLocalPosition({0, 0, 0});
        return obj->GetComponent<T>();
    }

    static void DialogShowRequested(BaseDialog* dialog);
    static void OnDialogClosed(BaseDialog* dialog);
    static bool AreThereActiveDialogs();

private:
    static void ShowDialog(BaseDialog* dialog);
};

} // namespace game
