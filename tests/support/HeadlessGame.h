// Test support: the game's screens on a headless director, over the game's own resources.
#pragma once

#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app/Screens.h"
#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/FontAliases.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace testsupport {

// The game's two resource folders in the source tree.
inline std::vector<std::filesystem::path> gameResourceFolders() {
    const std::filesystem::path root(SUDOKU_SOURCE_ROOT);
    return {root / "res", root / "data"};
}

// The game's resource folders and the art pipeline's output, for the pictures the docs show
// (the board preview stands in for a board under a dialog).
inline std::vector<std::filesystem::path> gameAndArtFolders() {
    std::vector<std::filesystem::path> folders = gameResourceFolders();
    folders.push_back(std::filesystem::path(SUDOKU_SOURCE_ROOT) / "art");
    return folders;
}

// A scene showing only `picture` stretched over the 480x800 design surface.
inline std::unique_ptr<engine::Scene> pictureBackdrop(const char* picture) {
    auto scene = engine::Scene::create();
    if (auto bg = engine::Sprite::create(picture)) {
        const engine::Size s = bg->getContentSize();
        if (s.width > 0 && s.height > 0) {
            bg->setScale(480 / s.width, 800 / s.height);
        }
        bg->setPosition(240, 400);
        scene->addChild(std::move(bg));
    }
    return scene;
}

// A headless director reading `files` and keeping `store`, its text set in the game's own
// fonts, with every screen of the game in its navigator; its sound and language managers
// read the same store and files, and the host's globals and methods start empty. Null (with a
// message) when the director cannot start. Both arguments must outlive the director: stop it with
// stopHeadlessGame.
inline std::unique_ptr<engine::Director> startHeadlessGame(engine::FileUtils& files,
                                                           engine::SettingsStore& store) {
    engine::DirectorOptions options;
    options.headless = true;
    auto director = std::make_unique<engine::Director>(options);
    if (!director->isValid()) {
        std::cerr << "startHeadlessGame: the headless director did not start\n";
        return nullptr;
    }
    director->setFileSource(&files);
    director->setSettingsStore(&store);
    auto aliases = std::make_shared<platform::FontAliases>(platform::FontAliases::load(files));
    engine::FileUtils* fonts = &files;
    director->getFontCache()->setResolver(
        [aliases, fonts](std::string_view name) { return aliases->resolve(name, *fonts); });
    app::registerScreens(gui::Navigator::current());
    SoundUtils::bindState(&store, &files);
    platform::LocManager::bindState(&store, &files);
    platform::resetHostGlobals();
    platform::hostRegistry().clear();
    return director;
}

// Undoes startHeadlessGame: the director goes, and its managers with it (after its screens,
// which still use them on the way out); then the host is emptied.
inline void stopHeadlessGame(std::unique_ptr<engine::Director>& director) {
    director.reset();
    platform::hostRegistry().clear();
    platform::resetHostGlobals();
}

}  // namespace testsupport
