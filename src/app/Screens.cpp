#include "app/Screens.h"

#include "core/Config.h"
#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "gui/chapter/ChapterSelectScene.h"
#include "gui/entry/EntryScene.h"
#include "gui/gameplay/GameplayScene.h"
#include "gui/language/LanguageSelection.h"
#include "gui/levelpacks/LevelPackScene.h"
#include "gui/levelpacks/TouchSceneLayer.h"
#include "gui/mainmenu/MainMenuScene.h"
#include "gui/options/OptionsScene.h"
#include "gui/stats/StatsScene.h"
#include "gui/tutorial/NewUserExperience.h"

namespace app {

namespace {
// The board opens on the theme the player chose last.
std::unique_ptr<engine::Scene> makeBoard() {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        return gui::GameplayContainer::createScene(core::Config::DEFAULT_THEME_FILE);
    }
    core::GameStateManager state(*d->getSettingsStore(), *d->getFileSource());
    return gui::GameplayContainer::createScene(state.getSelectedThemeFile());
}
}  // namespace

void registerScreens(gui::Navigator& navigator) {
    using gui::ScreenArgs;
    using gui::ScreenId;
    navigator.add(ScreenId::Entry,
                  [](const ScreenArgs&) { return gui::EntryScene::createScene(); });
    navigator.add(ScreenId::MainMenu,
                  [](const ScreenArgs&) { return MainMenuScene::createScene(); });
    navigator.add(ScreenId::Difficulty,
                  [](const ScreenArgs&) { return gui::ChapterSelectScene::createScene(); });
    navigator.add(ScreenId::Board, [](const ScreenArgs&) { return makeBoard(); });
    navigator.add(ScreenId::Tutorial, [](const ScreenArgs& a) {
        return gui::NewUserExperience::createScene(a.fromTutorialButton);
    });
    navigator.add(ScreenId::LevelPacks,
                  [](const ScreenArgs&) { return gui::TouchSceneLayer::createScene(); });
    navigator.add(ScreenId::LevelList, [](const ScreenArgs& a) {
        return gui::LevelPackScene::createScene(a.packNumber, a.modeText);
    });
    navigator.add(ScreenId::Stats,
                  [](const ScreenArgs&) { return gui::StatsScene::createScene(); });
    navigator.add(ScreenId::Options,
                  [](const ScreenArgs&) { return gui::OptionsScene::createScene(); });
    navigator.add(ScreenId::Language,
                  [](const ScreenArgs&) { return gui::LanguageSelection::createScene(); });
}

}  // namespace app
