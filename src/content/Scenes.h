#pragma once

namespace game::content {

// The three scenes of the game, built in code.
void RegisterScenes();
// Piece templates (for level files), pooled effect templates and dialog templates.
void RegisterTemplates();

} // namespace game::content
