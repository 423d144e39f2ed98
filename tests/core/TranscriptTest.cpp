// Transcripts of whole games, with no SDL: each file in transcripts/ is a starting save, a
// list of intents sent to a board session, and after each intent the events the rules
// published and the keys the store writer wrote. They are the golden files of the rules
// and the stored state. Refresh them on purpose with SUDOKU_UPDATE_TRANSCRIPTS=1 and read
// the difference before committing it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "EventRecorder.h"
#include "GroupingStore.h"
#include "core/Events.h"
#include "core/GameStateManager.h"
#include "core/Keys.h"
#include "core/session/BoardSession.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/FileSource.h"

namespace core::test {
namespace {

namespace fs = std::filesystem;

using Kind = PayloadKind;

// "SCORE_UPDATED(80)", "CELL_COMPLETED@2", "COMPLETED_SET[9]".
class EventLog {
  public:
    // Each listener captures this, so the log must stay at its address while subscribed. The shown
    // name drops a leading "EVENT_", which is the six characters cut by substr.
    explicit EventLog(engine::EventDispatcher& events) : events_(events) {
        for (const auto& [name, kind] : ruleEvents()) {
            std::string shown =
                std::string(name).substr(std::string_view(name).rfind("EVENT_") == 0 ? 6 : 0);
            const Kind k = kind;
            ids_.push_back(events_.addCustomEventListener(
                name,
                [this, shown, k](engine::EventCustom* e) { add(shown, k, e->getUserData()); }));
        }
    }
    // The listeners would call into a dead log if they stayed registered, so the dispatcher has to
    // outlive this object.
    ~EventLog() {
        for (auto id : ids_) {
            events_.removeEventListener(id);
        }
    }
    void note(const std::string& text) { lines_.push_back(text); }
    // Emptying the list as it is read makes each "events:" line hold just what was logged since
    // the previous one.
    std::string take() {
        std::string out;
        for (const std::string& l : lines_) {
            out += (out.empty() ? "" : " ") + l;
        }
        lines_.clear();
        return out;
    }

  private:
    // The payload arrives untyped, so the kind listed in ruleEvents() decides the cast. A kind
    // that doesn't match what the publisher sends would read the wrong type. An event without data
    // is logged by its name alone.
    void add(const std::string& name, Kind kind, void* data) {
        std::string text = name;
        if (data && kind == Kind::Int) {
            text += "(" + std::to_string(*static_cast<const int*>(data)) + ")";
        } else if (data && kind == Kind::OneCell) {
            const Cell& c = *static_cast<const Cell*>(data);
            // A cell without a valid position is written "@-", which keeps it apart from cell
            // index 0, "@0".
            text += c.isValidPosition() ? "@" + std::to_string(c.getIndex()) : "@-";
        } else if (data && kind == Kind::Cells) {
            text += "[" + std::to_string(static_cast<const std::vector<Cell>*>(data)->size()) + "]";
        }
        lines_.push_back(text);
    }
    engine::EventDispatcher& events_;
    std::vector<engine::ListenerId> ids_;
    std::vector<std::string> lines_;
};

// Splitting on white space means no argument in a transcript can contain a blank, and extra blanks
// between words don't matter.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

// With a start position of 0, rfind can match only at the beginning of the line, so a tag further
// inside an action line is not taken for an expectation.
bool isExpectation(const std::string& line) {
    for (const char* tag : {"events:", "writes:", "loaded:"}) {
        if (line.rfind(tag, 0) == 0) {
            return true;
        }
    }
    return false;
}

// Plays one transcript: run() takes an action, sends it to the session and turns what the log and
// the store collected into text lines. Member order matters, since destruction runs backwards: the
// session goes first, then the log unsubscribes while the dispatcher still exists, and the store
// goes after both.
struct Runner {
    engine::MemoryFileSource files;
    std::unique_ptr<GroupingStore> store = std::make_unique<GroupingStore>();
    engine::EventDispatcher events;
    EventLog log{events};
    std::unique_ptr<BoardSession> session;

    // A write made outside a group gets a leading "!". The group count is added only above one, so
    // a transcript shows when an action's writes were split over several groups. Clearing the log
    // starts the next action from nothing.
    std::string writes() {
        std::string out;
        for (const GroupingStore::Write& w : store->writes()) {
            out += (out.empty() ? "" : " ") + std::string(w.grouped ? "" : "!") + w.text;
        }
        if (store->groupsWithWrites() > 1) {
            out += " (groups=" + std::to_string(store->groupsWithWrites()) + ")";
        }
        store->clearLog();
        return out;
    }

