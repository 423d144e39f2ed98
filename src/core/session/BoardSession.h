// One board's game: the one owner of its rules engine, clock, hint countdown, mode, note log
// and pro-mode histories. The board screen sends it intents and draws from the events the
// rules publish and from the state read here; the store writer it owns keeps the saved game
// in step. Every intent's writes form one store transaction: a process killed inside a
// move keeps all of it or none of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Cell.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/GameStateManager.h"
#include "core/techniques/Explain.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"

namespace core {

class BoardStoreWriter;
struct SavedGame;

class BoardSession {
  public:
    BoardSession(engine::SettingsStore& store, const engine::FileSource& files,
                 engine::EventDispatcher& events);
    ~BoardSession();
    BoardSession(const BoardSession&) = delete;
    BoardSession& operator=(const BoardSession&) = delete;

    // State the screen draws from.
    GameManager& game() { return m_game; }
    const GameManager& game() const { return m_game; }
    GameStateManager& state() { return m_state; }
    const GameStateManager& state() const { return m_state; }
    GAME_MODE mode() const { return m_mode; }
    bool isPro() const { return m_game.isProMode(); }
    // The game time in whole seconds, up to now.
    int elapsedSeconds() const;
    bool isClockRunning() const { return m_running; }
    int hintCountdown() const { return m_hintCountdown; }
    bool isWon() const { return m_won; }
    // What was wrong with the save this board replaced with a fresh game (empty if nothing).
    const std::string& loadMessage() const { return m_loadMessage; }
    // The stored board the game was resumed from ("" for a fresh game).
    const std::string& resumedBoard() const { return m_resumedBoard; }
    // The given cells are known (saves older than the givens list lack them).
    bool haveGivens() const { return m_haveGivens; }

    // ---- opening, in this order
    // Loads the saved game when it holds together, else a fresh puzzle of `mode` (a damaged
    // save is reported and left in the store until the fresh game replaces it). Returns the
    // board to draw, givens flagged.
    std::vector<Cell> open(GAME_MODE mode, bool flatUi, bool pro);
    // Entering the board: the game can now be resumed.
    void markResumable();
    // Pro mode: the stored histories go back to the rules.
    void restoreHistories();
    // The note log back (auto-fill on: the candidates are filled first).
    void restoreNoteLog();

    // ---- intents
    void selectCell(int row, int column);
    void unselectCell(int row, int column);
    void clearSelection();  // nothing selected, no events
    // Clears the selection's highlights (the rules' unselect events), nothing selected.
    void unselectPrevious() { m_game.unselectPreviousCell(); }
    // Digit keys write notes (true) or digits.
    void setPencilMode(bool on) { m_game.togglePencilMode(on); }
    // The digit number painting puts into each tapped cell.
    void setPaintingDigit(int digit) { m_game.setSelectedNumber(digit); }

    enum class DigitOutcome { Entered, Refused, Erased };
    struct DigitResult {
        DigitOutcome outcome = DigitOutcome::Entered;
        Cell erased;  // the emptied cell of an erase
    };
    // A digit key on `cell` (normally the selected cell): checked at once in normal mode;
    // written unchecked in pro mode, where the digit the cell shows erases it and a given
    // cell or no selection refuses it.
    DigitResult enterDigit(const Cell& cell, int digit);

    struct NoteResult {
        bool refused = false;
        Cell blocker;  // the cell whose digit rules the note out
    };
    // A note key on an empty `cell`. `shownInCell`: the cell shows the note now, so a note
    // the board rules out may still be taken away (`allowRemoval`, the notes pad).
    NoteResult toggleNote(const Cell& cell, int digit, bool shownInCell, bool allowRemoval);
    // The hint: the selected empty cell gets its digit. False when nothing was spent.
    bool useHint();

    // ---- the Explain hint (BoardSessionExplain.cpp); it spends no hint
    // The next step on the board as it is now (digits, solution, the player's notes).
    puzzles::Explanation explain() const;
    // Apply of a placement: the cell is selected and gets the solution's digit, placed and
    // counted like a typed one but worth no points. False when refused (nothing changes).
    bool placeExplainedDigit(int cell, int digit);
    // Apply of an elimination: each (cell, candidates) leaves the player's notes where they
    // show it, as the player's own note removals (stored, and undoable in pro mode); a cell
    // without notes is noted with the candidates its units leave, less those. Answers how
    // many notes changed.
    int removeExplainedNotes(const std::vector<std::pair<std::uint8_t, puzzles::Mask>>& marks);

