// The game's entry point: options, resource folders, the settings store, then the app.
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

#include "app/AppDelegate.h"
#include "engine/Application.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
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

    std::filesystem::path root = engine::resourceRoot();
    if (root.empty()) {
        std::cerr << "sudoku: cannot find the game's resources (a folder holding \"res\"); "
                     "set SUDOKU_SOURCE_ROOT to it\n";
        return 1;
    }
    engine::FileUtils files;
    files.addGameSearchPaths(root);

    // The store outlives the app: scenes may still write while the director shuts down.
    std::unique_ptr<engine::SettingsStore> store;
    std::filesystem::path dataDir = engine::resolveDataDirectory(options->dataDir);
    if (dataDir.empty()) {
        std::cerr << "sudoku: no folder to keep the game in; progress will not be saved\n";
        store = std::make_unique<engine::MemorySettingsStore>();
    } else {
        std::error_code ec;
        std::filesystem::create_directories(dataDir, ec);
        store = std::make_unique<engine::SqliteSettingsStore>(dataDir);
    }

    int status = 0;
    {
        AppDelegate app(*options, *store, files);
        status = app.run();
    }
    return status;
}
