// Notes: toggling, the note log and its replay, ruled-out notes, pencil mode and auto-fill.
#include <map>

#include "RulesFixture.h"
#include "core/Events.h"

namespace core::test {
namespace {

using namespace core::Events;
using Names = std::vector<std::string>;
using NoteMap = std::map<int, std::vector<int>>;

// The tests drive gm directly and compare note maps, the note log or recorded events. Cell notes
// and the log are separate: updateNote() toggles a note and leaves the log alone,
// convertToString() appends a log record, and replacenotes() turns log records back into notes.
class Notes : public RulesFixture {
  public:
    void SetUp() override { load(); }
    // Cells without notes get no key, so comparing the result with an expected map also catches a
    // stray note in any other cell. The lists keep the cell's own order, so {1, 4} and {4, 1}
    // count as different.
    NoteMap allNotes() const {
        NoteMap out;
        for (const Cell& c : gm.getGridState()) {
            if (!c.getNotes().empty()) {
                out[c.getIndex()] = c.getNotes();
            }
        }
        return out;
    }
    // Candidates worked out from the puzzle alone: digits absent from row, column and block.
    NoteMap candidates() const {
        NoteMap out;
        for (int i = 0; i < CELL_COUNT; ++i) {
            if (at(i).getNumber() != 0) {
                continue;
            }
            for (int d = 1; d <= 9; ++d) {
                bool seen = false;
                for (int j = 0; j < CELL_COUNT; ++j) {
                    // A shared block needs the same band of three rows (j / 27) and the same band
                    // of three columns (j % 9 / 3). Cell i also counts as related to itself, which
                    // changes nothing: it is empty, and 0 never equals d.
                    const bool related = j / 9 == i / 9 || j % 9 == i % 9 ||
                                         (j / 27 == i / 27 && j % 9 / 3 == i % 9 / 3);
                    seen = seen || (related && at(j).getNumber() == d);
                }
                // Digits go in rising order and a cell with no candidates gets no key, so the
                // result can be compared directly with allNotes(). For cell 2 of PUZZLE, the
                // digits 3, 5, 6, 7, 8 and 9 are seen, which leaves {1, 2, 4}.
                if (!seen) {
                    out[i].push_back(d);
                }
            }
        }
        return out;
    }
    // A note toggle the way the screen makes it with auto-fill off: toggled and logged.
    void playerNote(int index, int note) {
        gm.updateNote(pick(index), note);
        gm.convertToString(at(index), note);
    }
};

TEST_F(Notes, ToggleAddsAtTheEndAndRemovesAndKeepsTheSelectionInStep) {
    pick(2);
    for (int note : {7, 2, 9}) {
        gm.updateNote(gm.getSelectedCell(), note);
        EXPECT_EQ(gm.getSelectedCell().getNotes(), at(2).getNotes());
    }
    EXPECT_EQ(at(2).getNotes(), (std::vector<int>{7, 2, 9}));
    recorder.clear();
    gm.updateNote(gm.getSelectedCell(), 5);
    gm.updateNote(gm.getSelectedCell(), 5);
    // The two toggles of 5 cancel out, then 2 leaves from the middle of {7, 2, 9} and the other
    // notes keep their order.
    gm.updateNote(gm.getSelectedCell(), 2);
    ASSERT_EQ(recorder.names(), (Names{EVENT_NOTE_ADDED, EVENT_NOTE_REMOVED, EVENT_NOTE_REMOVED}));
    EXPECT_EQ(recorder.events()[0].number(), 5);
    EXPECT_EQ(recorder.events()[2].number(), 2);
    EXPECT_EQ(at(2).getNotes(), (std::vector<int>{7, 9}));
    EXPECT_EQ(gm.getSelectedCell().getNotes(), (std::vector<int>{7, 9}));

    recorder.clear();
    // Digits outside 1 to 9, a default Cell and a cell off the grid must all be refused silently:
    // no event and no change to the notes.
    for (int bad : {0, 10, -4}) {
        gm.updateNote(gm.getSelectedCell(), bad);
    }
    gm.updateNote(Cell(), 3);
    gm.updateNote(Cell(9, 9, 0), 3);
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(at(2).getNotes(), (std::vector<int>{7, 9}));
}

TEST_F(Notes, LogRecordsAreIndexHashDigitUnderscore) {
    // Records follow the order of the calls, not of the indexes, so 80 comes before 12.
    gm.convertToString(at(5), 4);
    gm.convertToString(at(80), 4);
    gm.convertToString(at(12), 3);
    gm.convertToString(Cell(), 3);  // no cell
    gm.convertToString(at(7), 0);   // no digit
    // Row 9 is one past the last row: 9 * 9 + 0 gives 81, while valid indexes end at 80.
    gm.convertToString(Cell(9, 0, 0), 1);
    EXPECT_EQ(gm.getnotestr(), "5#4_80#4_12#3_");
}

TEST_F(Notes, ReplayAppliesWellFormedRecordsAndSkipsDamagedOnes) {
    const struct {
        const char* log;
        NoteMap expected;
    } cases[] = {
        {"5#4_15#3_", {{5, {4}}, {15, {3}}}},
        {"2#19_", {{2, {1, 9}}}},
        {"5#44_", {}},             // toggled twice
        {"0#1_", {}},              // cell 0 holds a given digit
        {"5#4_junk", {{5, {4}}}},  // unfinished tail ignored
        {"", {}},
        {"abc", {}},
        {"99#1_", {}},
        {"#5_", {}},
        {"5#x_", {}},
        {"15#3", {}},
        {"123#4_", {}},
        {"__#_5#_", {}},
        {"7#0_8#-_", {}},
    };
    // Replay toggles notes, so every case needs a fresh board. A 4 left in cell 5 by the first
    // case would be switched off by "5#4_junk" instead of added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        load();
        gm.setnotestr(c.log);
        gm.replacenotes();
        EXPECT_EQ(allNotes(), c.expected);
        EXPECT_EQ(gm.getnotestr(), c.log);  // replay never edits the log
    }
}

TEST_F(Notes, RuledOutNoteNamesTheFirstCellHoldingTheDigit) {
    const Cell cell = at(2);  // row 0: 5 3 . . 7; column 2: 8 in cell 20
    EXPECT_EQ(gm.notAllowingNotes(cell, 5), at(0));
    EXPECT_EQ(gm.notAllowingNotes(cell, 8), at(20));
    // A default Cell means that nothing rules the note out. The next line gets the same answer
    // when no cell was asked about, so the result alone cannot tell the two apart.
    EXPECT_EQ(gm.notAllowingNotes(cell, 1), Cell());
    EXPECT_EQ(gm.notAllowingNotes(Cell(), 5), Cell());
}

TEST_F(Notes, PencilModeTellsWhetherTheSelectionTakesNotes) {
    const struct {
        const char* what;
        int select;  // -1: nothing
        const char* expected;
    } cases[] = {
        {"nothing selected", -1, EVENT_UNSELECTABLE_NOTES},
        {"empty cell", 2, EVENT_SELECTABLE_NOTES},
        {"filled cell", 0, EVENT_UNSELECTABLE_NOTES},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts with the mode off, and the recorder is cleared only after the
        // selection is made, so the single expected event belongs to switching on.
        gm.togglePencilMode(false);
        if (c.select >= 0) {
            pick(c.select);
        } else {
            gm.selectCell(-1, -1);
        }
        recorder.clear();
        gm.togglePencilMode(true);
        EXPECT_EQ(recorder.names(), Names{c.expected});
        // The mode goes on even when the selection cannot take notes; the event is what tells the
        // two situations apart.
        EXPECT_TRUE(gm.getPencilModeStatus());
    }
    recorder.clear();
    gm.togglePencilMode(false);
    EXPECT_EQ(recorder.names(), Names{EVENT_AVAILABLE_NUMBERS});
    EXPECT_FALSE(gm.getPencilModeStatus());
}

TEST_F(Notes, AutoFillOnAndOffWithNoNotesLeavesNoNotesAndNoLog) {
    const NoteMap expected = candidates();
    pick(2);
    // The argument is the state being left: false switches auto-fill on, true switches it off.
    gm.autoFillNotes(false);
    EXPECT_EQ(allNotes(), expected);
    EXPECT_EQ(gm.getnotestr(), "");
    EXPECT_EQ(gm.getSelectedCell(), Cell());
    std::size_t total = 0;
    for (const auto& [index, notes] : expected) {
        total += notes.size();
    }
    // One event per added note, so a candidate added twice or removed again would show up here
    // even if the final board were right.
    EXPECT_EQ(recorder.named(EVENT_NOTE_ADDED).size(), total);
    EXPECT_EQ(recorder.names()[0], EVENT_EMPTY_CELL_UNSELECTED);  // the old selection first

    gm.autoFillNotes(true);
    EXPECT_EQ(allNotes(), NoteMap{});
    EXPECT_EQ(gm.getSelectedCell(), Cell());
}

TEST_F(Notes, AutoFillOffGivesBackExactlyThePlayersNotes) {
    const NoteMap filled = candidates();
    const struct {
        const char* what;
        // Plain function pointers cannot carry captures, so each lambda gets the fixture as its
        // argument.
        void (*before)(Notes&);  // runs before auto-fill is switched on
        void (*during)(Notes&);  // runs while it is on
        NoteMap expected;
    } cases[] = {
        {"logged notes",
         [](Notes& t) {
             t.playerNote(2, 1);
             t.playerNote(2, 4);
             // The 2 in cell 49 rules this note out, so cell 40 has only {5} as candidates.
             // Filling must take the 2 away, and switching off must bring it back.
             t.playerNote(40, 2);
         },
         [](Notes&) {}, NoteMap{{2, {1, 4}}, {40, {2}}}},
        // Notes the log never saw: only they are logged, not the candidates that earlier
        // cells have already received in the same pass.
        {"unlogged notes",
         [](Notes& t) {
             t.gm.updateNote(t.pick(40), 2);
             t.gm.updateNote(t.pick(42), 9);
         },
         [](Notes&) {}, NoteMap{{40, {2}}, {42, {9}}}},
        // A digit placed with auto-remove off leaves candidates that are no longer
        // candidates; switching off must not keep them.
        {"digit placed meanwhile", [](Notes&) {},
         [](Notes& t) { t.gm.updateCell(t.pick(2), 4, false); }, NoteMap{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load();
        gm.setnotestr("");
        c.before(*this);
        gm.autoFillNotes(false);
        // Order counts here too: cell 2 starts with the player's {1, 4} and must end as {1, 2, 4},
        // not {1, 4, 2}.
        EXPECT_EQ(allNotes(), filled);
        c.during(*this);
        gm.autoFillNotes(true);
        EXPECT_EQ(allNotes(), c.expected);
        EXPECT_EQ(gm.getSelectedCell(), Cell());
    }
}

TEST_F(Notes, MakeStringLogsTheBoardOnceThenClearsTheCell) {
    gm.updateNote(pick(2), 7);
    gm.updateNote(pick(2), 1);
    gm.updateNote(pick(40), 3);
    recorder.clear();
    // The log is empty, so the whole board is written first, in cell order and with each cell's
    // notes in entry order (7 before 1). Only then are the two notes of cell 2 removed, one event
    // each. Clearing first would lose them from the log.
    gm.makestirng(2);
    EXPECT_EQ(gm.getnotestr(), "2#7_2#1_40#3_");
    EXPECT_TRUE(at(2).getNotes().empty());
    EXPECT_EQ(at(40).getNotes(), std::vector<int>{3});
    EXPECT_EQ(recorder.names(), (Names{EVENT_NOTE_REMOVED, EVENT_NOTE_REMOVED}));
    gm.makestirng(40);
    EXPECT_EQ(gm.getnotestr(), "2#7_2#1_40#3_");  // the log was not empty any more
    // Indexes just outside 0 to 80 must change nothing.
    gm.makestirng(-1);
    gm.makestirng(81);
    EXPECT_TRUE(at(40).getNotes().empty());
}

}  // namespace
}  // namespace core::test
