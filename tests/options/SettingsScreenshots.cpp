// Draws the options screen, the settings dialog, the theme dialog and the language screen
// headless and writes their pictures: settings_screenshots <output folder> [language].
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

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
    auto scene = engine::Scene::create();
    if (auto bg = engine::Sprite::create("previews/board-Tiles.png")) {
        const engine::Size s = bg->getContentSize();
        if (s.width > 0 && s.height > 0) {
            bg->setScale(480 / s.width, 800 / s.height);
        }
        bg->setPosition(240, 400);
        scene->addChild(std::move(bg));
    }
    return scene;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [language 0-6]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const std::filesystem::path root = SUDOKU_SOURCE_ROOT;
    engine::FileUtils files{{root / "res", root / "data", root / "art"}};
    engine::MemorySettingsStore store;
    engine::DirectorOptions options;
    options.headless = true;
    engine::Director director(options);
    if (!director.isValid()) {
        return 1;
    }
    director.setFileSource(&files);
    director.setSettingsStore(&store);
    platform::LocManager::bindState(&store, &files);
    SoundUtils::bindState(&store, &files);

    // A player who has made some choices.
    core::GameStateManager state(store, files);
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
        std::function<void()> show;
    };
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
             engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                 "Sudoku_mainMenu.plist");
             director.replaceScene(gui::LanguageSelection::createScene());
         }},
    };
    for (const Shot& shot : shots) {
        if (director.getRunningScene() == nullptr) {
            director.runWithScene(engine::Scene::create());
        }
        shot.show();
        director.advance(2.0);
        if (std::string(shot.file) == "options-dialog.png") {
            // With the floating-keys explanation open.
            engine::Scene* s = director.getContentScene();
            if (auto* d = dynamic_cast<gui::OptionsSettingDailogue*>(
                    s ? s->findDescendantByName("OptionsSettingDailogue") : nullptr)) {
                d->CBBtnFloatingKeyInfo(nullptr);
                director.advance(1.0);
            }
        }
        if (std::string(shot.file) == "language.png") {
            // Show a choice made on the screen.
            if (auto* s = dynamic_cast<gui::LanguageSelection*>(director.getContentScene())) {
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
    platform::LocManager::bindState(nullptr, nullptr);
    SoundUtils::bindState(nullptr, nullptr);
    return failures == 0 ? 0 : 1;
}
