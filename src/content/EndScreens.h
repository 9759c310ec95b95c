#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace game {
class WorldRankingsPanel;
class ProgressionRender;
class ProgressionPanel;
} // namespace game

namespace game::content {

// The rankings board, laid out inside parent (a page of the level-completed dialog):
// a masked column of scrolling rows, the player's own highlighted row with its
// nickname field, and the bursts that greet it when it lands. size is the board's
// own rectangle; the board looks best from about 840 x 820. withTitle: a "WORLD
// RANKING" header of its own (off when the page already has one).
WorldRankingsPanel* BuildWorldRankingsBoard(engine::Transform* parent, glm::vec2 size, glm::vec2 position,
                                            bool withTitle = true);

// The world page's 3D scene, built once per main scene (BuildEndScreensInScene does
// it: the dialog finds it as ProgressionRender::Instance()) far away from the track
// and hidden until ProgressionRender::Initialize. Its own virtual camera (inside the
// wrapper) films it while the wrapper is shown, so the page that shows it should
// leave a see-through window over the middle of the screen.
ProgressionRender* BuildProgressionScene(engine::World& w);

// The in-game level strip (five squares, the level label), built under the HUD's
// during-battle parent.
ProgressionPanel* BuildProgressionStrip(engine::Transform* parent, glm::vec2 position);

// What the main scene holds for the end screens: the world page's 3D scene and the
// fail panel (a full-screen fade over the play view, above the HUD).
void BuildEndScreensInScene(engine::World& w);

// The failed dialog's object template.
void RegisterLevelFailedDialogTemplate();

// Developer scenes: WorldProgressSample, RankingsSample, LevelFailedSample.
void BuildWorldProgressSample(engine::World& w);
void BuildRankingsSample(engine::World& w);
void BuildLevelFailedSample(engine::World& w);

} // namespace game::content