    // Expects the type at index 1, the key at 2 and the value at 3; an unknown type is stored as a
    // string. An int needs a number, since std::stoi throws on an empty or non-numeric text.
    void setValue(const std::vector<std::string>& w) {
        const std::string value = w.size() > 3 ? w[3] : "";
        if (w[1] == "int") {
            store->setIntegerForKey(w[2], std::stoi(value));
        } else if (w[1] == "bool") {
            store->setBoolForKey(w[2], value == "true");
        } else {
            // An empty word can't come out of words(), so a transcript writes two quote characters
            // to store an empty string.
            store->setStringForKey(w[2], value == "\"\"" ? "" : value);
        }
    }

    // Returns the expectation lines this action produces.
    std::vector<std::string> run(const std::vector<std::string>& w) {
        const std::string& verb = w[0];
        std::vector<std::string> out;
        if (verb == "puzzle") {
            // The same puzzle and solution files are registered for all five modes, so the
            // transcript plays the same board whichever mode its save selects.
            for (int m = 0; m < 5; ++m) {
                const auto mode = static_cast<GAME_MODE>(m);
                files.add(std::string(GameStateManager::getLevelFileName(mode)), w[1]);
                files.add(std::string(GameStateManager::getSolutionFileName(mode)), w[2]);
            }
            return out;
        }
        if (verb == "store") {
            setValue(w);
            // Setup writes are dropped here; otherwise they would show up in the "writes:" line of
            // the next action.
            store->clearLog();
            return out;
        }
        if (verb == "open") {
            session = std::make_unique<BoardSession>(*store, files, events);
            // The probe reads the mode and the pro flag from the same store the session uses, so
            // open() is called with what the save says.
            GameStateManager probe(*store, files);
            session->open(probe.getGameMode(), false, probe.IsProModeOpened());
            session->markResumable();
            session->restoreHistories();
            session->restoreNoteLog();
            session->resume();
            const GameManager& g = session->game();
            // The line is read after the whole opening sequence, so the undo and redo counts
            // include the restored histories. The events and writes of the opening follow it
            // through the shared lines at the end.
            out.push_back(
                "loaded: " + std::string(session->resumedBoard().empty() ? "fresh" : "resumed") +
                " score=" + std::to_string(g.getScore()) +
                " multiplier=" + std::to_string(g.getMultiplier()) +
                " wrong=" + std::to_string(g.getIncorrectAttempts()) +
                " elapsed=" + std::to_string(session->elapsedSeconds()) +
                " hints=" + std::to_string(g.getHintCount()) +
                " undo=" + std::to_string(g.getSizeofUndoVector()) +
                " redo=" + std::to_string(g.getSizeOfRedoVector()) +
                (session->loadMessage().empty() ? "" : " (" + session->loadMessage() + ")"));
        } else if (verb == "kill") {
            // The process ends without leaving the board: only what was committed survives.
            session.reset();
            // The session is dropped before this because it was built on the old store. survivor()
            // is read while that store still exists, and the assignment then destroys it. Intents
            // need a new "open" after a kill.
            store = std::make_unique<GroupingStore>(store->survivor());
            return out;
        } else {
            runIntent(w);
        }
        out.push_back("events: " + log.take());
        out.push_back("writes: " + writes());
        return out;
    }

