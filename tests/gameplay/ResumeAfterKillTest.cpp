// The real game, killed with SIGKILL in the middle of a pro-mode game, resumes exactly: board,
// notes, score, multiplier, mistakes, time and the undo history.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/TempDir.h"

// Plays a pro game in a child process, kills it right after a move, starts a second process on the
// same data directory and compares what the two show and store. Game owns the child and a pipe in
// each direction. Its run() sends one command and waits for one reply line, and the other helpers
// are built on that. SIGKILL cannot be caught, so the child has no chance to save on the way out,
// and whatever comes back was stored while it was still playing.
extern char** environ;

namespace {

using nlohmann::json;

// One running game under automation: a command in, one JSON line out.
class Game {
  public:
    // A constructor cannot return an error, so a failed pipe or spawn shows in running(), which
    // has to be checked before the first command.
    explicit Game(const std::filesystem::path& dataDir) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The child reads its commands as standard input and writes its replies to standard
        // output.
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        // If the child kept the write end of its own input open, it would never see end of file
        // there.
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string dir = dataDir.string();
        std::vector<std::string> args = {SUDOKU_BINARY, "--headless", "--automation", "--data-dir",
                                         dir};
        // posix_spawn takes writable char pointers ending in a null. They point into the strings
        // of args, which must stay unchanged until the spawn is done.
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        // While this process held a write end of the reply pipe, reading after the child's death
        // would wait forever instead of reaching end of file.
        close(out[1]);
        to_ = fdopen(in[1], "w");
        from_ = fdopen(out[0], "r");
    }
    ~Game() {
        // The test matters because kill with -1 addresses every process the caller may signal. The
        // waitpid keeps the dead child from lingering as a zombie.
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (to_) {
            fclose(to_);
        }
        if (from_) {
            fclose(from_);
        }
    }
    bool running() const { return pid_ > 0 && to_ && from_; }
    json run(const std::string& line) {
        std::fputs((line + "\n").c_str(), to_);
        // A stream on a pipe is buffered. Unflushed, the command would stay here while the loop
        // below waited for its answer.
        std::fflush(to_);
        std::string reply;
        int c = 0;
        // End of file also ends the loop, so a dead child gives an empty reply and no hang.
        while ((c = std::fgetc(from_)) != EOF && c != '\n') {
            reply += static_cast<char>(c);
        }
        // With exceptions switched off, bad JSON gives a discarded value. It becomes an object
        // with ok set to false and the raw text, so callers see an ordinary failure.
        json j = json::parse(reply, nullptr, false);
        return j.is_discarded() ? json{{"ok", false}, {"raw", reply}} : j;
    }
    bool ok(const std::string& line) { return run(line).value("ok", false); }
    // A reply without a value gives JSON null.
    json key(const std::string& k) { return run("key " + k)["value"]; }
    void killHard() {
        kill(pid_, SIGKILL);
        // Waits until the process is really gone, so the next one does not share the data
        // directory with it.
        waitpid(pid_, nullptr, 0);
        // The destructor must not signal this number again, since the system may have given it to
        // another process.
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* to_ = nullptr;
    FILE* from_ = nullptr;
};

// The result points into node and is valid for as long as that tree lives. It is null if there are
// no children or none has the name.
const json* childNamed(const json& node, const std::string& name) {
    if (!node.contains("children")) {
        return nullptr;
    }
    for (const json& c : node["children"]) {
        if (c.value("name", "") == name) {
            return &c;
        }
    }
    return nullptr;
}

// What each cell shows: its digit picture or "empty", and the notes on show.
std::map<std::string, std::string> cellsShown(Game& g) {
    json tree = g.run("tree GameplayScene/cellParentNode")["tree"];
    std::map<std::string, std::string> out;
    for (const json& cell : tree["children"]) {
        std::string name = cell["name"];
        // The part after the prefix is the key: "cellNode_3_7" becomes "3_7".
        std::string rc = name.substr(std::string("cellNode_").size());
        std::string shown;
        const json* filled = childNamed(cell, "cellFilled_" + rc);
        if (filled && (*filled)["visible"].get<bool>()) {
            shown = (*filled)["frame"].get<std::string>();
        } else {
            shown = "empty";
        }
        if (const json* notes = childNamed(cell, "noteNode"); notes && (*notes)["visible"]) {
            for (const json& n : (*notes)["children"]) {
                if (n["visible"].get<bool>()) {
                    // Notes are appended after a space, so an empty cell with a 5 pencilled in
                    // reads "empty note5".
                    shown += " " + n["name"].get<std::string>();
                }
            }
        }
        out[rc] = shown;
    }
    return out;
}

std::string text(Game& g, const std::string& path) {
    return g.run("find " + path)["node"].value("text", "?");
}

TEST(ResumeAfterKill, ProGameComesBackExactly) {
    // Declared before either game, so the directory outlives both processes.
    testsupport::TempDir dataDir{"board-kill"};
    ASSERT_FALSE(dataDir.path().empty());
    const std::filesystem::path& dir = dataDir.path();

    std::map<std::string, std::string> before;
    std::string score, timer, undoData, redoData, notesLog;
    json multiplier, mistakes, correct;
    std::string lastCell;
    {
        Game g(dir);
        ASSERT_TRUE(g.running());
        ASSERT_TRUE(g.ok("advance 0.5"));
        ASSERT_TRUE(g.ok("tap btnPlay"));
        ASSERT_TRUE(g.ok("advance 1"));
        ASSERT_TRUE(g.ok("tap btnPromode"));
        ASSERT_TRUE(g.ok("advance 0.5"));
        ASSERT_TRUE(g.ok("tap btnEasy"));
        ASSERT_TRUE(g.ok("advance 1.5"));
        std::string level = g.key("KEY_GAME_LEVEL");
        std::string solution = g.key("KEY_GAME_SOLUTION");
        ASSERT_EQ(level.size(), 81u);
        std::vector<int> empty;
        for (int i = 0; i < 81; ++i) {
            if (level[static_cast<std::size_t>(i)] == '0') {
                empty.push_back(i);
            }
        }
        auto cell = [](int i) {
            // Node names count rows and columns from 1, so index 40 becomes "5_5".
            return std::to_string(i / 9 + 1) + "_" + std::to_string(i % 9 + 1);
        };
        auto digit = [&](int i) { return solution[static_cast<std::size_t>(i)] - '0'; };
        int given = static_cast<int>(level.find_first_not_of('0'));
        // Selecting a given first, so the next tap selects (not unselects) the cell.
        auto reselect = [&](int i) {
            ASSERT_TRUE(g.ok("tap cellFilled_" + cell(given)));
            ASSERT_TRUE(g.ok("tap cellFilled_" + cell(i)));
        };
        // Two right digits, a wrong one, an erase of the wrong one and its undo, notes.
        for (int i : {empty[0], empty[1]}) {
            ASSERT_TRUE(g.ok("tap cellEmpty_" + cell(i)));
            ASSERT_TRUE(g.ok("tap footerBlock" + std::to_string(digit(i))));
        }
        int w = empty[2];
        // Gives a digit from 1 to 9 that differs from the right one: 4 becomes 5 and 9 wraps round
        // to 1.
        int wrong = digit(w) % 9 + 1;
        ASSERT_TRUE(g.ok("tap cellEmpty_" + cell(w)));
        ASSERT_TRUE(g.ok("tap footerBlock" + std::to_string(wrong)));
        ASSERT_EQ(cellsShown(g)[cell(w)], "filled-block" + std::to_string(wrong) + "-entry.png");
        // Lets the game clock run between the digit and its erase, so the time compared after the
        // restart is not a starting value.
        ASSERT_TRUE(g.ok("advance 31"));
        reselect(w);
        ASSERT_TRUE(g.ok("tap footerBlock" + std::to_string(wrong)));
        ASSERT_EQ(cellsShown(g)[cell(w)], "empty");
        ASSERT_TRUE(g.ok("tap btnUndo"));
        ASSERT_EQ(cellsShown(g)[cell(w)], "filled-block" + std::to_string(wrong) + "-entry.png");
        ASSERT_TRUE(g.ok("tap btnPencil"));
        ASSERT_TRUE(g.ok("tap cellEmpty_" + cell(empty[3])));
        ASSERT_TRUE(g.ok("tap btnNoteOn" + std::to_string(digit(empty[3]))));
        ASSERT_EQ(cellsShown(g)[cell(empty[3])], "empty note" + std::to_string(digit(empty[3])));
        ASSERT_TRUE(g.ok("tap btnPen"));
        // A digit written and erased again stays erased.
        int e = empty[5];
        ASSERT_TRUE(g.ok("tap cellEmpty_" + cell(e)));
        ASSERT_TRUE(g.ok("tap footerBlock" + std::to_string(digit(e) % 9 + 1)));
        reselect(e);
        ASSERT_TRUE(g.ok("tap footerBlock" + std::to_string(digit(e) % 9 + 1)));
        ASSERT_EQ(cellsShown(g)[cell(e)], "empty");
        // The last move: a right digit; the game dies right after it.
        int last = empty[4];
        lastCell = cell(last);
        ASSERT_TRUE(g.ok("tap cellEmpty_" + cell(last)));
        ASSERT_TRUE(g.ok("tap footerBlock" + std::to_string(digit(last))));
        // No advance command is sent between the last digit and the kill, so the move has to be in
        // the store without further game time.
        before = cellsShown(g);
        score = text(g, "GameplayScene/txtNode/lblScoreNo");
        timer = text(g, "GameplayScene/timerNode/txtTimer");
        undoData = g.key("KEY_WRONG_ATTEMPT_CELLS_DATA");
        redoData = g.key("KEY_REDO_CELLS_DATA");
        multiplier = g.key("KEY_MULTIPLIER");
        mistakes = g.key("KEY_WRONG_ATTEMPTS");
        correct = g.key("KEY_CORRECT_ATTEMPT_CELL_INDEXS");
        // Two empty histories would compare equal and prove nothing.
        ASSERT_FALSE(undoData.empty());
        g.killHard();
    }
    Game g(dir);
    ASSERT_TRUE(g.running());
    ASSERT_TRUE(g.ok("advance 0.5"));
    ASSERT_TRUE(g.ok("tap btnPlay"));
    ASSERT_TRUE(g.ok("advance 1"));
    ASSERT_TRUE(g.ok("tap btnResume"));
    // Less than the clock's first second on the new board.
    ASSERT_TRUE(g.ok("advance 0.9"));
    EXPECT_EQ(cellsShown(g), before);
    EXPECT_EQ(text(g, "GameplayScene/txtNode/lblScoreNo"), score);
    EXPECT_EQ(text(g, "GameplayScene/timerNode/txtTimer"), timer);
    EXPECT_EQ(g.key("KEY_MULTIPLIER"), multiplier);
    EXPECT_EQ(g.key("KEY_WRONG_ATTEMPTS"), mistakes);
    EXPECT_EQ(g.key("KEY_WRONG_ATTEMPT_CELLS_DATA"), undoData);
    EXPECT_EQ(g.key("KEY_REDO_CELLS_DATA"), redoData);
    EXPECT_EQ(g.key("KEY_CORRECT_ATTEMPT_CELL_INDEXS"), correct);
    // The history works: undo takes back the last digit.
    EXPECT_TRUE(g.run("find btnUndo")["node"].value("enabled", false));
    ASSERT_TRUE(g.ok("tap btnUndo"));
    // The right digit in the fifth empty cell was the last move, so a single undo must empty that
    // cell.
    EXPECT_EQ(cellsShown(g)[lastCell], "empty");
    // The reply is ignored, as the destructor kills and reaps the child in any case.
    g.ok("quit");
}

}  // namespace