    struct StepResult {
        std::vector<Cell> changed;  // board cells whose digit the step changed, in order
        bool stepped = false;       // a record moved
    };
    StepResult undo();
    StepResult redo();
    std::vector<Cell> checkMistakes() const { return m_game.getWrongCells(); }
    // The mistake marks were shown (true) or hidden: the next check does the opposite.
    void markMistakesShown(bool shown);

    // The clock game time is read from, in seconds (the director's play time: it stands
    // still in the background, and is virtual in a headless game). With one, the time is the
    // whole seconds the clock ran while the board's clock did, whether tick() is called each
    // second or not at all (the hidden clock); without one, each tick() is one second.
    void setClock(std::function<double()> now);
    bool hasClock() const { return static_cast<bool>(m_clock); }
    void pause();   // counts the time up to now first
    void resume();  // never re-applies time already counted
    // The game time brought up to now: each second counted decays the multiplier on its
    // turn, and the time is stored. Every intent does this first too.
    void tick();

    // ---- hint countdown
    // Starts the countdown from its stored value when one is running (no host to ask).
    bool resumeStoredCountdown();
    // One second of the countdown; true when it has just given a hint.
    bool hintTick();
    // The clock's second and the countdown's together: the board's one wake a second while
    // both run. True when the countdown has just given a hint.
    bool tickWithCountdown();
    // The host's answer for a countdown kept while the board was closed; true when it
    // gave a hint at once; the countdown runs afterwards when hintCountdown() > 0.
    bool applyHostCountdown(int answer);
    // Seconds left to hand to the host when the board closes (0: nothing to hand over).
    int countdownToHandOver() const;

    // The broken run is explained once to a player, not in every game: true the first time
    // it is asked (and the store remembers it), false from then on.
    bool explainBrokenRunOnce();
    // The game holds moves a reset or a mode switch would throw away.
    bool hasMovesToLose() const;

    // ---- settings changed in the dialog over the board
    void autoFillChanged(bool wasOn);
    void autoSelectTurnedOff();
    void highlightNotesChanged(bool on);
    void floatingKeysTurnedOn();

    // ---- ends
    // The win, its statistics and the end of the saved game, stored once (normally already
    // with the last right digit).
    void recordWin();
    // Leaving the board: what is kept only in memory goes to the store.
    void leave();
    // Leaving a game started from a level pack ends it (such games are not resumed); false
    // for any other game.
    bool endLevelPackGame();
    // The game is thrown away (reset, pro-mode switch): a fresh game comes next.
    void discard();
    // The rank display restarts from the host on the next board.
    void forgetRank(bool newUser);
    // The rank on show is kept for the board rebuilt in place (theme switch, restart).
    void keepRank(const std::string& label);
    // The board is rebuilt in another theme from the saved game.
    void changeTheme(THEME_TYPE theme, const std::string& rankLabel);

  private:
    friend class BoardStoreWriter;
    // Whether a right digit takes its note out of the related cells: the player's switch in
    // training games, never in pro mode.
    bool autoRemoveNotes() const;
    void saveProHistory();
    void writeFreshGameStart(const SavedGame& old);
    void clearProRecords();
    void storeChangedCell(const Cell& fromRules);
    // One cell of an undo or redo step stored and reported; a step that changed no digit
    // only lets go of the selection it had (false).
    bool applyStep(const Cell& cell, StepResult& result);
    bool grantCountdownHint();
    // Counts the whole seconds since the clock last counted (see setClock).
    void countTime();
    void countSeconds(int seconds);
    int pendingSeconds() const;

    engine::SettingsStore& m_store;
    engine::EventDispatcher& m_events;
    GameStateManager m_state;
    GameManager m_game;
    std::unique_ptr<BoardStoreWriter> m_writer;
    GAME_MODE m_mode = GAME_MODE::FLASH;
    int m_elapsed = 0;
    bool m_running = false;
    std::function<double()> m_clock;
    double m_countedTo = 0;  // clock time up to which m_elapsed counts
    int m_hintCountdown = -2;
    bool m_won = false;
    std::string m_loadMessage;
    std::string m_resumedBoard;
    bool m_haveGivens = false;
    History m_undo;  // restored histories, handed to the rules in restoreHistories()
    History m_redo;
    // The pro-mode records as last stored, so a step writes only what it changed.
    History m_storedUndo;
    History m_storedRedo;
    std::vector<int> m_storedCorrect;
};

}  // namespace core