    void runIntent(const std::vector<std::string>& w) {
        // A fatal assertion returns from the current function only and needs a void one, which is
        // why intents have their own method. run() still goes on to add its event and write lines.
        ASSERT_TRUE(session) << "no board is open";
        BoardSession& s = *session;
        const std::string& verb = w[1];
        // A missing argument throws from at() and a non-numeric one from stoi, so a mistyped
        // transcript fails instead of playing another move.
        auto arg = [&w](std::size_t i) { return std::stoi(w.at(i)); };
        // A copy taken before the intent runs. Digits and notes act on this cell, and "ERASED@"
        // can still name it after the selection has been cleared.
        const Cell selected = s.game().getSelectedCell();
        if (verb == "select") {
            s.selectCell(arg(2), arg(3));
        } else if (verb == "unselect") {
            s.unselectCell(arg(2), arg(3));
        } else if (verb == "digit") {
            // Clearing the selection after an erase is done here, by the caller of enterDigit, and
            // the note goes behind any events that step published.
            const BoardSession::DigitOutcome outcome = s.enterDigit(selected, arg(2)).outcome;
            if (outcome == BoardSession::DigitOutcome::Erased) {
                s.clearSelection();
                log.note("ERASED@" + std::to_string(selected.getIndex()));
            } else if (outcome == BoardSession::DigitOutcome::Refused) {
                log.note("REFUSED");
            }
        } else if (verb == "note") {
            const auto& notes = selected.notes();
            // toggleNote is told whether the digit is already among the cell's notes, so this has
            // to be looked up before the call. A refusal names the cell that blocks the note.
            const bool shown = std::find(notes.begin(), notes.end(), arg(2)) != notes.end();
            BoardSession::NoteResult r = s.toggleNote(selected, arg(2), shown, true);
            if (r.refused) {
                log.note("REFUSED@" + std::to_string(r.blocker.getIndex()));
            }
        } else if (verb == "hint") {
            s.useHint();
        } else if (verb == "undo") {
            s.undo();
        } else if (verb == "redo") {
            s.redo();
        } else if (verb == "check") {
            std::string list;
            for (const Cell& c : s.checkMistakes()) {
                list += (list.empty() ? "" : ",") + std::to_string(c.getIndex());
            }
            log.note("MISTAKES[" + list + "]");
        } else if (verb == "pause") {
            s.pause();
        } else if (verb == "resume") {
            s.resume();
        } else if (verb == "tick" || verb == "hinttick") {
            // "tick 3" ticks three times and a bare "tick" once. The clock values are logged once
            // after the loop, while HINT_GIVEN appears for each hinttick that gave a hint.
            const int times = w.size() > 2 ? arg(2) : 1;
            for (int i = 0; i < times; ++i) {
                if (verb == "tick") {
                    s.tick();
                } else if (s.hintTick()) {
                    log.note("HINT_GIVEN");
                }
            }
            log.note("elapsed=" + std::to_string(s.elapsedSeconds()) +
                     " countdown=" + std::to_string(s.hintCountdown()));
        } else if (verb == "host") {
            if (s.applyHostCountdown(arg(2))) {
                log.note("HINT_GIVEN");
            }
            log.note("countdown=" + std::to_string(s.hintCountdown()));
        } else if (verb == "autofill") {
            const bool on = w.at(2) == "on";
            // The old setting has to be read before the store changes, because autoFillChanged
            // compares against it. The test's own write is then cleared, so the log shows only how
            // the session reacts.
            const bool was = s.state().getAutoFillNotesBtn();
            store->setBoolForKey(core::Keys::KEY_AUTOFILL_NOTES_BTN, on);
            store->clearLog();
            s.autoFillChanged(was);
        } else if (verb == "leave") {
            s.leave();
        } else if (verb == "discard") {
            s.discard();
        } else if (verb == "set") {
            // Dropping the first word puts the type back at index 1, where setValue looks for it:
            // the words after the intent's own tag become "set int KEY 5".
            std::vector<std::string> v(w.begin() + 1, w.end());
            setValue(v);
            store->clearLog();
        } else {
            FAIL() << "unknown intent " << verb;
        }
    }
};

// Directory order is unspecified, so sorting keeps the order of the tests stable. A missing folder
// makes the iterator throw.
std::vector<fs::path> transcripts() {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::directory_iterator(fs::path(SUDOKU_SOURCE_ROOT) / "tests/core/transcripts")) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Transcript : public ::testing::TestWithParam<fs::path> {};

TEST_P(Transcript, PlaysAsRecorded) {
    const fs::path path = GetParam();
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) {
        lines.push_back(l);
    }
    // Only the presence of the variable counts, so setting it to 0 also rewrites the files.
    const bool update = std::getenv("SUDOKU_UPDATE_TRANSCRIPTS") != nullptr;
    Runner runner;
    std::vector<std::string> rewritten;
    // The index moves inside the body because one action also uses up the expectation lines under
    // it. Comments and blank lines are kept for a rewrite; an expectation that doesn't directly
    // follow an action is neither compared nor kept.
    for (std::size_t i = 0; i < lines.size();) {
        const std::string& line = lines[i];
        ++i;
        if (line.empty() || line[0] == '#' || isExpectation(line)) {
            if (!isExpectation(line)) {
                rewritten.push_back(line);
            }
            continue;
        }
        rewritten.push_back(line);
        std::vector<std::string> actual = runner.run(words(line));
        std::vector<std::string> expected;
        while (i < lines.size() && isExpectation(lines[i])) {
            expected.push_back(lines[i]);
            ++i;
        }
        if (!update) {
            // Whole lists are compared, so a missing or surplus line fails as well as a changed
            // one. Actions such as "store" and "kill" produce no lines and must have none under
            // them.
            EXPECT_EQ(expected, actual) << path.filename() << " after line: " << line;
        }
        // A rewrite takes the actual lines in place of the recorded ones, which leaves the actions
        // and their comments as they were.
        rewritten.insert(rewritten.end(), actual.begin(), actual.end());
    }
    if (update) {
        std::ofstream out(path);
        for (const std::string& l : rewritten) {
            out << l << "\n";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, Transcript, ::testing::ValuesIn(transcripts()),
                         [](const ::testing::TestParamInfo<fs::path>& p) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "undo-redo.txt" runs as "undo_redo". Two files that
                             // differ only in dash and underscore would get the same name, which
                             // it rejects.
                             std::string name = p.param.stem().string();
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

}  // namespace
}  // namespace core::test
