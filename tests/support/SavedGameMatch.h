// Compares two reads of the stored game in progress, naming the first part that differs, so a
// test can show that an answer left the save exactly as it was.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/session/SavedGame.h"

namespace testsupport {

inline ::testing::AssertionResult sameSavedGame(const core::SavedGame& a,
                                                const core::SavedGame& b) {
    auto differs = [](const char* what) {
        return ::testing::AssertionFailure() << what << " differs";
    };
    if (a.hasBoard != b.hasBoard || a.board != b.board) {
        return differs("the board");
    }
    if (a.canResume != b.canResume) {
        return differs("the resume flag");
    }
    if (a.solution != b.solution) {
        return differs("the solution");
    }
    for (std::size_t i = 0; i < a.notes.size(); ++i) {
        if (a.notes[i] != b.notes[i]) {
            return differs(("the notes of cell " + std::to_string(i)).c_str());
        }
    }
    if (a.score != b.score || a.multiplier != b.multiplier) {
        return differs("the score");
    }
    if (a.wrongAttempts != b.wrongAttempts) {
        return differs("the mistakes");
    }
    if (a.elapsedSeconds != b.elapsedSeconds) {
        return differs("the time");
    }
    if (a.noteLog != b.noteLog) {
        return differs("the note log");
    }
    if (a.undo != b.undo || a.redo != b.redo || a.correctAttempts != b.correctAttempts) {
        return differs("the pro-mode history");
    }
    if (a.givens != b.givens) {
        return differs("the givens");
    }
    if (a.pro != b.pro || a.mode != b.mode) {
        return differs("the mode");
    }
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
