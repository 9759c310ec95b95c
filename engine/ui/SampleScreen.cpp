/*
 * Fills the given world with one demo screen and hands its canvas back to the caller. The canvas
 * parents a backdrop and a panel, and the remaining widgets are created under the panel's
 * transform. Behaviour is wired through listeners: the slider rewrites its label, while the two
 * buttons only write a log line.
 */
#include "engine/ui/SampleScreen.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/ui/UIBuild.h"

namespace engine::ui {

Canvas* BuildSampleScreen(World& world) {
    Canvas* canvas = CreateCanvas(world, "SampleCanvas");
    Transform* root = canvas->transform();

    Image* sky = CreateImage(root, "Background", "", {0.33f, 0.62f, 0.93f, 1.0f}, {0.0f, 0.0f});
    sky->Rect()->Stretch();
    // Backdrop and gem are decoration, so both are left out of pointer hit testing.
    sky->raycastTarget = false;

    Image* panel = CreateImage(root, "Panel", "RoundedRect", {0.12f, 0.14f, 0.24f, 0.92f}, {900.0f, 1100.0f}, {0.0f, 40.0f});
    Transform* p = panel->transform();
    panel->GetObject()->AddComponent<CanvasGroup>();

    CreateText(p, "Title", "HELIUM DASH", 96, {1.0f, 0.85f, 0.25f, 1.0f}, {820.0f, 140.0f}, {0.0f, 430.0f},
               TextAnchor::MiddleCenter, FontStyle::Bold);
    Image* gem = CreateImage(p, "Gem", "Gem", {0.35f, 0.9f, 1.0f, 1.0f}, {120.0f, 120.0f}, {-330.0f, 250.0f});
    gem->raycastTarget = false;
    Text* rich = CreateText(p, "Earnings",
                            "Balloons: <color=#8AFF5D>12</color>\nHeight: <color=#FAFF08>348m</color>\n"
                            "Collected: <color=#FF7AD9CC>57</color> gems",
                            56, glm::vec4(1.0f), {600.0f, 260.0f}, {70.0f, 210.0f}, TextAnchor::MiddleLeft);
    rich->lineSpacing = 1.1f;

    Text* volumeLabel = CreateText(p, "VolumeLabel", "Volume 60", 44, {0.85f, 0.88f, 1.0f, 1.0f}, {700.0f, 70.0f},
                                   {0.0f, 20.0f}, TextAnchor::MiddleLeft);
    Slider* slider = CreateSlider(p, "Volume", {700.0f, 44.0f}, {0.0f, -50.0f}, 0.0f, 100.0f, 60.0f);
    // The starting value 60 is already whole, so turning rounding on after creation does not
    // change it.
    slider->wholeNumbers = true;
    // Listeners run only on a change, so the label's first text, "Volume 60", is typed by hand and
    // must match the slider's starting value. The Ref is checked on each call because the label
    // may be gone before the slider.
    slider->onValueChanged.AddListener([label = Ref<Text>(volumeLabel)](float v) {
        if (Text* t = label.Get()) t->text = "Volume " + std::to_string(static_cast<int>(v));
    });

    Toggle* vibration = CreateToggle(p, "Vibration", {80.0f, 80.0f}, {-310.0f, -170.0f}, true);
    (void)vibration;
    CreateText(p, "VibrationLabel", "Vibration", 44, {0.85f, 0.88f, 1.0f, 1.0f}, {520.0f, 80.0f}, {40.0f, -170.0f},
               TextAnchor::MiddleLeft);

    Button* play = CreateButton(p, "PlayButton", "PLAY", {0.27f, 0.78f, 0.35f, 1.0f}, {380.0f, 140.0f}, {-205.0f, -400.0f});
    Button* shop = CreateButton(p, "ShopButton", "SHOP", {0.95f, 0.55f, 0.2f, 1.0f}, {380.0f, 140.0f}, {205.0f, -400.0f});
    play->onClick.AddListener([] { Log::Info("Sample: PLAY pressed"); });
    shop->onClick.AddListener([] { Log::Info("Sample: SHOP pressed"); });
    return canvas;
}

} // namespace engine::ui
