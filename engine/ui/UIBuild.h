#pragma once
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

// Short builders for screens made in code (templates, tests, the sample screen).
// Every widget object gets a RectTransform centred in its parent; sizes and
// positions are in the canvas's reference units.

Object* CreateUIObject(World& world, std::string name, Transform* parent, glm::vec2 size = {100.0f, 100.0f},
                       glm::vec2 anchoredPosition = {0.0f, 0.0f});
// A canvas with its raycaster, at the root of the scene (parent may be given).
Canvas* CreateCanvas(World& world, std::string name, RenderMode mode = RenderMode::ScreenSpaceOverlay, int sortingOrder = 0,
                     Transform* parent = nullptr);
Image* CreateImage(Transform* parent, std::string name, std::string_view sprite, glm::vec4 color, glm::vec2 size,
                   glm::vec2 anchoredPosition = {0.0f, 0.0f});
// A label that shrinks to its box when its text does not fit at fontSize (a count
// that grew to seven digits): a built label never spills out of its rectangle.
Text* CreateText(Transform* parent, std::string name, std::string text, int fontSize, glm::vec4 color, glm::vec2 size,
                 glm::vec2 anchoredPosition = {0.0f, 0.0f}, TextAnchor alignment = TextAnchor::MiddleCenter,
                 FontStyle style = FontStyle::Normal);
// A rounded button with a bold centred label child named "Label".
Button* CreateButton(Transform* parent, std::string name, std::string label, glm::vec4 color, glm::vec2 size,
                     glm::vec2 anchoredPosition = {0.0f, 0.0f});
// Background, "Fill Area/Fill" and "Handle Slide Area/Handle".
Slider* CreateSlider(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition, float minValue,
                     float maxValue, float value, glm::vec4 fillColor = {0.35f, 0.8f, 0.35f, 1.0f});
// Box with a "Checkmark" child shown while on.
Toggle* CreateToggle(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition, bool isOn);
// Box with "Text" and "Placeholder" children.
InputField* CreateInputField(Transform* parent, std::string name, glm::vec2 size, glm::vec2 anchoredPosition,
                             std::string placeholder, int fontSize = 40);
// A masked pager viewport with a "Content" child; add pages under Content.
HorizontalScrollSnap* CreatePager(Transform* parent, std::string name, glm::vec2 size,
                                  glm::vec2 anchoredPosition = {0.0f, 0.0f});

} // namespace engine::ui
