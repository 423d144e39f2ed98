// GameStateManager on the real SQLite store: a saved game survives closing the store, and
// a player process killed at random moments never loses a completed write.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <random>

#include "../support/TempDir.h"
#include "StateFixture.h"
#include "core/Keys.h"
#include "engine/store/SqliteSettingsStore.h"

namespace core::test {
namespace {

// Builds nine FLASH puzzles in memory and runs two tests with them on a store in a temporary
// directory. The first closes the store and reads the game back through a new manager. The second
// forks a child that saves random moves and reports them through a pipe; applyLines turns the
// reports into a model, and after the kill readSavedGame must agree with that model. Directory and
// model carry over from kill to kill, so each child goes on from the state the previous one left
// behind.
engine::MemoryFileSource levelFiles() {
    engine::MemoryFileSource files;
    std::vector<std::string> puzzles, solutions;
    for (int i = 0; i < 9; ++i) {
        puzzles.push_back(puzzleLine(i));
        solutions.push_back(solutionLine(i));
    }
    files.add("levels-flash", joinLines(puzzles));
    files.add("solutions-flash", joinLines(solutions));
    return files;
}

TEST(SqliteState, ASavedGameAndTheRecordsSurviveClosingTheStore) {
    testsupport::TempDir dir;
    const engine::MemoryFileSource files = levelFiles();
    std::string board;
    {
        // The inner scope destroys the manager first and then its store, so the second store below
        // opens a directory that nothing else holds open.
        engine::SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isPersistent());
        GameStateManager gsm(store, files);
        gsm.setGameMode(GAME_MODE::FLASH);
        gsm.getGameLevel(GAME_MODE::FLASH);
        gsm.getGameSolution(GAME_MODE::FLASH);
        gsm.setCanResumeGame(true);
        Cell c(0, 0, 4);
        c.setNotes({1, 7});
        ASSERT_TRUE(gsm.setCell(c, true));
        gsm.setScore(120);
        gsm.setMultiplier(18);
        gsm.setElapsedTime(61);
        // The keys include one below zero and one above the last cell index, so the stored form
        // has to keep sign, range and order.
        gsm.setWrongAttemptCellsData({{0, "4"}, {-77, "4"}, {90, "17"}});
        gsm.setHideTimer(false);
        gsm.createUserDataOnce();
        gsm.setRankInUserData(5, 3, GAME_MODE::FLASH);
        // With no stored version the check near the end would drop the saved game instead of
        // returning Unchanged.
        gsm.saveCurrentVersion("v4.7.81");
        ASSERT_TRUE(gsm.getSavedLevel(&board));
    }
    engine::SqliteSettingsStore store(dir.path());
    GameStateManager gsm(store, files);
    EXPECT_TRUE(gsm.getCanResumeGame());
    std::string resumed;
    const std::vector<Cell> cells = gsm.getGameLevel(GAME_MODE::FLASH, &resumed);
    EXPECT_EQ(resumed, board);
    EXPECT_EQ(cells[0].getNumber(), 4);
    EXPECT_EQ(cells[0].getNotes(), (std::vector<int>{1, 7}));
    EXPECT_EQ(digitsOf(gsm.getGameSolution(GAME_MODE::FLASH)), solutionLine(0));
    EXPECT_EQ(gsm.getScore(), 120);
    EXPECT_EQ(gsm.getMultiplier(GAME_MODE::FLASH), 18);
    EXPECT_EQ(gsm.getElapsedTime(), 61);
    EXPECT_EQ(gsm.getWrongAttemptCellData(), (HistoryRecords{{0, "4"}, {-77, "4"}, {90, "17"}}));
    // Starts as true so that the false has to come from the store; the return value separately
    // tells a stored false from a missing key.
    bool hideTimer = true;
    EXPECT_TRUE(gsm.getValidValue(Keys::KEY_HIDE_TIMER, &hideTimer)) << "a stored false is set";
    EXPECT_FALSE(hideTimer);
    // Rank 3 given for index 5 comes back as the value at index 5.
    EXPECT_EQ(gsm.getUserFileStarsData(GAME_MODE::FLASH).at(5), 0x03);
    EXPECT_EQ(gsm.checkVersionDependencies(), GameStateManager::VersionCheck::Unchanged);

