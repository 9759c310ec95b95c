#include "content/Dialogs.h"
#include "content/EndScreens.h"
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
    return engine::App::Main(argc, argv, game::MakeGame());
}
