#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "persistence/SceneSingleton.h"
#include "ui/BaseDialog.h"
#include "ui/DialogBackground.h"

namespace game {

// Shows one dialog at a time above the dimming background; dialogs requested while
// one is up wait their turn, oldest first. The dialogs are children of currentCanvas
// and belong to the scene; the queue and currentDialog only point at them.
class DialogMgr : public engine::Behaviour<DialogMgr, SceneSingleton<DialogMgr>> {
public:
    engine::Ref<engine::ui::Canvas> currentCanvas;
    engine::Ref<engine::ui::GraphicRaycaster> currentGraphicRaycaster;
    engine::Ref<DialogBackground> dialogBackground;
    bool AreThereActiveDialogs = false;
    engine::Ref<BaseDialog> currentDialog;

    void OnDestroy() override;

    // The first template of the configuration's dialog list that carries a T, or
    // nullptr.
    template <class T>
    static engine::Object* GetPrefab() {
        for (engine::Object* t : DialogTemplates())
            if (t->GetComponent<T>() != nullptr) return t;
        return nullptr;
    }

    // A new, inactive T under currentCanvas, set up and ready for its opener's
    // initialisation. A class without a template in the dialog list, or a scene
    // without a manager, is a configuration fault: an error on the log and nullptr,
    // so the opener stops and no dialog shows.
    template <class T>
    static T* Create() {
        static_assert(std::is_base_of_v<BaseDialog, T>);
        DialogMgr* mgr = Instance();
        engine::Object* prefab = GetPrefab<T>();
        if (mgr == nullptr || prefab == nullptr) {
            ReportMissing(NameOf<T>(), mgr == nullptr);
            return nullptr;
        }
        return mgr->Place(*prefab)->GetComponent<T>();
    }

    void DialogShowRequested(BaseDialog* dialog);
    void OnDialogClosed(BaseDialog* dialog);
    void OnDialogBackgroundClicked();
    void ClearQueue();
    void HideDialogBackground();

    // Waiting dialogs, oldest first (for the developer dump and tests).
    std::vector<BaseDialog*> QueuedDialogs() const;

    // A point given in screen percentages (0 left / bottom, 100 right / top) in the
    // local units of currentCanvas, where (50, 50) is its centre.
    static glm::vec3 PercentToCanvasLocal(float px, float py);

    // Seconds the background takes to fade between dialogs and at the end.
    static constexpr float kBackgroundFadeTime = 0.35f;

private:
    template <class T>
    static std::string NameOf() {
        if constexpr (requires { T::kTemplateName; }) return T::kTemplateName;
        else return "dialog";
    }
    static std::vector<engine::Object*> DialogTemplates();
    static void ReportMissing(const std::string& name, bool noManager);
    engine::Object* Place(const engine::Object& prefab);
    void ShowDialog(BaseDialog* dialog);

    std::vector<engine::Ref<BaseDialog>> dialogQueue;
    // While ClearQueue closes the waiting dialogs they must not take the stage.
    bool clearing_ = false;
};

} // namespace game
