// Developer scenes for the end screens, each on a throwaway in-memory save:
//   --scene WorldProgressSample   the world page's balloon scene at level 8
//   --scene RankingsSample        the rankings board climbing after a first win
//   --scene LevelFailedSample     the failed dialog over the play view
#include <memory>

#include "content/Dialogs.h"
#include "content/EndScreens.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/Log.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIBuild.h"
#include "persistence/Const.h"
#include "persistence/Storage.h"
#include "screens/LevelFailedDialog.h"
#include "screens/ProgressionRender.h"
#include "screens/WorldRankingsPanel.h"
#include "ui/DialogMgr.h"

namespace game::content {
namespace {

using engine::Object;
using engine::World;
using namespace engine::ui;

// The in-memory store goes in before anything else touches preferences, so what the drivers write
// through Storage stays out of the player's save. A configuration that is already loaded is kept.
// A failed load is only logged, and the scene goes on building without it.
void FreshSave(World& w) {
    engine::Prefs::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
    if (Const::Instance() != nullptr) return;
    std::string error;
    if (Const::Load(Const::DefaultPath(), &error, &w) == nullptr)
        engine::Log::Error("End screens sample: the configuration could not be read: " + error);
}

// Called right after the canvas is made, so the sky is its first child and what is added later
// draws over it. With raycastTarget off it takes no presses.
void Sky(World& w, Object* canvas, glm::vec4 top) {
    Image* sky = CreateImage(canvas->transform(), "Sky", "", top, {0, 0});
    sky->Rect()->Stretch();
    sky->raycastTarget = false;
    (void)w;
}

class WorldProgressDriver : public engine::Behaviour<WorldProgressDriver> {
public:
    void Start() override {
        // Both values are stored before Initialize, so the scene starts from this progress and not
        // from an empty save.
        Storage::LevelTotal.Set(7);
        Storage::ABProgressionProgress.Set(40);
        if (ProgressionRender* r = ProgressionRender::Instance()) {
            r->Initialize();
            r->AddBalloons(20);
        }
    }
};

class RankingsDriver : public engine::Behaviour<RankingsDriver> {
public:
    // Filled in by BuildRankingsSample after the component has been added, which works because
    // Start runs later. An unset or dead reference makes Start do nothing.
    engine::Ref<WorldRankingsPanel> board;
    void Start() override {
        Storage::PlayerGemsCollectedTotal.Set(30);
        if (WorldRankingsPanel* b = board.Get()) {
            b->Initialize(30);
            b->Animate();
        }
    }
};

class LevelFailedDriver : public engine::Behaviour<LevelFailedDriver> {
public:
    void Start() override {
        // Create needs the template from RegisterDialogTemplates and the layer from
        // BuildDialogLayer, so both must be in place before this Start runs.
        if (auto* dialog = DialogMgr::Create<LevelFailedDialog>()) {
            dialog->Initialize();
            dialog->RequestShow();
        }
    }
};

// Returns the new component so that the caller can still set its fields before Start.
template <class Driver>
Driver* AddDriver(World& w) {
    Object* o = w.CreateObject("SampleDriver");
    return o->AddComponent<Driver>();
}

} // namespace

void BuildWorldProgressSample(World& w) {
    FreshSave(w);
    Object* camera = w.CreateObject("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    camera->AddComponent<engine::CameraBrain>();
    Object* sun = w.CreateObject("Directional Light");
    sun->transform()->SetLocalEulerAngles({40, -30, 0});
    sun->AddComponent<engine::Light>()->intensity = 1.1f;
    // Must come before the driver's Start, which finds the scene through
    // ProgressionRender::Instance() and skips its work when there is none.
    BuildProgressionScene(w);
    AddDriver<WorldProgressDriver>(w);
}

void BuildRankingsSample(World& w) {
    FreshSave(w);
    Canvas* canvas = CreateCanvas(w, "SampleCanvas", RenderMode::ScreenSpaceOverlay, 10);
    Sky(w, canvas->GetObject(), {0.28f, 0.52f, 0.92f, 1});
    CreateText(canvas->transform(), "Heading", "LEVEL 1 COMPLETED!", 84, {1, 1, 1, 1}, {1000, 140}, {0, 760},
               TextAnchor::MiddleCenter, FontStyle::Bold);
    WorldRankingsPanel* board = BuildWorldRankingsBoard(canvas->transform(), {960, 1300}, {0, -40});
    AddDriver<RankingsDriver>(w)->board = board;
}

void BuildLevelFailedSample(World& w) {
    FreshSave(w);
    RegisterDialogTemplates();
    Canvas* canvas = CreateCanvas(w, "SampleHud", RenderMode::ScreenSpaceOverlay, 0);
    Sky(w, canvas->GetObject(), {0.45f, 0.76f, 1.0f, 1});
    Image* sea = CreateImage(canvas->transform(), "Sea", "", {0.20f, 0.55f, 0.85f, 1}, {0, 700});
    // Anchored to both bottom corners, the image takes its width from the canvas: the 0 in its
    // size adds nothing to it, and 700 is its height. The pivot on its lower edge makes it rise
    // from the bottom of the screen.
    sea->Rect()->SetAnchors({0, 0}, {1, 0});
    sea->Rect()->SetPivot({0.5f, 0});
    sea->Rect()->SetAnchoredPosition({0, 0});
    Image* road = CreateImage(canvas->transform(), "Track", "", {0.85f, 0.62f, 0.35f, 1}, {360, 900}, {0, -560});
    road->raycastTarget = false;
    // Sorting order 20 puts the dialogs above the sample's canvas, which has order 0.
    BuildDialogLayer(w, 20);
    AddDriver<LevelFailedDriver>(w);
}

} // namespace game::content
