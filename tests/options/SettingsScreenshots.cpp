// Draws the options screen, the settings dialog, the theme dialog and the language screen
// headless and writes their pictures: settings_screenshots <output folder> [language].
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "../support/HeadlessGame.h"
#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/language/LanguageSelection.h"
#include "gui/options/OptionsScene.h"
#include "gui/options/OptionsSettingDailogue.h"
#include "gui/themes/ThemeSelectDialog.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace {

// The art pipeline's board preview stands in for the board under the dialogs.
std::unique_ptr<engine::Scene> boardBackdrop() {
    return testsupport::pictureBackdrop("previews/board-Tiles.png");
}

}  // namespace

// Sets up one player state, then for each picture shows a scene, lets it settle, opens or picks
// something where the picture needs it, and saves a PNG into the output folder. It returns 2 for
// wrong arguments, 1 when the game cannot start or a picture cannot be saved, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [language 0-6]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    // The art folders are needed besides the game's own, because the backdrop picture comes from
    // the art pipeline.
    engine::FileUtils files{testsupport::gameAndArtFolders()};
    engine::MemorySettingsStore store;
    auto game = testsupport::startHeadlessGame(files, store);
    if (!game) {
        return 1;
    }
    engine::Director& director = *game;

    // A player who has made some choices.
    core::GameStateManager state(store, files);
    // All choices, and the language below, are stored before a scene is built, so the screens are
    // created with them.
    state.setMelodyVolume(false);
    state.setEffectsVolume(true);
    state.setAutoRemoveNotes(true);
    state.setUseAutoSelect(true);
    state.setHighlightNotes(true);
    state.setAutoFillNotesBtn(true);
    state.setFloatingKeysBtn(true);
    state.setSelectedTheme(core::THEME_TYPE::WOOD);
    if (argc == 3) {
        state.setLanguage(std::atoi(argv[2]));
    }

    struct Shot {
        const char* file;
        // A function and not a ready scene, so a screen is built only when its turn comes.
        std::function<void()> show;
    };
    // A picture that fails is reported and counted, and the remaining ones are still written.
    int failures = 0;
    const Shot shots[] = {
        {"options.png", [&] { director.replaceScene(gui::OptionsScene::createScene()); }},
        {"options-dialog.png",
         [&] {
             auto scene = boardBackdrop();
             scene->addChild(gui::OptionsSettingDailogue::createScene(), 10);
             director.replaceScene(std::move(scene));
         }},
        {"themes.png",
         [&] {
             auto scene = boardBackdrop();
             scene->addChild(gui::ThemeSelectDialog::createScene(), 10);
             director.replaceScene(std::move(scene));
         }},
        {"language.png",
         [&] {
             // The sprite sheet is loaded before the language screen is created, so its frames are
             // already in the cache.
             engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                 "Sudoku_mainMenu.plist");
             director.replaceScene(gui::LanguageSelection::createScene());
         }},
    };
    for (const Shot& shot : shots) {
        // The shots use replaceScene, which needs a scene to replace, so an empty one is run when
        // there is none.
        if (director.getRunningScene() == nullptr) {
            director.runWithScene(engine::Scene::create());
        }
        shot.show();
        // Two seconds of simulated time let entering animations finish before the picture is
        // taken.
        director.advance(2.0);
        if (std::string(shot.file) == "options-dialog.png") {
            // With the floating-keys explanation open.
            engine::Scene* s = director.getContentScene();
            if (auto* d = dynamic_cast<gui::OptionsSettingDailogue*>(
                    s ? s->findDescendantByName("OptionsSettingDailogue") : nullptr)) {
                // The handler is called directly, with no sender, instead of through a touch. One
                // second is enough for the bubble to grow to full size and too short for it to
                // hide again.
                d->CBBtnFloatingKeyInfo(nullptr);
                director.advance(1.0);
            }
        }
        if (std::string(shot.file) == "language.png") {
            // Show a choice made on the screen.
            if (auto* s = dynamic_cast<gui::LanguageSelection*>(director.getContentScene())) {
                // This is the last shot, so a language chosen here cannot change the texts of the
                // other pictures.
                s->CBBtnFrench(nullptr);
                director.advance(0.1);
            }
        }
        std::string error;
        if (!director.saveScreenshot((out / shot.file).string(), &error)) {
            std::fprintf(stderr, "%s: %s\n", shot.file, error.c_str());
            ++failures;
        }
    }
    testsupport::stopHeadlessGame(game);
    // The state and files are locals of main, so the localization and sound managers are detached
    // from them before they are destroyed.
    platform::LocManager::bindState(nullptr, nullptr);
    SoundUtils::bindState(nullptr, nullptr);
    return failures == 0 ? 0 : 1;
}
