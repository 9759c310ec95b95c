#pragma once

namespace game::content {

// The level-completed dialog's template ("Dialogs/LevelCompletedDialog_Full"): the
// earnings page with its three reward lines, the x2..x5 needle bar and the video
// offer; the rankings page; the balloon and gift pages with their bars, previews and
// offers; and the world page.
void RegisterLevelCompletedDialogTemplate();

} // namespace game::content

namespace engine {
class World;
}

namespace game::content {

// The developer scene "LevelCompletedSample" (--scene LevelCompletedSample): the main
// scene's first level, and over it the dialog of a won level with 12 gems collected,
// 23 helium and a 145.6 m flight, as if the level had just ended.
void BuildLevelCompletedSampleScene(engine::World& w);

} // namespace game::content
