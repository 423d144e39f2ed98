// Selection, unit lists and highlighting.
#include "RulesFixture.h"
#include "core/Events.h"

namespace core::test {
namespace {

using namespace core::Events;
using Names = std::vector<std::string>;

// Selects and deselects cells on a loaded game manager and checks which highlight events go out,
// in which order and with which cells. Expected cells are written as board indexes, row * 9 +
// column, and the lists for cell 40, at row 4 and column 4, are shared by several tests. Events
// pile up in the recorder, so each test clears it just before the step it checks. Selecting
// reports the old cell's unselect events before the new cell's events, which is why the starting
// selection matters in each case.
const std::vector<int> ROW_40{36, 37, 38, 39, 40, 41, 42, 43, 44};
// Cell 40 is left out here and in the block list because the row list already holds it.
const std::vector<int> COLUMN_40_REST{4, 13, 22, 31, 49, 58, 67, 76};
// Cells 39 and 41 are also in the row, and 31 and 49 in the column, so joined lists hold them
// twice.
const std::vector<int> BLOCK_40_REST{30, 31, 32, 39, 41, 48, 49, 50};

// Takes the first list by value, so the shared constants stay unchanged. Order and repeats are
// kept, because the tests compare whole lists.
std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Selection : public RulesFixture {
  public:
    void SetUp() override { load(); }
};

TEST_F(Selection, EmptyCellHighlightsRowColumnAndBlockUnlessFlat) {
    const struct {
        bool flat;
        std::vector<int> expected;
    } cases[] = {
        {false, join(join(ROW_40, COLUMN_40_REST), BLOCK_40_REST)},
        {true, join(ROW_40, COLUMN_40_REST)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flat ? "flat" : "not flat");
        gm.setFlatUi(c.flat);
        // Starts each case with nothing selected. A leftover selection would put its unselect
        // events in front of the expected ones.
        gm.selectCell(-1, -1);
        recorder.clear();
        gm.selectCell(4, 4);
        ASSERT_EQ(recorder.names(),
                  (Names{EVENT_EMPTY_CELL_SELECTED, EVENT_EMPTY_CELL_SELECT_ROW_COL}));
        EXPECT_EQ(recorder.events()[0].cell(), at(40));
        EXPECT_EQ(indexesOf(recorder.events()[1].cells()), c.expected);

        recorder.clear();
        // A position off the board clears the selection. The cells reported must be the same list
        // that was highlighted, or some would stay lit.
        gm.selectCell(-1, -1);
        ASSERT_EQ(recorder.names(),
                  (Names{EVENT_EMPTY_CELL_UNSELECTED, EVENT_EMPTY_CELL_UNSELECT_ROW_COL}));
        EXPECT_EQ(indexesOf(recorder.events()[1].cells()), c.expected);
        EXPECT_EQ(gm.getSelectedCell(), Cell());
    }
}

TEST_F(Selection, FilledCellHighlightsMatchingDigitsAndNotes) {
    gm.updateNote(pick(10), 6);
    gm.updateNote(pick(50), 6);
    // A note with another digit, which must not show up among the cells with a 6.
    gm.updateNote(pick(11), 3);
    // Makes an empty cell the previous selection, so its two unselect events come before those of
    // the filled cell.
    pick(2);
    gm.selectCell(1, 0);  // cell 9 holds a 6; five 6s are given
    ASSERT_EQ(recorder.names(),
              (Names{EVENT_EMPTY_CELL_UNSELECTED, EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
                     EVENT_FILLED_CELL_SELECTED, EVENT_FILLED_CELL_SELECT_MATCHING,
                     EVENT_FILLED_CELL_SELECT_NOTES}));
    const auto& events = recorder.events();
    EXPECT_EQ(events[0].cell().getIndex(), 2);
    EXPECT_EQ(events[2].cell(), at(9));
    // The selected cell 9 is part of its own matching list.
    EXPECT_EQ(indexesOf(events[3].cells()), (std::vector<int>{9, 25, 31, 53, 55}));
    EXPECT_EQ(indexesOf(events[4].cells()), (std::vector<int>{10, 50}));

    // Tapping it again first un-highlights, then highlights the same sets.
    recorder.clear();
    gm.selectCell(1, 0);
    EXPECT_EQ(recorder.names(),
              (Names{EVENT_FILLED_CELL_UNSELECTED, EVENT_FILLED_CELL_UNSELECT_MATCHING,
                     EVENT_FILLED_CELL_UNSELECT_NOTES, EVENT_FILLED_CELL_SELECTED,
                     EVENT_FILLED_CELL_SELECT_MATCHING, EVENT_FILLED_CELL_SELECT_NOTES}));
    EXPECT_EQ(recorder.events()[1].cells(), recorder.events()[4].cells());
}

TEST_F(Selection, PositionsOffTheBoardSelectNothing) {
    // Row and column need separate checks: {0, 9} gives index 9 and {5, -1} gives index 44, both
    // of which are valid indexes of other cells.
    const std::pair<int, int> cases[] = {{9, 0}, {0, 9}, {-1, 5}, {5, -1}, {100000, -100000}};
    for (const auto& [row, column] : cases) {
        SCOPED_TRACE(testing::Message() << row << "," << column);
        // Selects a real cell first, so that the bad position has something to deselect.
        pick(2);
        gm.selectCell(row, column);
        EXPECT_EQ(recorder.names(),
                  (Names{EVENT_EMPTY_CELL_UNSELECTED, EVENT_EMPTY_CELL_UNSELECT_ROW_COL}));
        EXPECT_EQ(gm.getSelectedCell(), Cell());
        recorder.clear();
        gm.setSelectedCell(row, column);
        EXPECT_EQ(gm.getSelectedCell(), Cell());
        EXPECT_TRUE(gm.getRowColBlock(Cell(row, column, 0)).empty());
    }
}

TEST_F(Selection, SetSelectedCellIsSilentAndCopiesTheBoardCell) {
    gm.updateNote(pick(2), 7);
    gm.setPuzzleLevelFilledCells({0});
    recorder.clear();
    gm.setSelectedCell(0, 2);
    gm.setSelectedCell(0, 0);
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_FALSE(gm.getSelectedCell().getLevelFilledCell());  // flag copied in pro mode only
    gm.setProMode(true);
    // Selected again because the flag is taken over at the time of selection; turning pro mode on
    // comes after the earlier copy.
    gm.setSelectedCell(0, 0);
    EXPECT_TRUE(gm.getSelectedCell().getLevelFilledCell());
    gm.setSelectedCell(0, 2);
    Cell expected(0, 2, 0);
    expected.setNotes({7});
    EXPECT_EQ(gm.getSelectedCell(), expected);
    // Drops the selection without an event, unlike selectCell(-1, -1), which reports the unselect.
    gm.unsetPreviousCell();
    EXPECT_EQ(gm.getSelectedCell(), Cell());
    EXPECT_TRUE(recorder.events().empty());
}

TEST_F(Selection, UnitListsKeepTheirOrderAndDoubles) {
    const Cell c = at(40);
    // The row comes first, then the rest of the block, so 39 and 41 appear twice while 40 appears
    // once.
    EXPECT_EQ(indexesOf(gm.getRowBlock(c)), join(ROW_40, BLOCK_40_REST));
    EXPECT_EQ(indexesOf(gm.getColBlock(c)),
              join({4, 13, 22, 31, 40, 49, 58, 67, 76}, BLOCK_40_REST));
    EXPECT_EQ(indexesOf(gm.getBlock(at(80))),
              (std::vector<int>{60, 61, 62, 69, 70, 71, 78, 79, 80}));
    // Merging 1, then 1 and 2, then 1 again leaves each cell once, in order of first appearance.
    EXPECT_EQ(indexesOf(GameManager::getUniqueCells({at(1)}, {at(1), at(2)}, at(1))),
              (std::vector<int>{1, 2}));
    EXPECT_TRUE(gm.getMatchingNotes(Cell()).empty());
    EXPECT_TRUE(gm.getMatchingCells(Cell()).empty());
}

TEST_F(Selection, NoteHighlightUsesTheSelectedDigit) {
    gm.updateNote(pick(2), 5);
    gm.selectCell(-1, -1);
    recorder.clear();
    // With nothing selected the call only has to return; its events are cleared before the check.
    gm.highlightedNoteCells();
    gm.selectCell(0, 0);  // a 5
    recorder.clear();
    gm.highlightedNoteCells();
    // Works out the cells from the selected digit again, so the selection must still be the 5 for
    // the same cells to be un-highlighted.
    gm.deselectHighlightedNoteCells();
    ASSERT_EQ(recorder.names(), (Names{EVENT_HIGHLIGHT_NOTES, EVENT_UN_HIGHLIGHT_NOTES}));
    EXPECT_EQ(indexesOf(recorder.events()[0].cells()), std::vector<int>{2});
    EXPECT_EQ(indexesOf(recorder.events()[1].cells()), std::vector<int>{2});
}

TEST_F(Selection, SwitchingAutoSelectOffDropsOnlyTheCompletedCellHighlight) {
    pick(0);
    gm.deselectHighlightedcells();  // a given cell: no move set the flag
    EXPECT_TRUE(recorder.events().empty());
    EXPECT_EQ(gm.getSelectedCell().getIndex(), 0);

    // A right digit typed by the player sets the completed-cell flag, which the given cell 0 above
    // did not.
    gm.updateCell(pick(2), 4, false);
    gm.selectCell(0, 2);  // what the screen does with auto-select on
    recorder.clear();
    gm.deselectHighlightedcells();
    EXPECT_EQ(recorder.names(),
              (Names{EVENT_FILLED_CELL_UNSELECTED, EVENT_FILLED_CELL_UNSELECT_MATCHING,
                     EVENT_FILLED_CELL_UNSELECT_NOTES}));
    EXPECT_EQ(gm.getSelectedCell(), Cell());
    EXPECT_FALSE(gm.getCompletedCellHighlight());
    recorder.clear();
    // The first call dropped both the flag and the selection, so a second one has nothing to
    // report.
    gm.deselectHighlightedcells();
    EXPECT_TRUE(recorder.events().empty());
}

TEST_F(Selection, UnselectInPencilModeAlsoReportsTheNotesPad) {
    // Pencil mode adds a third event after the usual two, both when a cell is unselected and when
    // it is selected.
    gm.togglePencilMode(true);
    pick(2);
    gm.unSelectCell(0, 2);
    EXPECT_EQ(recorder.names(),
              (Names{EVENT_EMPTY_CELL_UNSELECTED, EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
                     EVENT_UNSELECTABLE_NOTES}));
    recorder.clear();
    gm.selectCell(0, 2);
    EXPECT_EQ(recorder.names(), (Names{EVENT_EMPTY_CELL_SELECTED, EVENT_EMPTY_CELL_SELECT_ROW_COL,
                                       EVENT_SELECTABLE_NOTES}));
}

}  // namespace
}  // namespace core::test
