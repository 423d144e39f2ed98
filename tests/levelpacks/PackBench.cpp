// Not a test: times the level-pack screens and the statistics screen headless (median of
// runs, milliseconds): opening each to its first drawn frame, and one further batch of 50
// level cards. Run it from a release build: levelpacks_bench [runs].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../support/HeadlessGame.h"
#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "engine/base/SettingsStore.h"
#include "engine/files/FileUtils.h"
#include "gui/levelpacks/LevelPackScene.h"
#include "gui/levelpacks/TouchSceneLayer.h"
#include "gui/stats/StatsScene.h"

namespace {
using Clock = std::chrono::steady_clock;

// The vector comes by value, so sorting leaves the caller's samples in measured order. It must not
// be empty, which main ensures by running at least once. An even count gives the upper of the two
// middle values, not their mean: 4 samples return sorted index 2.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    // atoi yields 0 for text that is no number, so "abc", "0" and "-5" are all raised to 1 run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    engine::FileUtils files{testsupport::gameResourceFolders()};
    engine::MemorySettingsStore store;
    auto director = testsupport::startHeadlessGame(files, store);
    if (!director) {
        return 1;
    }
    core::GameStateManager state(store, files);
    state.setProModeLevelsUpdated(true);
    state.setProModeCompletedLevels(3, "_0__2__5__9_");

    // Replaces the scene and runs frames until the new one has been drawn once.
    auto timeOpen = [&](const std::function<std::unique_ptr<engine::Scene>()>& make) {
        // The clock starts before make(), so building the scene counts along with the switch, one
        // step and the draw.
        const auto t0 = Clock::now();
        auto scene = make();
        if (director->getRunningScene()) {
            director->replaceScene(std::move(scene));
        } else {
            director->runWithScene(std::move(scene));
        }
        // A replaced scene stays pending until the director advances, so the step has to come
        // before the draw.
        director->advance(1.0 / 60);
        director->drawFrame();
        return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    };

    std::vector<double> all, single, list, batch, stats;
    for (int i = 0; i < runs; ++i) {
        // Settings are written outside timeOpen, which keeps their cost out of the samples.
        state.setLevelPackModeAll(true);
        all.push_back(timeOpen([] { return gui::TouchSceneLayer::createScene(); }));
        state.setLevelPackModeAll(false);
        single.push_back(timeOpen([] { return gui::TouchSceneLayer::createScene(); }));
        state.setGameMode(core::GAME_MODE::HARD);
        list.push_back(timeOpen([] { return gui::LevelPackScene::createScene(1, "3"); }));
        auto* l =
            director->getContentScene()->getChildByName<gui::LevelPackScene>("LevelPackScene");
        // Timed on the list that is already open, so only the extra cards, one step and a draw are
        // counted.
        const auto t0 = Clock::now();
        l->createLevels();
        director->advance(1.0 / 60);
        director->drawFrame();
        batch.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // Goes last in the round because it replaces the list scene that l points into.
        stats.push_back(timeOpen([] { return gui::StatsScene::createScene(); }));
    }
    std::printf("overview, all packs, open to first frame: %.2f ms\n", median(all));
    std::printf("overview, one pack, open to first frame:  %.2f ms\n", median(single));
    std::printf("level list (50 cards), open to first frame: %.2f ms\n", median(list));
    std::printf("next batch of 50 cards, made and drawn:   %.2f ms\n", median(batch));
    std::printf("statistics, open to first frame:          %.2f ms\n", median(stats));
    testsupport::stopHeadlessGame(director);
    return 0;
}
