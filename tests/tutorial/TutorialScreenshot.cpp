// Draws the docs' picture of the tutorial: the second scene once its digit has been placed.
// Usage: tutorial_screenshot <output.png> [language code 1-6] [taps]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/Keys.h"
#include "engine/Director.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/tutorial/NewUserExperience.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

// Plays the tutorial in a headless director, taps it forward and saves the picture it has reached.
// It returns 2 for a wrong number of arguments, 1 when the director is not valid or the picture
// cannot be saved, and 0 otherwise. The director and both bound services are given pointers to
// `files` and `store`, which live in main.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s <output.png> [language code 1-6] [taps]\n", argv[0]);
        return 2;
    }
    engine::FileUtils files{{std::filesystem::path(SUDOKU_SOURCE_ROOT) / "res",
                             std::filesystem::path(SUDOKU_SOURCE_ROOT) / "data"}};
    engine::MemorySettingsStore store;
    engine::DirectorOptions o;
    o.headless = true;
    auto director = std::make_unique<engine::Director>(o);
    if (!director->isValid()) {
        return 1;
    }
    director->setFileSource(&files);
    director->setSettingsStore(&store);
    if (argc > 2) {
        store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, std::atoi(argv[2]));
    }
    // The first tap opens the first scene, so two taps reach the second.
    const int taps = argc > 3 ? std::atoi(argv[3]) : 2;
    platform::LocManager::bindState(&store, &files);
    SoundUtils::bindState(&store, &files);
    director->runWithScene(gui::NewUserExperience::createScene(true));
    director->advance(0.1);
    for (int k = 0; k < taps; ++k) {
        director->handleTouchBegan(1, {240, 420});
        director->handleTouchEnded(1, {240, 420});
        // Longer than the caption's slide, during which a tap would be ignored.
        director->advance(0.7);
    }
    director->advance(1.9);
    std::string error;
    bool ok = director->saveScreenshot(argv[1], &error);
    if (!ok) {
        std::fprintf(stderr, "screenshot: %s\n", error.c_str());
    }
    // The scene goes while the services are still bound.
    director.reset();
    platform::LocManager::bindState(nullptr, nullptr);
    SoundUtils::bindState(nullptr, nullptr);
    return ok ? 0 : 1;
}
