// The game's entry point: options, resource folders, the settings store, then the app.
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "app/AppDelegate.h"
#include "engine/Application.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/SqliteSettingsStore.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<engine::AppOptions> options = engine::parseAppOptions(argc, argv, &error);
    if (!options) {
        std::cerr << "sudoku: " << error << "\n" << engine::appUsage();
        return 2;
    }
    if (options->help) {
        std::cout << engine::appUsage();
        return 0;
    }

    // The window's class is the desktop entry's name, so a dock or task list shows the game's
    // icon and name for it (X11 and Wayland); a class the player set stays.
    const std::string windowClass(engine::gameId());
    ::setenv("SDL_VIDEO_X11_WMCLASS", windowClass.c_str(), 0);
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", windowClass.c_str(), 0);

    std::filesystem::path root = engine::resourceRoot();
    if (root.empty()) {
        std::filesystem::path bin = engine::FileUtils::currentExecutablePath().parent_path();
        std::cerr << "sudoku: cannot find the game's resources (a folder holding \"res\", "
                     "looked for in "
                  << (bin / engine::FileUtils::installedDataFromBin()).lexically_normal().string()
                  << " and beside the program); set SUDOKU_SOURCE_ROOT to it\n";
        return 1;
    }
    engine::FileUtils files;
    files.addGameSearchPaths(root);

    // The store outlives the app: scenes may still write while the director shuts down.
    // With no folder at all it runs in memory, says so, and never claims a write was saved.
    std::filesystem::path dataDir = engine::resolveDataDirectory(options->dataDir);
    if (options->dataDir.empty() && !dataDir.empty()) {
        // Earlier versions kept the store in "sudoku" beside today's folder.
        engine::DataDirectoryChoice choice = engine::migrateDataDirectory(
            dataDir.parent_path() / std::string(engine::kLegacyDataFolderName), dataDir);
        if (!choice.message.empty()) {
            std::cerr << "sudoku: " << choice.message << "\n";
        }
        dataDir = choice.folder;
    }
    auto store = std::make_unique<engine::SqliteSettingsStore>(dataDir);

    int status = 0;
    {
        AppDelegate app(*options, *store, files);
        status = app.run();
    }
    return status;
}
