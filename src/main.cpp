#include "autoplay/AutoPlay.h"
#include "content/Dialogs.h"
#include "content/EndScreens.h"
#include "content/LevelCompletedDialogTemplate.h"
#include "engine/app/App.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/SampleScreen.h"
#include "startup/Boot.h"

int main(int argc, char** argv) {
    // A developer screen that shows the widget toolkit on its own: --scene UISample.
    engine::SceneManager::Register("UISample", [](engine::World& w) { engine::ui::BuildSampleScreen(w); });
    // The dialog framework on its own: a dialog over the dimming background, its
    // buttons and the message line: --scene DialogSample.
    engine::SceneManager::Register("DialogSample", game::content::BuildDialogSampleScene);
    // The end screens on a throwaway save: the world page's scene, the rankings board
    // and the failed dialog.
    engine::SceneManager::Register("WorldProgressSample", game::content::BuildWorldProgressSample);
    engine::SceneManager::Register("RankingsSample", game::content::BuildRankingsSample);
    engine::SceneManager::Register("LevelFailedSample", game::content::BuildLevelFailedSample);
    // The level-completed dialog over the first level: --scene LevelCompletedSample.
    engine::SceneManager::Register("LevelCompletedSample", game::content::BuildLevelCompletedSampleScene);
    // --autoplay: the built-in bot (tools/autoplay) plays the game it is given.
    const int code = engine::App::Main(argc, argv, autoplay::WithAutoPlay(game::MakeGame()));
    return autoplay::ExitCode(code);
}
