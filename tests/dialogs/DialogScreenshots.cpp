// Draws the result layer and each dialog headless over a backdrop and writes the pictures
// for the docs: dialogs_screenshots <output folder> (e.g. docs/screenshots).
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
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/dialogs/DiscardGameDialog.h"
#include "gui/dialogs/GameDialog.h"
#include "gui/dialogs/GameExitDialog.h"
#include "gui/dialogs/GameInfoLayer.h"
#include "gui/dialogs/QuitGameDialog.h"
#include "gui/dialogs/SignInDialog.h"
#include "gui/dialogs/TostMessageDialog.h"
#include "gui/gameover/GameOverLayer.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace {

// The board preview of the art pipeline stands in for the board; the menus' gradient for
// the menus.
std::unique_ptr<engine::Scene> backdrop(bool board) {
    return testsupport::pictureBackdrop(board ? "previews/board-Tiles.png" : "BG-gradient.jpg");
}

}  // namespace

int main(int argc, char** argv) {
    // The exit code is 2 for a wrong call, 1 when the game can't start or a picture can't be
    // saved, and 0 when all pictures were written.
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> [language 0-6]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    engine::FileUtils files{testsupport::gameAndArtFolders()};
    engine::MemorySettingsStore store;
    auto game = testsupport::startHeadlessGame(files, store);
    if (!game) {
        return 1;
    }
    engine::Director& director = *game;

    // A finished easy game, with a rank window around the player.
    core::GameStateManager state(store, files);
    // The new score of 2184 beats the stored best of 1860, and the score, the mistakes and the
    // time are set before saveStatsOnGameComplete() so that it sees the finished game.
    state.setGameMode(core::GAME_MODE::EASY);
    state.setBestScore(core::GAME_MODE::EASY, 1860);
    state.updateCurrentBestRun(core::GAME_MODE::EASY, 2);
    state.updateBestRun(core::GAME_MODE::EASY, 5);
    state.setUseLevelBestScore(true);
    state.setScore(2184);
    state.setWrongAttempts(1);
    state.setElapsedTime(412);
    state.saveStatsOnGameComplete();
    // Each entry reads rank, name and score with "_" between them and "#" at its end. The player
    // stands in the middle, at rank 13, under the same name that setPlayerName stores next.
    state.setUpdatedPlayerData(
        "11_Marguerite_9120_#12_Tomás_8840_#13_You_8390_#14_Aiko_8015_#15_Jonas_7760_#");
    state.setPlayerName("You");
    // atoi turns a text that isn't a number into 0, so a mistyped language still produces
    // pictures.
    if (argc == 3) {
        state.setLanguage(std::atoi(argv[2]));
    }

    struct Shot {
        const char* file;
        bool board;
        // A factory rather than a finished node: each dialog is built inside the loop, once the
        // state above is stored and its backdrop is running.
        std::function<std::unique_ptr<engine::Node>()> make;
    } shots[] = {
        {"result.png", true, [] { return gui::GameOverLayer::createScene(); }},
        {"dialog-exit.png", true, [] { return gui::GameExitDialog::createScene(); }},
        {"dialog-resume.png", false, [] { return gui::GameDialog::createScene(); }},
        {"dialog-toast.png", true, [] { return gui::TostMessageDialog::createScene(); }},
        {"dialog-signin.png", false, [] { return gui::SignInDialog::createScene(true); }},
        {"dialog-pause.png", true, [] { return gui::GameInfoLayer::createInfoLayer("EASY"); }},
        {"dialog-quit.png", false, [] { return gui::QuitGameDialog::createScene(); }},
        {"dialog-reset.png", true,
         [] { return gui::DiscardGameDialog::createScene(gui::DiscardGameDialog::Reason::Reset); }},
        {"dialog-mode-switch.png", false,
         [] {
             return gui::DiscardGameDialog::createScene(gui::DiscardGameDialog::Reason::ModeSwitch);
         }},
    };
    int failures = 0;
    for (const Shot& shot : shots) {
        auto scene = backdrop(shot.board);
        // Ownership moves to the director with replaceScene, so the plain pointer is kept to add
        // the dialog afterwards. It holds until the next shot replaces the scene.
        engine::Scene* raw = scene.get();
        director.replaceScene(std::move(scene));
        director.advance(1.0 / 60);
        raw->addChild(shot.make(), 10);
        // Two seconds carry the dialog past its opening animation, so the picture shows it at
        // rest.
        director.advance(2.0);
        std::string error;
        // A failed picture is reported and counted, and the loop goes on, so one bad shot doesn't
        // cost the others.
        if (!director.saveScreenshot((out / shot.file).string(), &error)) {
            std::fprintf(stderr, "%s: %s\n", shot.file, error.c_str());
            ++failures;
        }
    }
    testsupport::stopHeadlessGame(game);
    // The store and the file access are locals of main, so both global helpers are unbound before
    // these go out of scope.
    platform::LocManager::bindState(nullptr, nullptr);
    SoundUtils::bindState(nullptr, nullptr);
    return failures == 0 ? 0 : 1;
}