    // Clearing the flag does more than block resuming: the saved board is gone and the score reads
    // 0 again.
    gsm.setCanResumeGame(false);
    EXPECT_FALSE(gsm.getSavedLevel(nullptr));
    EXPECT_EQ(gsm.getScore(), 0);
}

// ---- Crash test ----
//
// The child plays random moves the way the board screen saves them: every change at once
// (digits, notes, score, multiplier, time, undo and redo history). Before each write it
// sends "I <key> <value>" through the pipe and after it "D". The parent kills it with
// SIGKILL at a random moment, opens the store and checks every key against the last
// completed write; only the write in flight may be either old or new.

void sendLine(int fd, const std::string& line) {
    // The newline ends a message, and applyLines acts only on whole lines. If the kill cuts an "I"
    // line short, the write it announces has not begun, so ignoring the fragment is correct.
    std::string text = line + "\n";
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A pipe may accept only part of the text, so the loop continues from the first unsent
        // byte.
        const ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ::_exit(3);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

// Runs in the forked child and opens its own store, because an SQLite connection must not be
// carried across a fork. The loop has no normal end: the child leaves through SIGKILL, or through
// _exit on a failure, which skips the test framework's exit work inherited from the parent.
[[noreturn]] void playUntilKilled(const std::filesystem::path& dir,
                                  const engine::MemoryFileSource& files, int fd, unsigned seed) {
    engine::SqliteSettingsStore store(dir);
    if (!store.isPersistent()) {
        sendLine(fd, "P store not persistent: " + store.startupNotice());
        ::_exit(2);
    }
    GameStateManager gsm(store, files);
    std::string board;
    // The board is indexed by cell below, so a saved game must already exist; the test creates one
    // before the first fork.
    gsm.getSavedLevel(&board);
    HistoryRecords history = gsm.getWrongAttemptCellData();
    HistoryRecords redo = gsm.getRedoCellsData();
    int score = gsm.getScore();
    int multiplier = gsm.getMultiplier(GAME_MODE::FLASH);
    int seconds = gsm.getElapsedTime();
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto write = [&](const std::string& key, const std::string& value, auto&& doWrite) {
        // The announcement must be in the pipe before the write starts, otherwise a kill just
        // after the write would leave a value in the store that the parent never heard of. "D"
        // follows only once the write has returned, so a kill between the two leaves the write
        // counted as in flight.
        sendLine(fd, "I " + key + " " + value);
        if (!doWrite()) {
            sendLine(fd, "P write of " + key + " failed");
            ::_exit(4);
        }
        sendLine(fd, "D");
    };
    // The whole history is one stored value, announced in the same encoding that readSavedGame
    // uses, so the parent can compare plain text.
    auto writeHistory = [&] {
        write(std::string(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA),
              *GameStateManager::encodeHistory(history),
              [&] { return gsm.setWrongAttemptCellsData(history); });
    };
    auto writeRedo = [&] {
        write(std::string(Keys::KEY_REDO_CELLS_DATA), *GameStateManager::encodeHistory(redo),
              [&] { return gsm.setRedoCellsData(redo); });
    };
    sendLine(fd, "R");
    while (true) {
        // Out of ten values, 0 to 3 set a digit, 4 to 6 set notes and 7 undoes. 8 and 9 tick the
        // clock, and so does 7 when the history is empty.
        const int action = pick(10);
        if (action < 4) {  // a digit
            const int index = pick(CELL_COUNT);
            const int digit = 1 + pick(9);
            // The local copy changes first because setCell saves the full board text, and the
            // announcement has to show the board as it will be after the write.
            board[static_cast<std::size_t>(index)] = static_cast<char>('0' + digit);
            Cell cell = Cell::fromIndex(index, digit);
            write(std::string(Keys::KEY_GAME_LEVEL), board,
                  [&] { return gsm.setCell(cell, false); });
            history.emplace_back(index, std::to_string(digit));
            writeHistory();
            score += 5 * multiplier;
            write(std::string(Keys::KEY_SCORE), std::to_string(score),
                  [&] { return gsm.setScore(score); });
        } else if (action < 7) {  // notes of a cell
            const int index = pick(CELL_COUNT);
            std::vector<int> notes;
            for (int n = 1; n <= 9; ++n) {
                if (pick(3) == 0) {
                    notes.push_back(n);
                }
            }
            Cell cell = Cell::fromIndex(index, 0);
            cell.setNotes(notes);
            write(GameStateManager::notesKey(index), *GameStateManager::makeString(notes),
                  [&] { return gsm.setCell(cell, true); });
            // Note entries are shifted by CELL_COUNT to keep them apart from digit entries: with
            // 81 cells, the notes of cell 9 are recorded under 90. A cleared note list is recorded
            // as "1".
            history.emplace_back(index + CELL_COUNT, notes.empty()
                                                         ? std::string("1")
                                                         : *GameStateManager::makeString(notes));
            writeHistory();
        } else if (action < 8 && !history.empty()) {  // undo
            // Undo moves one record between the lists in two separate writes. A kill between them
            // can leave the record in neither stored list, which the test accepts because it
            // checks each key by itself.
            redo.push_back(history.back());
            history.pop_back();
            writeHistory();
            writeRedo();
        } else {  // a clock tick
            ++seconds;
            write(std::string(Keys::KEY_ELAPSED_TIME), std::to_string(seconds),
                  [&] { return gsm.setElapsedTime(seconds); });
            multiplier = std::max(1, multiplier - 1);
            write(std::string(Keys::KEY_MULTIPLIER), std::to_string(multiplier),
                  [&] { return gsm.setMultiplier(multiplier); });
        }
        // Clearing both lists keeps the history values from growing without limit over the kills;
        // redo is emptied nowhere else.
        if (history.size() > 40) {
            history.clear();
            redo.clear();
            writeHistory();
            writeRedo();
        }
    }
}

// The saved game as the board screen would read it back, one text per key.
std::map<std::string, std::string> readSavedGame(const GameStateManager& gsm) {
    std::map<std::string, std::string> state;
    std::string text;
    state[std::string(Keys::KEY_GAME_LEVEL)] = gsm.getSavedLevel(&text) ? text : "<absent>";
    for (int i = 0; i < CELL_COUNT; ++i) {
        // The "<absent>" text keeps a missing key distinct from notes saved as an empty string.
        state[GameStateManager::notesKey(i)] = gsm.getSavedNotes(i, &text) ? text : "<absent>";
    }
    state[std::string(Keys::KEY_SCORE)] = std::to_string(gsm.getScore());
    state[std::string(Keys::KEY_MULTIPLIER)] = std::to_string(gsm.getMultiplier(GAME_MODE::FLASH));
    state[std::string(Keys::KEY_ELAPSED_TIME)] = std::to_string(gsm.getElapsedTime());
    state[std::string(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA)] =
        *GameStateManager::encodeHistory(gsm.getWrongAttemptCellData());
    state[std::string(Keys::KEY_REDO_CELLS_DATA)] =
        *GameStateManager::encodeHistory(gsm.getRedoCellsData());
    return state;
}

// What the parent learned from one child. The child writes one key at a time, so inFlight holds at
// most one announced key and value that has no "D" yet.
struct Kill {
    bool ready = false;
    int writes = 0;
    std::optional<std::pair<std::string, std::string>> inFlight;
    std::string problem;
};

// Applies the child's lines to the model of what the store must hold.
void applyLines(std::string& buffer, std::map<std::string, std::string>& model, Kill& kill) {
    std::size_t nl;
    // An unfinished last line stays in the buffer and is completed by the next chunk.
    while ((nl = buffer.find('\n')) != std::string::npos) {
        const std::string line = buffer.substr(0, nl);
        buffer.erase(0, nl + 1);
        if (line == "R") {
            kill.ready = true;
        } else if (line == "D" && kill.inFlight) {
            model[kill.inFlight->first] = kill.inFlight->second;
            kill.inFlight.reset();
            ++kill.writes;
        } else if (line.rfind("I ", 0) == 0) {
            const std::size_t space = line.find(' ', 2);
            kill.inFlight.emplace(line.substr(2, space - 2), line.substr(space + 1));
        } else {
            // Takes the child's "P" reports and also a "D" that no "I" came before; the test stops
            // on either.
            kill.problem = line;
        }
    }
}

TEST(SqliteState, AKilledPlayerNeverLosesACompletedWrite) {
    testsupport::TempDir dir;
    const engine::MemoryFileSource files = levelFiles();
    std::map<std::string, std::string> model;
    {
        // This store is closed at the end of the block, before the first fork, so no child
        // inherits an open connection.
        engine::SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isPersistent());
        GameStateManager gsm(store, files);
        gsm.getGameLevel(GAME_MODE::FLASH);
        gsm.getGameSolution(GAME_MODE::FLASH);
        gsm.setCanResumeGame(true);
        model = readSavedGame(gsm);
    }
    std::mt19937 rng(20261223);
    constexpr int KILLS = 250;
    int writes = 0, losses = 0, killsBeforeReady = 0;
    for (int k = 0; k < KILLS; ++k) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // Empties the stdio buffers so that the child does not start with a copy of pending
        // output.
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            // The child draws its seed from its own copy of rng. The parent's draw for runFor
            // below is what moves the generator on for the next child.
            playUntilKilled(dir.path(), files, fds[1], static_cast<unsigned>(rng()));
        }
        ::close(fds[1]);
        // Every eighth kill lands while the child is still opening the store.
        const bool early = k % 8 == 7;
        // Early runs last 0 to 1499 microseconds counted from the fork; the others last 0 to 7999,
        // counted from the moment "R" arrives.
        const auto runFor = std::chrono::microseconds(early ? rng() % 1500 : rng() % 8000);
        Kill kill;
        std::string buffer;
        bool timerStarted = early;
        // The twenty seconds only limit the wait for "R"; once it arrives the deadline is replaced
        // by the real one.
        auto deadline = std::chrono::steady_clock::now() +
                        (early ? runFor : std::chrono::microseconds(20'000'000));
        char chunk[8192];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Whole milliseconds are rounded down, so with 900 microseconds left poll returns at
            // once and the loop spins to the exact deadline. The lower bound of 0 matters because
            // a negative timeout would wait forever.
            if (::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0))) > 0) {
                const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
                if (n <= 0) {
                    break;
                }
                buffer.append(chunk, static_cast<std::size_t>(n));
                applyLines(buffer, model, kill);
            }
            if (!timerStarted && kill.ready) {
                deadline = std::chrono::steady_clock::now() + runFor;
                timerStarted = true;
            }
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Whatever the child wrote before it died is still in the pipe.
        ssize_t n;
        // The parent closed its own write end after the fork, so with the child dead this loop
        // reaches end of file instead of blocking.
        while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0) {
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        applyLines(buffer, model, kill);
        // Checked before the exit status so that the child's own message is reported rather than
        // just an unexpected exit.
        ASSERT_TRUE(kill.problem.empty()) << kill.problem;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the player stopped by itself at kill " << k;
        killsBeforeReady += kill.ready ? 0 : 1;
        writes += kill.writes;

        // The child has been reaped by now, so it can neither write any more nor hold a lock on
        // the files.
        engine::SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isPersistent()) << store.startupNotice();
        GameStateManager gsm(store, files);
        const std::map<std::string, std::string> actual = readSavedGame(gsm);
        for (const auto& [key, value] : actual) {
            const std::string& expected = model.at(key);
            if (value == expected) {
                continue;
            }
            // Key and value must both match. If score 120 was completed and 210 was in flight, 120
            // passes above, 210 passes here and anything else is a loss.
            if (kill.inFlight && kill.inFlight->first == key && kill.inFlight->second == value) {
                model[key] = value;  // the write in flight had reached the store
                continue;
            }
            ++losses;
            ADD_FAILURE() << "kill " << k << ": " << key << " holds '" << value
                          << "', last completed write was '" << expected << "'";
            // The next child starts from what the store really holds, so adopting that value keeps
            // one loss from being counted again after every later kill.
            model[key] = value;
        }
    }
    std::printf(
        "crash test: %d kills (%d while opening the store), %d completed writes, "
        "%d lost\n",
        KILLS, killsBeforeReady, writes, losses);
    RecordProperty("kills", KILLS);
    RecordProperty("writes", writes);
    RecordProperty("losses", losses);
    EXPECT_EQ(losses, 0);
    // Requires more than one completed write per kill on average, so a run whose children hardly
    // wrote anything cannot pass.
    EXPECT_GT(writes, KILLS);
}

}  // namespace
}  // namespace core::test
