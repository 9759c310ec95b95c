/*
 * Draws the simulated SDK's ads: a banner strip along the bottom and a full-screen panel with a
 * countdown, a progress bar and a close button. Build makes the widgets once, hidden, and keeps
 * references to them. Update then polls the SDK every frame and copies its state into them, so no
 * ad state is kept here. Closing goes the same way round: the button only tells the SDK, and the
 * panel disappears when the SDK reports no open ad.
 */
#include "services/AdStandIn.h"

#include <cmath>
#include <string>

#include "engine/services/AdMediation.h"
#include "engine/ui/UIBuild.h"

namespace game {
namespace {

using engine::ui::FontStyle;
using engine::ui::TextAnchor;

// Above every game canvas, dialogs included: an ad covers the whole game.
constexpr int kSortingOrder = 32000;
constexpr glm::vec4 kScreenColour{0.05f, 0.06f, 0.1f, 0.92f};
constexpr glm::vec4 kBannerColour{0.12f, 0.14f, 0.22f, 1.0f};
constexpr glm::vec4 kAccent{1.0f, 0.78f, 0.2f, 1.0f};

} // namespace

AdStandIn* AdStandIn::Build(engine::World& world, engine::Transform* parent) {
    namespace ui = engine::ui;
    ui::Canvas* canvas = ui::CreateCanvas(world, "AdStandIn", ui::RenderMode::ScreenSpaceOverlay, kSortingOrder, parent);
    engine::Transform* root = canvas->transform();
    // The component sits on the canvas object, not on the strip or the panel, so Update keeps
    // running while both are inactive and can switch them on again.
    auto* self = canvas->GetObject()->AddComponent<AdStandIn>();

    ui::Image* strip = ui::CreateImage(root, "Banner", "", kBannerColour, {0, AdStandIn::kBannerHeight});
    // Anchored to both bottom corners, the strip takes its width from the canvas. The size delta
    // of 0 below therefore means full width, not none.
    strip->Rect()->SetAnchors({0, 0}, {1, 0});
    strip->Rect()->SetPivot({0.5f, 0});
    strip->Rect()->SetSizeDelta({0, AdStandIn::kBannerHeight});
    strip->Rect()->SetAnchoredPosition({0, 0});
    ui::CreateText(strip->transform(), "Label", "AD  Helium Dash banner", 48, {0.85f, 0.88f, 1, 1}, {1000, AdStandIn::kBannerHeight});
    strip->GetObject()->SetActive(false);
    self->banner = strip;

    ui::Image* panel = ui::CreateImage(root, "Screen", "", kScreenColour, {1080, 1920});
    // Stretching makes the panel follow the real canvas size instead of the 1080 by 1920 it is
    // created with.
    panel->Rect()->Stretch();
    engine::Transform* p = panel->transform();
    self->kind = ui::CreateText(p, "Kind", "Rewarded video", 56, {0.7f, 0.75f, 0.9f, 1}, {1000, 90}, {0, 560});
    self->placement = ui::CreateText(p, "Placement", "", 84, glm::vec4(1), {1000, 140}, {0, 420}, TextAnchor::MiddleCenter,
                                     FontStyle::Bold);
    ui::Image* picture = ui::CreateImage(p, "Picture", "RoundedRect", {0.25f, 0.45f, 0.85f, 1}, {700, 420}, {0, 60});
    self->picture = picture;
    ui::CreateText(picture->transform(), "Label", "Stand-in ad", 64, glm::vec4(1), {700, 120}, {0, 0},
                   TextAnchor::MiddleCenter, FontStyle::Bold);
    self->countdown = ui::CreateText(p, "Countdown", "", 72, kAccent, {1000, 120}, {0, -260}, TextAnchor::MiddleCenter,
                                     FontStyle::Bold);
    ui::CreateImage(p, "ProgressBack", "", {1, 1, 1, 0.15f}, {kProgressWidth, 24}, {0, -380});
    // The bar starts at zero width at the left end of its centred background, and the left pivot
    // below makes it grow rightwards only. With a width of 800 it would start at -400, and at a
    // quarter done would reach -200.
    ui::Image* bar = ui::CreateImage(p, "Progress", "", kAccent, {0, 24}, {-kProgressWidth / 2, -380});
    bar->Rect()->SetPivot({0, 0.5f});
    self->progress = bar;
    ui::Button* button = ui::CreateButton(p, "Close", "X", {0.85f, 0.2f, 0.25f, 1}, {140, 140}, {0, 0});
    auto* buttonRect = button->GetObject()->GetComponent<ui::RectTransform>();
    // Anchor and pivot share the top right corner, so the offset below is a margin: 40 in from the
    // right and 80 down.
    buttonRect->SetAnchors({1, 1}, {1, 1});
    buttonRect->SetPivot({1, 1});
    buttonRect->SetAnchoredPosition({-40, -80});
    button->onClick.AddListener(self, &AdStandIn::OnClose);
    self->close = button;
    panel->GetObject()->SetActive(false);
    self->screen = panel;
    return self;
}

void AdStandIn::Update() {
    engine::AdMediationSdk& sdk = engine::AdMediationSdk::Get();
    if (engine::ui::Image* strip = banner.Get()) {
        const bool shown = sdk.BannerVisible();
        // Switches only on a change, so an unchanged banner costs no activation call each frame.
        if (strip->GetObject()->ActiveSelf() != shown) strip->GetObject()->SetActive(shown);
    }
    engine::ui::Image* panel = screen.Get();
    if (panel == nullptr) return;
    const engine::AdScreen ad = sdk.Screen();
    const bool open = ad.kind != engine::AdKind::None;
    if (panel->GetObject()->ActiveSelf() != open) panel->GetObject()->SetActive(open);
    // The texts keep their last content while hidden; they are rewritten in the same update that
    // shows the panel again.
    if (!open) return;

    const bool video = ad.kind == engine::AdKind::RewardedVideo;
    const engine::AdSdkSettings& settings = engine::AdMediationSdk::DefaultSettings();
    const double length = video ? settings.videoSeconds : settings.interstitialSeconds;
    // Rounding up shows 3 for 2.3 seconds left, and 0 only when no time remains.
    const int seconds = static_cast<int>(std::ceil(ad.secondsLeft));
    if (engine::ui::Text* t = kind.Get()) t->text = video ? "Rewarded video" : "Interstitial ad";
    if (engine::ui::Text* t = placement.Get()) t->text = ad.placement;
    if (engine::ui::Text* t = countdown.Get()) {
        if (!video) t->text = ad.watchedToEnd ? "Ad finished" : "Ad ends in " + std::to_string(seconds);
        else t->text = ad.watchedToEnd ? "Reward earned! Close the ad" : "Reward in " + std::to_string(seconds);
    }
    // With a length of 5 and 2 seconds left, 0.6 is done. A length of zero counts as finished,
    // which avoids the division.
    const float done = length > 0 ? static_cast<float>(1.0 - ad.secondsLeft / length) : 1.0f;
    if (engine::ui::Image* bar = progress.Get()) bar->Rect()->SetSizeDelta({kProgressWidth * done, 24});
    // The "video" breathes while it plays, so a still screen is never mistaken for a hang.
    if (engine::ui::Image* pic = picture.Get()) {
        // Four full sine waves over the ad's length, between 0.96 and 1.04 of normal size: at one
        // sixteenth done the first peak gives 1.04. Once watched to the end the picture rests at
        // exactly 1.
        const float s = ad.watchedToEnd ? 1.0f : 1.0f + 0.04f * std::sin(done * 6.2831853f * 4.0f);
        pic->transform()->SetLocalScale(glm::vec3(s, s, 1));
    }
}

// Leaves the panel alone; a later Update hides it when the SDK's screen state becomes None.
void AdStandIn::OnClose() { engine::AdMediationSdk::Get().Close(); }

// Gives 0 while no banner is visible, so a caller can subtract the result without a check of its
// own.
float AdStandIn::ShownBannerHeight() { return engine::AdMediationSdk::Get().BannerVisible() ? kBannerHeight : 0.0f; }

} // namespace game
