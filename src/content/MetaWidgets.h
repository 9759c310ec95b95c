#pragma once
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIBuild.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonBaseEventTrigger.h"

// Building blocks shared by the chest, quest and settings screens and their HUD
// button: one look for panels, buttons and labels, and the icons the sprite set
// lacks (gear, speaker, phone, helmet), drawn once from shapes.
namespace game::content::meta {

inline constexpr glm::vec4 kPanel{0.11f, 0.13f, 0.25f, 0.97f};
inline constexpr glm::vec4 kPanelEdge{0.27f, 0.36f, 0.72f, 1.0f};
inline constexpr glm::vec4 kCard{0.18f, 0.21f, 0.38f, 1.0f};
inline constexpr glm::vec4 kTitle{1.0f, 0.84f, 0.25f, 1.0f};
inline constexpr glm::vec4 kGem{0.36f, 0.85f, 0.95f, 1.0f};
inline constexpr glm::vec4 kGreen{0.27f, 0.78f, 0.35f, 1.0f};
inline constexpr glm::vec4 kOrange{0.96f, 0.55f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGrey{0.42f, 0.45f, 0.55f, 1.0f};
inline constexpr glm::vec4 kRed{0.86f, 0.27f, 0.32f, 1.0f};
inline constexpr glm::vec4 kBlue{0.24f, 0.52f, 0.95f, 1.0f};
inline constexpr glm::vec4 kKey{1.0f, 0.78f, 0.2f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f};
inline constexpr glm::vec4 kSoftText{0.82f, 0.86f, 1.0f, 1.0f};

// Registers the drawn icons: "Gear", "Speaker", "Phone", "Helmet", "Play". Safe to call again.
void EnsureIcons();

// An image that takes no touch.
engine::ui::Image* Picture(engine::Transform* parent, const std::string& name, std::string_view sprite, glm::vec4 color,
                           glm::vec2 size, glm::vec2 at = {0, 0});
// A bold label that takes no touch.
engine::ui::Text* Label(engine::Transform* parent, const std::string& name, const std::string& text, int size,
                        glm::vec2 box, glm::vec2 at = {0, 0}, glm::vec4 color = kWhite,
                        engine::ui::TextAnchor align = engine::ui::TextAnchor::MiddleCenter);
// A game button (filtering trigger and press feel) with an optional centred label.
ButtonBase* Button(engine::Transform* parent, const std::string& name, const std::string& label, glm::vec4 color,
                   glm::vec2 size, glm::vec2 at, int fontSize = 60, std::string_view sprite = "RoundedRect");

template <class T, class M>
void OnClick(ButtonBase* button, T* target, M method) {
    button->GetComponent<ButtonBaseEventTrigger>()->Add(engine::ui::EventTriggerType::PointerUp, target, method);
}

// The dialog's rectangle fills the canvas and carries a canvas group; the returned
// panel sits in its middle inside an edge.
engine::ui::Image* DialogPanel(engine::Object& root, glm::vec2 size, glm::vec2 at = {0, 0});
// A dark pill with the gem icon and a balance label (following the saved gems when
// follow is set); returns the icon, where flying gems land.
engine::ui::Image* GemBalance(engine::Transform* parent, glm::vec2 at, engine::ui::Text** label = nullptr,
                              bool follow = true);

} // namespace game::content::meta
