// The game in progress as stored, read whole before any of it is used: a save that does not
// hold together as a game is reported and a fresh game starts instead, so a damaged value
// can never reach the board half-applied.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/GameManager.h"
#include "core/GameMode.h"

namespace core {

class GameStateManager;

struct SavedGame {
    bool hasBoard = false;                // a board is stored at all
    bool canResume = false;               // the stored resume flag
    std::string board;                    // 81 digits, '0' empty
    std::string solution;                 // 81 digits
    std::array<std::string, 81> notes{};  // per cell, as stored ("" when none)
    int score = 0;
    int multiplier = 0;
    int wrongAttempts = 0;
    int elapsedSeconds = 0;
    std::string noteLog;
    History undo;
    History redo;
    std::vector<Cell> givens;
    std::vector<int> correctAttempts;
    bool pro = false;
    GAME_MODE mode = GAME_MODE::FLASH;
};

// Every stored key of the saved game, in one value. Reading changes nothing in the store.
SavedGame readSavedGame(const GameStateManager& state, GAME_MODE mode);

// Whether the game holds anything the player did: a digit beyond the givens, a note, a
// mistake, a score or a pro-mode step. Throwing away a game that holds none loses nothing,
// so no confirmation is needed. A save older than the givens list cannot tell its givens from
// the player's digits; its score, mistakes, notes and histories still tell.
bool holdsPlayerMoves(const SavedGame& game);
// The same for the stored game in progress; false when nothing can be resumed.
bool resumableGameHoldsMoves(const GameStateManager& state);

// What makes the save unusable, in words for the log; nullopt when it is a whole game.
// A save without a board is not damaged: there is simply nothing to resume.
std::optional<std::string> validateSavedGame(const SavedGame& game);

// The note log's records ("index#digit_"), or nullopt when one does not parse or names a
// cell off the board or a digit outside 1-9.
std::optional<std::vector<std::pair<int, int>>> parseNoteLog(const std::string& log);

}  // namespace core
