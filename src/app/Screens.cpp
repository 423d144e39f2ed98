/*
 * Fills the navigator with one factory per screen id. Registration creates no scene: a factory
 * runs when the navigator is asked for its screen, and takes what it needs from the arguments
 * passed then. Each factory first goes through a wrapper that ties the screen's music to its
 * entry, so screen classes need not start their own loop.
 */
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
#include "platform/sound/SoundUtils.h"

namespace app {

namespace {
// The board opens on the theme the player chose last.
std::unique_ptr<engine::Scene> makeBoard() {
    engine::Director* d = engine::Director::getInstance();
    // The state manager below takes references, so the director, store and file source must all
    // exist before they are dereferenced. Without them the board still opens, on the default
    // theme.
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        return gui::GameplayContainer::createScene(core::Config::DEFAULT_THEME_FILE);
    }
    // A short-lived manager, made for each new board, so a theme changed since the last one is
    // picked up.
    core::GameStateManager state(*d->getSettingsStore(), *d->getFileSource());
    return gui::GameplayContainer::createScene(state.getSelectedThemeFile());
}

// The loop each screen plays: the board its own, every menu screen the menu loop (which goes
// on from one menu screen to the next), the loading screen none.
const char* musicOf(gui::ScreenId id) {
    switch (id) {
        case gui::ScreenId::Entry:
            return nullptr;
        case gui::ScreenId::Board:
            return core::Config::BACKGROUND_MUSIC_GAMEPLAY;
        // A newly added screen id gets the menu loop unless it has its own case.
        default:
            return core::Config::BACKGROUND_MUSIC_MAINMENU;
    }
}

// The screen's factory, with its loop asked for as the screen is entered.
gui::Navigator::Factory withMusic(gui::ScreenId id, gui::Navigator::Factory make) {
    const char* music = musicOf(id);
    if (music == nullptr) {
        return make;
    }
    // The music name is captured as a bare pointer, so it must point to text that lives as long as
    // the factory and its scenes, as a constant does.
    return [music, make = std::move(make)](const gui::ScreenArgs& args) {
        std::unique_ptr<engine::Scene> scene = make(args);
        // A factory that yields no scene has its null passed on to the caller untouched.
        if (scene) {
            // Music waits for entry, so building a scene ahead of time does not change what is
            // playing.
            scene->setOnEnterCallback(
                [music] { SoundUtils::getInstance()->playScreenMusic(music); });
        }
        return scene;
    };
}
}  // namespace

void registerScreens(gui::Navigator& navigator) {
    using gui::ScreenArgs;
    using gui::ScreenId;
    auto add = [&navigator](ScreenId id, gui::Navigator::Factory make) {
        navigator.add(id, withMusic(id, std::move(make)));
    };
    add(ScreenId::Entry, [](const ScreenArgs&) { return gui::EntryScene::createScene(); });
    add(ScreenId::MainMenu, [](const ScreenArgs&) { return MainMenuScene::createScene(); });
    add(ScreenId::Difficulty,
        [](const ScreenArgs&) { return gui::ChapterSelectScene::createScene(); });
    add(ScreenId::Board, [](const ScreenArgs&) { return makeBoard(); });
    add(ScreenId::Tutorial, [](const ScreenArgs& a) {
        return gui::NewUserExperience::createScene(a.fromTutorialButton);
    });
    add(ScreenId::LevelPacks,
        [](const ScreenArgs&) { return gui::TouchSceneLayer::createScene(); });
    // The pack number and mode text are read from the arguments at each visit, so one entry serves
    // all packs.
    add(ScreenId::LevelList, [](const ScreenArgs& a) {
        return gui::LevelPackScene::createScene(a.packNumber, a.modeText);
    });
    add(ScreenId::Stats, [](const ScreenArgs&) { return gui::StatsScene::createScene(); });
    add(ScreenId::Options, [](const ScreenArgs&) { return gui::OptionsScene::createScene(); });
    add(ScreenId::Language,
        [](const ScreenArgs&) { return gui::LanguageSelection::createScene(); });
}

}  // namespace app
