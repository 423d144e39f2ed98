// Test helper: a GameStateManager over an in-memory store and in-memory puzzle files, with
// a recording host for leaderboard and achievement calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "platform/bridge/BridgeGameServices.h"
#include "platform/bridge/FakeHost.h"

namespace core::test {

// A solved grid per `variant` (digits relabelled), and a puzzle line for `line` that is
// that grid with two cells emptied; distinct for every line below 6561.
inline std::string solutionLine(int variant) {
    std::string s(81, '0');
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            const int base = (r * 3 + r / 3 + c) % 9;
            s[static_cast<std::size_t>(r * 9 + c)] = static_cast<char>('1' + (base + variant) % 9);
        }
    }
    return s;
}
inline std::string puzzleLine(int line) {
    std::string s = solutionLine(line % 9);
    s[static_cast<std::size_t>(line % 81)] = '0';
    s[static_cast<std::size_t>((40 + line / 81) % 81)] = '0';
    return s;
}

inline std::string joinLines(const std::vector<std::string>& lines, bool finalNewline = true) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i];
        if (i + 1 < lines.size() || finalNewline) {
            text += '\n';
        }
    }
    return text;
}

// Digits of a cell list, as a board string.
inline std::string digitsOf(const std::vector<Cell>& cells) {
    std::string s;
    for (const Cell& c : cells) {
        s += static_cast<char>('0' + c.getNumber());
    }
    return s;
}

class StateFixture : public ::testing::Test {
  protected:
    StateFixture() {
        platform::resetHostGlobals();
        core::setGameServices(&services);
        installLevels(GAME_MODE::FLASH, 5);
        installLevels(GAME_MODE::EASY, 5);
        installLevels(GAME_MODE::MEDIUM, 5);
        installLevels(GAME_MODE::HARD, 5);
        installLevels(GAME_MODE::EXPERT, 5);
    }
    ~StateFixture() override {
        core::setGameServices(nullptr);
        platform::resetHostGlobals();
    }

    // Level and solution files of `count` matching lines for a difficulty.
    void installLevels(GAME_MODE mode, int count) {
        std::vector<std::string> puzzles, solutions;
        for (int i = 0; i < count; ++i) {
            puzzles.push_back(puzzleLine(i));
            solutions.push_back(solutionLine(i % 9));
        }
        files.add(std::string(GameStateManager::getLevelFileName(mode)), joinLines(puzzles));
        files.add(std::string(GameStateManager::getSolutionFileName(mode)), joinLines(solutions));
    }

    std::vector<int> scoresSubmittedTo(const char* leaderboard) const {
        std::vector<int> scores;
        for (const platform::HostCall& call : host.callsTo("updateLeaderboardScore")) {
            if (std::get<std::string>(call.args.at(0)) == leaderboard) {
                scores.push_back(std::get<int>(call.args.at(1)));
            }
        }
        return scores;
    }
    std::vector<std::string> achievementsUnlocked() const {
        std::vector<std::string> ids;
        for (const platform::HostCall& call : host.callsTo("unlockAchievement")) {
            ids.push_back(std::get<std::string>(call.args.at(0)));
        }
        return ids;
    }
    // Draws the given star counts in order (then 1s).
    void drawStars(std::vector<int> draws) {
        auto shared = std::make_shared<std::vector<int>>(std::move(draws));
        auto next = std::make_shared<std::size_t>(0);
        gsm.setStarDraw(
            [shared, next] { return *next < shared->size() ? (*shared)[(*next)++] : 1; });
    }

    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    platform::FakeHost host;
    platform::BridgeGameServices services;  // core reports to the fake host through it
    GameStateManager gsm{store, files};
};

}  // namespace core::test
