/*
 * Runs one board's game from loading to its end, standing between the rules engine (m_game) and
 * the saved state (m_state). open() picks the saved game or a fresh puzzle and fills the rules.
 * Stored pro histories are only parked there until restoreHistories() hands them over. Moves bring
 * the game time up to date, let the rules act, then store what the step changed, with pro
 * histories compared against copies of what was last written. Winning sets m_won, which stops both
 * the clock and the history writes, so the ended game is not written again by them.
 */
#include "core/session/BoardSession.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <optional>

#include "core/Config.h"
#include "core/Keys.h"
#include "core/Saturate.h"
#include "core/session/BoardStoreWriter.h"
#include "core/session/HintRules.h"
#include "core/session/SavedGame.h"

namespace core {

// The store and the dispatcher are held by reference and must outlive the session. The writer gets
// *this while the members declared after it, such as m_mode and m_elapsed, are still
// uninitialised, so its constructor must not read them. Being declared after m_state and m_game,
// it is also destroyed before them.
BoardSession::BoardSession(engine::SettingsStore& store, const engine::FileSource& files,
                           engine::EventDispatcher& events)
    : m_store(store),
      m_events(events),
      m_state(store, files),
      m_game(events),
      m_writer(std::make_unique<BoardStoreWriter>(*this, events)) {}

// Defined here because the header only forward-declares BoardStoreWriter, and unique_ptr needs the
// complete type to delete it.
BoardSession::~BoardSession() = default;

// ---------------------------------------------------------------------------------------
// Opening

std::vector<Cell> BoardSession::open(GAME_MODE mode, bool flatUi, bool pro) {
    engine::StoreTransaction tx(m_store);
    m_mode = mode;
    m_game.setFlatUi(flatUi);
    m_game.setProMode(pro);
    // The hide-timer switch is the player's: every board opens with the timer as they left it.

    SavedGame saved = readSavedGame(m_state, mode);
    std::optional<std::string> damage = validateSavedGame(saved);
    // Having no saved board and having a damaged one both lead to a fresh puzzle; only damage
    // leaves a load message.
    const bool fromSave = saved.hasBoard && !damage;
    if (damage) {
        m_loadMessage = *damage;
        std::cerr << "BoardSession: the saved game cannot be resumed (" << *damage
                  << "); a new game starts\n";
    }
    std::vector<Cell> level;
    std::vector<Cell> solution;
    if (fromSave) {
        m_resumedBoard = saved.board;
        level = GameStateManager::parseLevel(saved.board);
        for (Cell& cell : level) {
            // getIndex() is used as an array index below, so a cell without a valid position must
            // be skipped.
            if (cell.isValidPosition()) {
                cell.setNotes(GameStateManager::makeVector(
                    saved.notes[static_cast<std::size_t>(cell.getIndex())]));
            }
        }
        solution = GameStateManager::parseLevel(saved.solution);
    } else {
        level = m_state.getNewGameLevel(mode);
        solution = m_state.getGameSolution(mode);
        writeFreshGameStart(saved);
    }
    m_game.initWithPuzzle(level, solution);

    // The given cells: kept from the save, or taken from a puzzle that has not been played.
    const bool fresh = !fromSave || !saved.canResume;
    std::vector<Cell> given = fromSave ? saved.givens : std::vector<Cell>{};
    if (fresh) {
        for (Cell& cell : level) {
            if (cell.getNumber() > 0) {
                cell.setLevelFilledCell(true);
                given.push_back(cell);
            }
        }
        m_state.setNumberofLevelFilledCells(given);
    }
    // A resumable save without a givens list leaves this false, and the rules are then told
    // neither givens nor correct attempts.
    m_haveGivens = !given.empty();
    if (!given.empty()) {
        std::vector<int> indexes;
        indexes.reserve(given.size());
        for (const Cell& c : given) {
            indexes.push_back(c.getIndex());
        }
        m_game.setPuzzleLevelFilledCells(indexes);
        m_game.setCorrectAttemptIndexs(fromSave ? saved.correctAttempts : std::vector<int>{});
    }
    if (fromSave) {
        m_game.setIncorrectAttempts(saved.wrongAttempts);
        m_game.setMultiplier(saved.multiplier, mode);
        m_game.setScore(saved.score);
        m_elapsed = saved.elapsedSeconds;
        // Parked until restoreHistories(); the rules know nothing of these records before that
        // call.
        m_undo = std::move(saved.undo);
        m_redo = std::move(saved.redo);
    } else {
        m_game.setIncorrectAttempts(0);
        m_game.setMultiplier(GameStateManager::getDefaultMultiplier(mode), mode);
        m_game.setScore(0);
        m_elapsed = 0;
    }
    // The hint count and countdown are read for saved and fresh games alike: they carry over from
    // one game to the next.
    m_game.setHintCount(m_state.getHints());
    m_hintCountdown = m_state.getHintElapsedTime();
    return level;
}

// A fresh game starts from nothing: whatever an earlier or damaged game left under the
// saved-game keys is replaced now, so a resume of this game never picks it up.
void BoardSession::writeFreshGameStart(const SavedGame& old) {
    int value = 0;
    // getValidValue() serves only as a test here and below; the number it fills in is ignored.
    // Keys that hold nothing valid cost no store write.
    if (m_state.getValidValue(Keys::KEY_SCORE, &value)) {
        m_state.removeSavedScore();
    }
    if (m_state.getValidValue(Keys::KEY_MULTIPLIER, &value)) {
        m_state.removeSavedMultiplier();
    }
    if (m_state.getValidValue(Keys::KEY_WRONG_ATTEMPTS, &value)) {
        m_state.removeSavedWrongAttempts();
    }
    if (m_state.getValidValue(Keys::KEY_ELAPSED_TIME, &value)) {
        m_state.removeSavedElapsedTime();
    }
    m_state.removeSavedNotes();
    if (!old.noteLog.empty()) {
        m_state.setAutoFillNotes("");
    }
    // The givens list is not part of this test because open() rewrites it for every fresh puzzle
    // straight afterwards.
    if (!old.undo.empty() || !old.redo.empty() || !old.correctAttempts.empty()) {
        clearProRecords();
    }
}

// Empties the stored records together with the m_stored copies. If the copies kept their old
// content, saveProHistory() could find a new history equal to them and skip a write the store
// needs. The histories inside the rules are not touched.
void BoardSession::clearProRecords() {
    m_state.setNumberofLevelFilledCells({});
    m_state.setWrongAttemptCellsData({});
    m_state.setRedoCellsData({});
    m_state.setCorrectAttemptIndexs({});
    m_storedUndo.clear();
    m_storedRedo.clear();
    m_storedCorrect.clear();
}

void BoardSession::markResumable() {
    engine::StoreTransaction tx(m_store);
    m_state.setCanResumeGame(true);
    // The star data of the level packs is made once, from the counters of the day.
    if (!m_state.isUserFileDataUpdated()) {
        // The flag is set ahead of the work it stands for; the transaction keeps the two together.
        m_state.setUserFileDataUpdated(true);
        m_state.initUserData();
        m_state.setCurrentLevelEndIndex();
    }
    if (!m_state.getIsTotalFileUpdated()) {
        m_state.setRankInUserData();
    }
}

void BoardSession::restoreHistories() {
    engine::StoreTransaction tx(m_store);
    if (!isPro()) {
        return;
    }
    m_game.setWrongAttemptCells(std::move(m_undo));
    m_game.setRedoAttemptCells(std::move(m_redo));
    // A moved-from container has unspecified content, so it is cleared explicitly.
    m_undo.clear();
    m_redo.clear();
    // The copies are read back from the rules rather than taken from the save, so the next
    // saveProHistory() compares like with like and writes only real changes.
    m_storedUndo = m_game.getWrongAttemptsCells();
    m_storedRedo = m_game.getRedoAttemptsCells();
    m_storedCorrect = m_game.getcorrectAttemptIndexs();
}

// Notes are never removed for the player in pro mode, where every step can be undone; the
// stored switch stays the player's choice for training games (the options say so).
bool BoardSession::autoRemoveNotes() const {
    return !isPro() && m_state.getAutoRemoveNotes();
}

void BoardSession::restoreNoteLog() {
    engine::StoreTransaction tx(m_store);
    const bool autoFill = m_state.getAutoFillNotesBtn();
    const bool resumed = m_state.getCanResumeGame();
    if (autoFill) {
        m_game.autoFillNotes(false);
        if (resumed) {
            // Set after the fill, so the stored log is what the rules end up holding.
            m_game.setnotestr(m_state.getAutoFillNotes());
        }
    } else {
        m_game.setnotestr(m_state.getAutoFillNotes());
    }
}

// ---------------------------------------------------------------------------------------
// Intents

void BoardSession::selectCell(int row, int column) {
    engine::StoreTransaction tx(m_store);
    m_game.selectCell(row, column);
}

void BoardSession::unselectCell(int row, int column) {
    engine::StoreTransaction tx(m_store);
    m_game.unSelectCell(row, column);
}

void BoardSession::clearSelection() {
    m_game.setSelectedCell(-1, -1);
}

BoardSession::DigitResult BoardSession::enterDigit(const Cell& cell, int digit) {
    engine::StoreTransaction tx(m_store);
    // Counting first means a multiplier decay already due takes effect before the rules handle the
    // digit.
    countTime();
    const bool autoRemove = autoRemoveNotes();
    if (!isPro()) {
        // The default result is Entered whatever the rules made of the digit, so it does not tell
        // a right digit from a wrong one.
        m_game.updateCell(cell, digit, autoRemove);
        return {};
    }
    if (cell.getLevelFilledCell() || cell.getNumber() < 0) {
        return {DigitOutcome::Refused, Cell()};
    }
    // Must be read before the update, and from the rules rather than the passed cell. If the cell
    // shows 5, key 5 gives Erased and key 6 gives Entered.
    const int before = m_game.getCell(cell.getRowId(), cell.getColumnId()).getNumber();
    m_game.updateProModeCell(cell, digit, autoRemove);
    DigitResult result;
    if (digit == before) {
        // The same digit again erases the cell.
        result.outcome = DigitOutcome::Erased;
        result.erased = m_game.demo3();
        storeChangedCell(result.erased);
    }
    saveProHistory();
    return result;
}

BoardSession::NoteResult BoardSession::toggleNote(const Cell& cell, int digit, bool shownInCell,
                                                  bool allowRemoval) {
    if (cell.getNumber() != 0) {
        return {};  // a digit in the cell, or no cell selected
    }
    engine::StoreTransaction tx(m_store);
    countTime();
    if (isPro()) {
        // Wrong notes are allowed; a note ends a redo side of one step.
        if (m_game.getSizeOfRedoVector() == 1) {
            m_game.resetRedoGridIndexNums();
        }
        m_game.updateProModeNote(cell, digit, true);
        saveProHistory();
        return {};
    }
    // A returned number of -1 means no cell stands in the way; otherwise this is the cell whose
    // digit rules the note out.
    const Cell blocker = m_game.notAllowingNotes(cell, digit);
    const bool has = cell.hasNote(digit);
    if (blocker.getNumber() == -1) {
        if (has) {
            // The writer has to know that the coming change is a removal before updateNote() makes
            // it.
            m_writer->storeNextNoteRemoval();
        }
        m_game.updateNote(cell, digit);
        // With auto-fill on, this path does not store the log; leave() and changeTheme() write it
        // later.
        if (!m_state.getAutoFillNotesBtn()) {
            m_game.convertToString(cell, digit);
            m_state.setAutoFillNotes(m_game.getnotestr());
        }
        return {};
    }
    if (allowRemoval && shownInCell) {
        // A note the board now rules out can still be taken away.
        m_writer->storeNextNoteRemoval();
        m_game.updateNote(cell, digit);
        // Unlike above, the test here is whether a log exists: an empty one is not started by a
        // removal.
        if (!m_game.getnotestr().empty()) {
            m_game.convertToString(cell, digit);
            m_state.setAutoFillNotes(m_game.getnotestr());
        }
        return {};
    }
    // Refused: no note changed, though the elapsed time has been counted.
    return {true, blocker};
}

bool BoardSession::useHint() {
    engine::StoreTransaction tx(m_store);
    countTime();
    if (m_state.getHints() <= 0) {
        return false;
    }
    const Cell selected = m_game.getSelectedCell();
    if (selected.getNumber() != 0) {
        return false;  // the box shows only for an empty cell; a stale tap spends nothing
    }
    // Zero or less means the rules have no digit to give, and the board stays as it is.
    const int digit = m_game.getHint(selected);
    if (digit > 0) {
        m_game.updateCell(selected, digit, autoRemoveNotes());
    }
    return digit > 0;
}

// The digit a history step left in a cell, written only when the saved board differs (a
// follow-up step often puts back the digit the cell already shows). Notes come back
// through the rules' note events and are stored there.
void BoardSession::storeChangedCell(const Cell& fromRules) {
    if (!fromRules.isValidPosition()) {
        return;
    }
    // Only the position of the passed cell is used; the digit is read from the rules as they stand
    // now.
    const Cell cell = m_game.getCell(fromRules.getRowId(), fromRules.getColumnId());
    std::string board;
    // The index below needs a full 81-character board, and the digit must fit one character.
    // Otherwise the stored board is left alone.
    if (!m_state.getSavedLevel(&board) || board.size() != 81 || cell.getNumber() < 0 ||
        cell.getNumber() > 9) {
        return;
    }
    const auto at = static_cast<std::size_t>(cell.getIndex());
    const char digit = static_cast<char>('0' + cell.getNumber());
    // For example, when the cell at index 40 is emptied and the store still has '7' there, the '7'
    // becomes '0' and the whole board is saved.
    if (board[at] != digit) {
        // saveCellNumberChange only ever writes digits, so an emptied cell is put back to
        // '0' here.
        board[at] = digit;
        m_state.saveLevel(board);
    }
}

BoardSession::StepResult BoardSession::undo() {
    engine::StoreTransaction tx(m_store);
    countTime();
    StepResult result;
    // Taken before any step runs, since the steps themselves change the size of the history.
    result.stepped = m_game.getSizeofUndoVector() > 0;
    // An undo can take back two cells of the history (a redo only one).
    if (applyStep(m_game.getUndoUnhighlightCell(), result) && m_game.getSizeofUndoVector() > 0) {
        applyStep(m_game.getUndohighlightCell(), result);
    }
    saveProHistory();
    return result;
}

BoardSession::StepResult BoardSession::redo() {
    engine::StoreTransaction tx(m_store);
    countTime();
    StepResult result;
    // With nothing to redo only the time has been counted, so there is no history to save.
    if (m_game.getSizeOfRedoVector() == 0) {
        return result;
    }
    result.stepped = true;
    applyStep(m_game.getRedohighlightCell(), result);
    saveProHistory();
    return result;
}

bool BoardSession::applyStep(const Cell& cell, StepResult& result) {
    if (cell.getNumber() == Cell::NO_DIGIT_STEP) {
        m_game.unselectPreviousCell();
        return false;
    }
    storeChangedCell(cell);
    result.changed.push_back(cell);
    return true;
}

void BoardSession::markMistakesShown(bool shown) {
    m_state.setWrongAttemptHighlight(!shown);
}

void BoardSession::setClock(std::function<double()> now) {
    m_clock = std::move(now);
    if (m_clock) {
        // Counting starts at the present reading, so whatever the clock showed earlier is not
        // added to the game.
        m_countedTo = m_clock();
    }
}

void BoardSession::pause() {
    // Must come before m_running is cleared, because pendingSeconds() answers 0 for a stopped
    // clock.
    countTime();
    m_running = false;
}

void BoardSession::resume() {
    // The start point moves only when the board was stopped. Moving it on a running board would
    // lose seconds not yet counted. After a pause it drops the paused time and the leftover
    // fraction: of 2.6 seconds before the pause, 2 were counted and 0.6 is lost.
    if (!m_running && m_clock) {
        m_countedTo = m_clock();
    }
    m_running = true;
}

// A thousandth of slack: a one-second timer on the virtual clock may land a hair early.
int BoardSession::pendingSeconds() const {
    if (!m_clock || !m_running || m_won) {
        return 0;
    }
    // A gap of 0.9995 becomes 1.0005 and counts as 1; a gap of 0.998 becomes 0.999 and counts as
    // 0.
    const double seconds = std::floor(m_clock() - m_countedTo + 1e-3);
    // A clock that went backwards gives 0. The cap comes before the cast because converting a
    // double too large for int is undefined; seconds above the cap stay pending, as countTime()
    // advances only by what is returned.
    return seconds < 1 ? 0 : seconds > 1e6 ? 1000000 : static_cast<int>(seconds);
}

int BoardSession::elapsedSeconds() const {
    return saturatingAdd(m_elapsed, pendingSeconds());
}

void BoardSession::countSeconds(int seconds) {
    if (seconds <= 0) {
        return;
    }
    // The usual second changes the time alone (tallied by the store); one that decays the
    // multiplier stores it with the time in one group.
    const int trigger = Config::MULTIPLIER_TIME_TRIGGER;
    // Several seconds at once are grouped without checking whether one hits the trigger. For a
    // single second, if the trigger were 10, going from 9 to 10 would be grouped and from 10 to 11
    // would not.
    const bool decays = seconds > 1 || (m_elapsed + 1) % trigger == 0;
    // Optional, so that a transaction opened inside the if lasts until the function returns and
    // covers setElapsedTime() as well.
    std::optional<engine::StoreTransaction> tx;
    if (decays) {
        tx.emplace(m_store);
    }
    // The rules see every second in turn, so a long gap cannot jump over a decay: 3 seconds from
    // 28 pass 29, 30 and 31.
    for (int i = 0; i < seconds; ++i) {
        m_elapsed = saturatingAdd(m_elapsed, 1);
        m_game.setTimer(m_elapsed);
    }
    m_state.setElapsedTime(m_elapsed);
}

void BoardSession::countTime() {
    const int seconds = pendingSeconds();
    // Advances by the counted seconds, not to the present reading, so fractions carry over. From
    // 10 with the clock at 12.7, 2 seconds are counted, this becomes 12, and 0.7 waits for the
    // next call.
    m_countedTo += seconds;
    countSeconds(seconds);
}

void BoardSession::tick() {
    if (m_clock) {
        countTime();
    } else if (m_running && !m_won) {
        countSeconds(1);
    }
}

// Only what changed is written: most steps touch one of the three.
void BoardSession::saveProHistory() {
    // After a win the saved game has been ended, and writing here would put its histories back
    // into the store.
    if (!isPro() || m_won) {
        return;
    }
    if (m_game.getWrongAttemptsCells() != m_storedUndo) {
        m_storedUndo = m_game.getWrongAttemptsCells();
        m_state.setWrongAttemptCellsData(m_storedUndo);
    }
    if (m_game.getRedoAttemptsCells() != m_storedRedo) {
        m_storedRedo = m_game.getRedoAttemptsCells();
        m_state.setRedoCellsData(m_storedRedo);
    }
    if (m_game.getcorrectAttemptIndexs() != m_storedCorrect) {
        m_storedCorrect = m_game.getcorrectAttemptIndexs();
        m_state.setCorrectAttemptIndexs(m_storedCorrect);
    }
}

// ---------------------------------------------------------------------------------------
// Hint countdown

bool BoardSession::resumeStoredCountdown() {
    // Nothing has to be started: open() has loaded the value and hintTick() counts it down.
    return m_hintCountdown > 0;
}

// Adds one hint and switches the countdown off in memory and in the store, so a countdown gives a
// single hint. Both callers hold a transaction around it, which keeps the new count and the ended
// countdown together.
bool BoardSession::grantCountdownHint() {
    const int hints = saturatingAdd(m_state.getHints(), 1);
    m_state.setHints(hints);
    m_hintCountdown = hints::NO_COUNTDOWN;
    m_state.setHintElapsedTime(hints::NO_COUNTDOWN);
    m_game.setHintCount(hints);
    return true;
}

bool BoardSession::hintTick() {
    if (m_hintCountdown == hints::NO_COUNTDOWN || m_hintCountdown < 0) {
        return false;
    }
    // Reaching zero and giving the hint are separate calls: from 2, the calls leave 1, then 0, and
    // the third grants the hint.
    if (m_hintCountdown > 0) {
        --m_hintCountdown;
        m_state.setHintElapsedTime(m_hintCountdown);
        return false;
    }
    engine::StoreTransaction tx(m_store);
    return grantCountdownHint();
}

bool BoardSession::tickWithCountdown() {
    tick();
    return hintTick();
}

bool BoardSession::applyHostCountdown(int answer) {
    engine::StoreTransaction tx(m_store);
    // Zero means the wait is over. A positive answer is weighed against the present countdown, and
    // a negative one changes nothing.
    if (answer == 0) {
        return grantCountdownHint();
    }
    if (answer > 0) {
        const int next = hints::countdownAfterHostAnswer(m_hintCountdown, answer);
        if (next != m_hintCountdown) {
            m_hintCountdown = next;
            m_state.setHintElapsedTime(next);
        }
    }
    return false;
}

int BoardSession::countdownToHandOver() const {
    // The stored value matches m_hintCountdown, since each change to the countdown is written at
    // once. Negative values, including no countdown, become 0.
    const int left = m_state.getHintElapsedTime();
    return left > 0 ? left : 0;
}

// ---------------------------------------------------------------------------------------
// Settings changed over the board

void BoardSession::autoFillChanged(bool wasOn) {
    engine::StoreTransaction tx(m_store);
    // The argument is the switch's earlier state: false fills the candidates, as in
    // restoreNoteLog().
    m_game.autoFillNotes(wasOn);
}

void BoardSession::autoSelectTurnedOff() {
    m_game.deselectHighlightedcells();
}

void BoardSession::highlightNotesChanged(bool on) {
    if (on) {
        m_game.highlightedNoteCells();
    } else {
        m_game.deselectHighlightedNoteCells();
    }
}

void BoardSession::floatingKeysTurnedOn() {
    // Floating keys and number painting exclude each other.
    m_state.setNumberPaintingBtn(false);
}

// ---------------------------------------------------------------------------------------
// Ends

void BoardSession::recordWin() {
    // A repeated call must not add the game to the statistics twice.
    if (m_won) {
        return;
    }
    m_won = true;
    m_running = false;
    engine::StoreTransaction tx(m_store);
    // The statistics are saved before the saved game is ended.
    m_state.saveStatsOnGameComplete();
    m_state.endGameKeepingResult();
    if (!m_state.getAutoFillNotes().empty()) {
        m_state.setAutoFillNotes("");
    }
    // The next board asks for the rank again.
    if (m_state.getUpdatedRank()) {
        m_state.setUpdatedRank(false);
    }
}

void BoardSession::leave() {
    engine::StoreTransaction tx(m_store);
    countTime();
    // The log held by the rules can be ahead of the store, for instance because toggleNote() does
    // not store it while auto-fill is on.
    if (m_state.getAutoFillNotes() != m_game.getnotestr()) {
        m_state.setAutoFillNotes(m_game.getnotestr());
    }
    saveProHistory();
}

bool BoardSession::endLevelPackGame() {
    if (!m_state.isLevelPackOpned()) {
        return false;
    }
    engine::StoreTransaction tx(m_store);
    m_state.setCanResumeGame(false);
    m_state.setLevelPackOpened(false);
    return true;
}

// Drops the pro records and the resume flag only; the rules in memory keep their game until the
// board is opened anew.
void BoardSession::discard() {
    engine::StoreTransaction tx(m_store);
    clearProRecords();
    m_state.setCanResumeGame(false);
}

bool BoardSession::explainBrokenRunOnce() {
    if (m_state.getBrokenRunExplained()) {
        return false;
    }
    m_state.setBrokenRunExplained(true);
    return true;
}

bool BoardSession::hasMovesToLose() const {
    // The answer comes from the stored game, not from the rules in memory, so it depends on moves
    // having been stored.
    return holdsPlayerMoves(readSavedGame(m_state, m_mode));
}

void BoardSession::keepRank(const std::string& label) {
    m_state.setLeaderboardRank(label);
}

void BoardSession::changeTheme(THEME_TYPE theme, const std::string& rankLabel) {
    engine::StoreTransaction tx(m_store);
    m_state.setSelectedTheme(theme);
    m_state.setLeaderboardRank(rankLabel);
    // The rebuilt board takes its log from the store in restoreNoteLog(), so it has to be written
    // before the rebuild.
    m_state.setAutoFillNotes(m_game.getnotestr());
}

void BoardSession::forgetRank(bool newUser) {
    engine::StoreTransaction tx(m_store);
    m_state.setUpdatedRank(false);
    m_state.setLeaderboardRank("");
    // The new-user mark is only ever set here; passing false leaves it as it was.
    if (newUser) {
        m_state.setIsNewUser(true);
    }
}

}  // namespace core
