/*
 * Builds the settings dialog's object tree in code and registers that builder under its asset
 * name. The builder adds SettingsDialog to the root first, because the buttons it creates
 * afterwards bind their clicks to that component's methods. The two switch rows come from a shared
 * helper that hands back the parts the dialog needs to keep. At the end the rows are listed in the
 * dialog's scaling list, from top to bottom.
 */
#include "content/SettingsDialogTemplate.h"

#include <string>

#include "content/MetaWidgets.h"
#include "engine/assets/Assets.h"
#include "engine/core/Transform.h"
#include "screens/SettingsDialog.h"

namespace game::content {
namespace {

using engine::Object;
using engine::Transform;
using namespace engine::ui;
using namespace meta;

// Rows are placed 200 apart, at y 400 and 200, so a height of 170 leaves a gap of 30 between them.
constexpr glm::vec2 kRowSize{780, 170};
constexpr glm::vec4 kIconDisc{0.05f, 0.07f, 0.16f, 0.9f};
constexpr glm::vec4 kSocialFirst{0.23f, 0.35f, 0.6f, 1.0f};
constexpr glm::vec4 kSocialSecond{0.84f, 0.3f, 0.55f, 1.0f};

// A whole row is the switch's button: icon, name, and the sliding switch.
template <class M>
ButtonBase* SwitchRow(Transform* parent, const std::string& name, const std::string& caption, const char* icon, float y,
                      SettingsDialog* dialog, M toggle, Image** iconOut, SwitchLook** switchOut) {
    ButtonBase* row = Button(parent, name, "", kCard, kRowSize, {0, y});
    Transform* t = row->transform();
    // The 120 wide disc centred at -300 starts at -360, which is 30 inside the row's left edge at
    // -390.
    Image* disc = Picture(t, "IconDisc", "Circle", kIconDisc, {120, 120}, {-300, 0});
    disc->type = Image::Type::Simple;
    *iconOut = Picture(disc->transform(), "Icon", icon, kWhite, {84, 84});
    // The caption box runs from -215 to 165, ending exactly where the 180 wide switch begins.
    // Overflow keeps a long caption on one line instead of wrapping it.
    Label(t, "Caption", caption, 56, {380, 90}, {-25, 0}, kWhite, TextAnchor::MiddleLeft)->horizontalOverflow =
        HorizontalWrapMode::Overflow;
    Image* track = Picture(t, "Switch", "Circle", kGreen, {180, 90}, {255, 0});
    Image* knob = Picture(track->transform(), "Knob", "Circle", kWhite, {76, 76}, {45, 0});
    knob->type = Image::Type::Simple;
    // The row is built in its on state: a green track with the knob at 45. SwitchLook gets the
    // same colour and travel, so these values have to change together.
    auto* look = track->GetObject()->AddComponent<SwitchLook>();
    look->track = track;
    look->knob = knob->transform();
    look->onColor = kGreen;
    look->offColor = kGrey;
    look->knobTravel = 45.0f;
    *switchOut = look;
    OnClick(row, dialog, toggle);
    return row;
}

void BuildSettingsDialog(Object& root) {
    EnsureIcons();
    auto* dialog = root.AddComponent<SettingsDialog>();
    Image* panel = DialogPanel(root, {900, 1380});
    Transform* p = panel->transform();
    engine::World& w = *root.GetWorld();

    Label(p, "Title", "SETTINGS", 88, {700, 130}, {0, 590}, kTitle);
    ButtonBase* close = Button(p, "CloseButton", "", kRed, {110, 110}, {385, 630}, 0, "Circle");
    close->GetComponent<Image>()->type = Image::Type::Simple;
    Picture(close->transform(), "Cross", "Cross", kWhite, {56, 56});
    OnClick(close, dialog, &SettingsDialog::CloseClicked);

    // SwitchRow writes all four of these through its out parameters, so the nulls are gone by the
    // time they are copied into the dialog.
    Image* soundIcon = nullptr;
    Image* vibrationIcon = nullptr;
    SwitchLook* soundSwitch = nullptr;
    SwitchLook* vibrationSwitch = nullptr;
    ButtonBase* sound = SwitchRow(p, "SoundRow", "SOUND", "Speaker", 400, dialog, &SettingsDialog::ToggleSound, &soundIcon,
                                  &soundSwitch);
    ButtonBase* vibration = SwitchRow(p, "VibrationRow", "VIBRATION", "Phone", 200, dialog,
                                      &SettingsDialog::ToggleVibration, &vibrationIcon, &vibrationSwitch);
    dialog->soundIcon = soundIcon;
    dialog->vibrationIcon = vibrationIcon;
    dialog->soundSwitch = soundSwitch;
    dialog->vibrationSwitch = vibrationSwitch;

    ButtonBase* privacy = Button(p, "PrivacyButton", "PRIVACY POLICY", kBlue, {780, 140}, {0, 0}, 54);
    OnClick(privacy, dialog, &SettingsDialog::Settings_PrivacyPolicyClicked);

    // Two buttons of 380 at -200 and 200 cover -390 to 390, the full 780 of the other rows, with a
    // gap of 20 in the middle.
    Object* social = CreateUIObject(w, "SocialRow", p, {780, 140}, {0, -180});
    ButtonBase* first = Button(social->transform(), "LikeUsButton", "", kSocialFirst, {380, 140}, {-200, 0});
    Picture(first->transform(), "Icon", "Heart", kWhite, {70, 70}, {-120, 0});
    Label(first->transform(), "Label", "LIKE US", 48, {240, 100}, {40, 0});
    OnClick(first, dialog, &SettingsDialog::LikeUsOnFBClicked);
    ButtonBase* second = Button(social->transform(), "FollowUsButton", "", kSocialSecond, {380, 140}, {200, 0});
    Picture(second->transform(), "Icon", "Star", kWhite, {70, 70}, {-125, 0});
    Label(second->transform(), "Label", "FOLLOW US", 40, {280, 100}, {40, 0})->horizontalOverflow =
        HorizontalWrapMode::Overflow;
    OnClick(second, dialog, &SettingsDialog::LikeUsOnIGClicked);

    ButtonBase* more = Button(p, "MoreGamesButton", "MORE GAMES", kOrange, {780, 140}, {0, -360}, 54);
    OnClick(more, dialog, &SettingsDialog::OpenBrelokWebsite);

    // Looks like the version line; testers know to tap it.
    ButtonBase* developer = Button(p, "VersionButton", "", {1, 1, 1, 0}, {500, 80}, {0, -560});
    // The button's own face has zero alpha, so what the player sees is this faint label. Both
    // share the 500 by 80 box.
    Label(developer->transform(), "Label", "Helium Dash 1.0", 38, {500, 80}, {0, 0}, {1, 1, 1, 0.45f});
    OnClick(developer, dialog, &SettingsDialog::ToggleDeveloperModeSetByUser);

    // The social pair goes in as its common parent, so it counts as one entry and its two buttons
    // scale together. A new row needs an entry here too, at its place in the order.
    for (ButtonBase* b : {sound, vibration, privacy})
        dialog->objectsToScale.emplace_back(b->GetObject());
    dialog->objectsToScale.emplace_back(social);
    dialog->objectsToScale.emplace_back(more->GetObject());
    dialog->objectsToScale.emplace_back(developer->GetObject());
}

} // namespace

void RegisterSettingsDialogTemplate() { engine::Assets::Register("Dialogs/SettingsDialog", BuildSettingsDialog); }

} // namespace game::content
