#pragma once
#include "engine/core/World.h"

namespace engine::ui {

class Canvas;

// A small screen that shows the toolkit at work: a panel with a title, coloured
// rich text, a slider and two buttons, on a screen-overlay canvas named
// "SampleCanvas". Register it as a scene to look at it (and take a screenshot):
//   SceneManager::Register("UISample", [](World& w) { engine::ui::BuildSampleScreen(w); });
Canvas* BuildSampleScreen(World& world);

} // namespace engine::ui
