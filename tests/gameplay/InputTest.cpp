// Board input: the notes pads and note display, refused notes, number painting and the
// floating keys.
#include "BoardFixture.h"
#include "core/Events.h"

namespace {

using boardtest::Board;
using gui::GameplayScene;

// The helpers read the live board through board(), so a test calls open() before using them. A
// cell is passed as one index from 0 to 80, with row i / 9 and column i % 9; index 40 is row 4,
// column 4.
class Input : public Board {
  public:
    // An empty cell and a digit its unit already holds (a note that is refused).
    std::pair<int, int> blockedNote() {
        auto& game = board()->gameManager();
        // The blocker is searched for in the cell's row alone, which is enough to have a note
        // refused. If cell 0 is empty and the first digit in row 0 is a 5, the result is {0, 5}.
        for (int i = 0; i < 81; ++i) {
            if (game.getCell(i / 9, i % 9).getNumber() != 0) {
                continue;
            }
            for (int c = 0; c < 9; ++c) {
                // Empty cells hold 0, so the d > 0 test passes over them, the candidate cell
                // itself included.
                if (int d = game.getCell(i / 9, c).getNumber(); d > 0) {
                    return {i, d};
                }
            }
        }
        // No empty cell shares its row with a digit. Callers must check for the -1 before using it
        // as an index.
        return {-1, 0};
    }
    // Allowed notes of a cell, lowest first.
    std::vector<int> allowedNotes(int i) {
        auto& game = board()->gameManager();
        std::vector<int> out;
        for (int d = 1; d <= 9; ++d) {
            // notAllowingNotes answers with a cell, and the number -1 in it is read as "nothing
            // blocks this digit". Counting d upwards is what keeps the list sorted.
            if (game.notAllowingNotes(game.getCell(i / 9, i % 9), d).getNumber() == -1) {
                out.push_back(d);
            }
        }
        return out;
    }
    void tapCell(int i) {
        // A cell's node name depends on whether it holds a digit, so both names are tried. The ||
        // stops after a successful first tap, so the cell isn't tapped twice. A failed ASSERT in a
        // void helper leaves just the helper; the calling test goes on.
        ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)) ||
                    tap(cellName("cellFilled", i / 9, i % 9)))
            << i;
    }
};

// Notes keep their pad places whatever order they were written in, and none is dropped.
TEST(BoardNotes, TextNotesKeepAllNineInTheirPadPlaces) {
    struct Case {
        std::vector<int> notes;
        const char* text;
    };
    // The text is three lines of three characters, with a space where a note is missing. Digit d
    // belongs on line (d - 1) / 3 at place (d - 1) % 3, so {2, 1} gives "12 " and two blank lines,
    // and the 5 of {9, 5, 1} lands in the middle.
    for (const Case& c : {Case{{}, "   \n   \n   "}, Case{{2, 1}, "12 \n   \n   "},
                          Case{{9, 5, 1}, "1  \n 5 \n  9"}, Case{{1, 3, 7, 8, 9}, "1 3\n   \n789"},
                          Case{{1, 2, 3, 4, 5, 6, 7, 8, 9}, "123\n456\n789"}}) {
        EXPECT_EQ(GameplayScene::formatNotes(c.notes), c.text);
    }
}

// Tiles shows notes as sprites in a 3 x 3 pad, metal as text.
class NotesIn : public Input, public ::testing::WithParamInterface<int> {};

TEST_P(NotesIn, PadAddsAndRemovesNotesShownAndStoredPerCell) {
    {
        struct {
            int theme;
            bool sprites;
        } c{GetParam(), GetParam() == 0};
        state->setSelectedTheme(static_cast<core::THEME_TYPE>(c.theme));
        GameplayScene* b = open();
        ASSERT_TRUE(tap("btnPencil"));
        EXPECT_TRUE(visible("btnPen"));
        EXPECT_FALSE(visible("footerBlock1")) << "the number pad gives way to the notes pad";
        int i = -1;
        std::vector<int> notes;
        // Stops at the first empty cell that allows two notes. Both i and notes are overwritten
        // for each candidate, so they describe the same cell when the loop ends; if no cell
        // qualifies, the size check below ends the test.
        for (int k = 0; k < 81 && notes.size() < 2; ++k) {
            if (b->gameManager().getCell(k / 9, k % 9).getNumber() == 0) {
                i = k;
                notes = allowedNotes(k);
            }
        }
        ASSERT_GE(notes.size(), 2u);
        tapCell(i);
        for (int d : {notes[0], notes[1]}) {
            ASSERT_TRUE(tap("btnNoteOn" + std::to_string(d)));
        }
        std::string savedNotes;
        ASSERT_TRUE(state->getSavedNotes(i, &savedNotes));
        // Notes are stored as a plain string of digits. The two were tapped lowest first, so notes
        // 2 and 5 would be stored as "25".
        EXPECT_EQ(savedNotes, std::to_string(notes[0]) + std::to_string(notes[1]));
        // The key is looked up once by its full path, and the same node is read again after the
        // second tap to see its highlight go out.
        engine::Node* footer =
            find("GameplayScene/footerParentNode/footerNode" + std::to_string(notes[0]) +
                 "/btnNoteOn" + std::to_string(notes[0]));
        ASSERT_NE(footer, nullptr);
        EXPECT_TRUE(footer->getChildByName("sprHighlight")->isVisible());
        // Sprites or labels, each note in its place of the 3 x 3 pad.
        engine::Node* group = cellChild(i, "noteNode");
        ASSERT_NE(group, nullptr);
        engine::Node* s = group->getChildByName("note" + std::to_string(notes[0]));
        EXPECT_TRUE(visibleIn(s));
        // Notes drawn as text are Label nodes, so a failed cast means a sprite. This tells the two
        // looks apart, which the visibility check can't.
        EXPECT_EQ(dynamic_cast<engine::Label*>(s) == nullptr, c.sprites);
        // The column within the pad, 15 units apart around the centre: note 1 sits at -15, note 5
        // has k = 1 and sits at 0, note 3 sits at 15.
        int k = (notes[0] - 1) % 3;
        EXPECT_FLOAT_EQ(s->getPositionX(), -15.0f + 15.0f * static_cast<float>(k));
        // A second tap removes the note.
        ASSERT_TRUE(tap("btnNoteOn" + std::to_string(notes[0])));
        ASSERT_TRUE(state->getSavedNotes(i, &savedNotes));
        EXPECT_EQ(savedNotes, std::to_string(notes[1]));
        EXPECT_FALSE(footer->getChildByName("sprHighlight")->isVisible());
        // Back to digits: the digits-left counters return.
        ASSERT_TRUE(tap("btnPen"));
        EXPECT_TRUE(visible("btnPencil"));
    }
}

// The parameter is the theme number; the test expects sprites for 0 and labels for 1.
INSTANTIATE_TEST_SUITE_P(TilesAndMetal, NotesIn, ::testing::Values(0, 1));

// Nine notes in one cell, written out of order: every look shows all nine, each in its
// own place of the pad (the text looks used to drop 7-9 and stack the rest raggedly).
class NineNotesIn : public Input, public ::testing::WithParamInterface<int> {};

TEST_P(NineNotesIn, AllNineNotesShowInTheirPadPlaces) {
    state->setSelectedTheme(static_cast<core::THEME_TYPE>(GetParam()));
    GameplayScene* b = open();
    int i = firstEmpty();
    // This is a copy: the notes are set on it and reach the display through the event, not by way
    // of the pad. That way the nine notes needn't be allowed by the digits around the cell.
    core::Cell cell = b->gameManager().getCell(i / 9, i % 9);
    cell.setNotes({9, 1, 5, 3, 7, 2, 8, 4, 6});
    // The event carries a bare pointer to this local vector, so it has to outlive the dispatch.
    // The pad is read straight afterwards with no time advanced, so the redraw must happen within
    // the dispatch.
    std::vector<core::Cell> cells{cell};
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_NOTES_AUTO_REMOVED,
                                                        &cells);
    engine::Node* group = cellChild(i, "noteNode");
    ASSERT_NE(group, nullptr);
    // Notes 1 and 9 are opposite corners of the pad. Measuring the others against them lets one
    // test serve looks with different spacing.
    engine::Vec2 one = group->getChildByName("note1")->getPosition();
    engine::Vec2 nine = group->getChildByName("note9")->getPosition();
    for (int d = 1; d <= 9; ++d) {
        engine::Node* n = group->getChildByName("note" + std::to_string(d));
        ASSERT_NE(n, nullptr) << d;
        EXPECT_TRUE(visibleIn(n)) << d;
        // Column and row become fractions 0, 0.5 or 1 of the way from note 1 to note 9. Note 6
        // gives column 2 / 2 = 1 and row 1 / 2 = 0.5: right edge, middle line. The row's division
        // by 3 must stay in integers, before the cast.
        float col = static_cast<float>((d - 1) % 3) / 2;
        float row = static_cast<float>((d - 1) / 3) / 2;
        EXPECT_NEAR(n->getPositionX(), one.x + (nine.x - one.x) * col, 1e-3) << d;
        EXPECT_NEAR(n->getPositionY(), one.y + (nine.y - one.y) * row, 1e-3) << d;
    }
    // The interpolation above would also hold for a mirrored pad or for nine notes piled on one
    // point. These two checks fix note 1 at the upper left and note 9 at the lower right.
    EXPECT_LT(one.x, nine.x);
    EXPECT_GT(one.y, nine.y);
}

INSTANTIATE_TEST_SUITE_P(EveryLook, NineNotesIn, ::testing::Values(0, 1, 2, 3, 4, 6, 7));

TEST_F(Input, RefusedNotePulsesTheBlockerAndIgnoresTapsMeanwhile) {
    GameplayScene* b = open();
    ASSERT_TRUE(tap("btnPencil"));
    auto [i, d] = blockedNote();
    ASSERT_GE(i, 0);
    tapCell(i);
    ASSERT_TRUE(tap("btnNoteOn" + std::to_string(d)));
    EXPECT_TRUE(b->isAnimating());
    EXPECT_TRUE(b->gameManager().getCell(i / 9, i % 9).getNotes().empty());
    // A tap during the pulse does nothing.
    int other = firstEmpty() == i ? i + 1 : firstEmpty();
    // The result of the tap is left unchecked, since the neighbour i + 1 may be a filled cell
    // without this name. What counts is that the selection stays on i.
    tap(cellName("cellEmpty", other / 9, other % 9));
    EXPECT_EQ(b->gameManager().getSelectedCell().getIndex(), i);
    // The pulse has to be over within 0.6 seconds, after which the board accepts input again.
    advance(0.6);
    EXPECT_FALSE(b->isAnimating());
}

TEST_F(Input, NumberPaintingEntersTheChosenDigitInEveryTappedCellThenMovesOn) {
    state->setNumberPaintingBtn(true);
    GameplayScene* b = open();
    // The digit with the fewest places left, so painting finishes it.
    int digit = 1;
    // Keeps the smallest count above zero. The <= 0 part replaces the starting digit 1 when it is
    // already complete: with counts 0, 5, 4 for digits 1 to 3, the choice goes from 1 to 2 to 3. A
    // tie keeps the lower digit.
    for (int d = 1; d <= 9; ++d) {
        int n = b->gameManager().getRemainingNumberCount(d);
        if (n > 0 && (b->gameManager().getRemainingNumberCount(digit) <= 0 ||
                      n < b->gameManager().getRemainingNumberCount(digit))) {
            digit = d;
        }
    }
    // With painting on, the key is tapped before any cell is selected: it chooses the digit
    // instead of being refused.
    ASSERT_TRUE(tap("footerBlock" + std::to_string(digit)));
    auto* key = static_cast<engine::Button*>(find("footerBlock" + std::to_string(digit)));
    EXPECT_FALSE(key->isEnabled()) << "the painting digit's key is marked";
    for (int i = 0; i < 81; ++i) {
        // The solution check keeps the painting to right digits; a wrong one would be refused and
        // leave the cell empty.
        if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0 && solution(i) == digit) {
            tapCell(i);
            EXPECT_EQ(b->gameManager().getCell(i / 9, i % 9).getNumber(), digit) << i;
            // A digit that completes a set starts a spin, and taps are ignored until it ends.
            // Without the wait the next cell would stay empty.
            if (b->isAnimating()) {
                advance(1.0);
            }
        }
    }
    EXPECT_EQ(b->gameManager().getRemainingNumberCount(digit), 0);
    EXPECT_FALSE(visible("footerBlock" + std::to_string(digit)));
    // Once the painted digit has no places left, the selection must pass to the first digit still
    // available, without another key being tapped.
    int lowest = b->gameManager().getAvailableNumbers().front();
    EXPECT_EQ(b->gameManager().getSelectedNumber(), lowest);
}

TEST_F(Input, FloatingKeysOpenBesideTheCellAndTakeOverThePad) {
    state->setFloatingKeysBtn(true);
    state->setNumberPaintingBtn(true);
    GameplayScene* b = open();
    EXPECT_FALSE(find("GameplayScene/footerParentNode/footerNode1")->isVisible());
    // A cell of the centre block: the panel sits by the cell at row 8, column 2.
    int i = -1;
    // Both loop conditions test i < 0, so the search ends at the first empty cell of rows 3 to 5
    // and columns 3 to 5. Row 4, column 3 gives index 39.
    for (int r = 3; r <= 5 && i < 0; ++r) {
        for (int c = 3; c <= 5 && i < 0; ++c) {
            if (b->gameManager().getCell(r, c).getNumber() == 0) {
                i = r * 9 + c;
            }
        }
    }
    ASSERT_GE(i, 0);
    // Painting goes off before the tap, so the cell is just selected and the digit comes from the
    // panel's key.
    state->setNumberPaintingBtn(false);
    tapCell(i);
    engine::Node* panel = find("GameplayScene/footerParentNode_0");
    ASSERT_TRUE(panel->isVisible());
    engine::Node* parent = find("GameplayScene/cellParentNode");
    // The cell's position is relative to cellParentNode, so it is converted to world space before
    // being compared with the panel, which lies 10 units left of and below it.
    engine::Vec2 anchor =
        parent->convertToWorldSpace(parent->getChildByName("cellNode_8_2")->getPosition());
    EXPECT_FLOAT_EQ(panel->getPositionX(), anchor.x - 10);
    EXPECT_FLOAT_EQ(panel->getPositionY(), anchor.y - 10);
    ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(i))));
    EXPECT_EQ(b->gameManager().getCell(i / 9, i % 9).getNumber(), solution(i));
    // Turning floating keys on turns number painting off; off brings the footer back.
    state->setNumberPaintingBtn(true);
    // The floating keys setting was on already; it is the event that makes the open board clear
    // the painting setting. For the way back, the setting is changed first and the event sent
    // after it.
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_FLOATING_KEY_BTN_ON);
    EXPECT_FALSE(state->getNumberPaintingBtn());
    state->setFloatingKeysBtn(false);
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_FLOATING_KEY_BTN_OFF);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(find("GameplayScene/footerParentNode/footerNode1")->isVisible());
}

// The keyboard's keys find the pad keys from the pads the board built; they must be what the
// search by name finds in every state of the pads: the footer, the floating panel, notes.
TEST_F(Input, PadKeysFoundWithoutASearchAreThoseTheSearchFinds) {
    struct Case {
        const char* what;
        bool floating;
        bool notes;
        bool selectFirst;
        bool keysShown;
    };
    // A closed floating panel is the one state in which no key may be found. In the other rows at
    // least one of the 27 lookups, nine digits for each of three kinds, must succeed.
    const Case cases[] = {
        {"the footer, nothing selected", false, false, false, true},
        {"the footer, a cell selected", false, false, true, true},
        {"the footer's notes", false, true, true, true},
        {"floating keys, panel closed", true, false, false, false},
        {"floating keys, panel open", true, false, true, true},
        {"floating notes", true, true, true, true},
    };
    const std::pair<GameplayScene::PadKey, const char*> kinds[] = {
        {GameplayScene::PadKey::Number, "footerBlock"},
        {GameplayScene::PadKey::NoteOn, "btnNoteOn"},
        {GameplayScene::PadKey::NoteOff, "btnNodeOff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The setting is stored before open(), so the board is built with the pads of this case.
        state->setFloatingKeysBtn(c.floating);
        GameplayScene* b = open();
        if (c.selectFirst) {
            tapCell(firstEmpty());
        }
        if (c.notes) {
            ASSERT_TRUE(tap("btnPencil"));
        }
        EXPECT_EQ(b->shownPencil(), engine::Automation::locate(b, "btnPencil"));
        int found = 0;
        for (const auto& [kind, name] : kinds) {
            for (int d = 1; d <= 9; ++d) {
                engine::Node* byName = engine::Automation::locate(b, name + std::to_string(d));
                // Both sides may be null, as for the number keys while notes are shown: the direct
                // lookup must agree on absent keys too.
                EXPECT_EQ(b->shownPadKey(kind, d), byName) << name << d;
                found += byName != nullptr;
            }
        }
        // Two lookups that both return null everywhere would agree on every key. The count rules
        // that out, and for the closed panel it demands exactly that.
        EXPECT_EQ(found > 0, c.keysShown);
    }
}

// The panel and its keys, wherever the selected cell is: whole on the screen, every key on
// the panel and at least 44 units wide, the selected cell left uncovered.
TEST_F(Input, FloatingKeysLieOnTheirPanelOnTheScreenAndAreLargeEnough) {
    state->setFloatingKeysBtn(true);
    GameplayScene* b = open();
    // A bounding box is given in the parent's coordinates, so both corners are converted through
    // the parent. Any scaling further up the tree is then part of the size, which the 44-unit
    // check relies on.
    auto worldRect = [](engine::Node* n) {
        engine::Vec2 lo = n->getParent()->convertToWorldSpace(n->getBoundingBox().origin);
        engine::Vec2 hi = n->getParent()->convertToWorldSpace(
            {n->getBoundingBox().getMaxX(), n->getBoundingBox().getMaxY()});
        return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    };
    // The 0.01 margin absorbs float rounding from the conversions, so a key flush with the panel's
    // edge still counts as inside.
    auto inside = [](const engine::Rect& inner, const engine::Rect& outer) {
        return inner.getMinX() >= outer.getMinX() - 0.01f &&
               inner.getMaxX() <= outer.getMaxX() + 0.01f &&
               inner.getMinY() >= outer.getMinY() - 0.01f &&
               inner.getMaxY() <= outer.getMaxY() + 0.01f;
    };
    int checked = 0;
    for (int block = 0; block < 9; ++block) {
        int i = -1;
        for (int k = 0; k < 9 && i < 0; ++k) {
            // Turns block and k into a cell: block 5 with k = 7 gives row 3 + 2 = 5 and column 6 +
            // 1 = 7.
            int r = block / 3 * 3 + k / 3;
            int c = block % 3 * 3 + k % 3;
            if (b->gameManager().getCell(r, c).getNumber() == 0) {
                i = r * 9 + c;
            }
        }
        // A block without an empty cell has nothing to select, so it is passed over and not
        // counted.
        if (i < 0) {
            continue;
        }
        // No digit is entered in this loop, so the board stays as it was and each tap just moves
        // the selection, and the panel with it.
        tapCell(i);
        engine::Node* panel = find("GameplayScene/footerParentNode_0/Sprite_41");
        ASSERT_TRUE(visibleIn(panel)) << "block " << block;
        engine::Rect panelRect = worldRect(panel);
        EXPECT_TRUE(inside(panelRect, engine::Rect(0, 0, 480, 800))) << "block " << block;
        engine::Node* cell = find(cellName("cellNode", i / 9, i % 9));
        engine::Vec2 centre = cell->getParent()->convertToWorldSpace(cell->getPosition());
        // Whether the cell is covered is judged by its centre point.
        EXPECT_FALSE(panelRect.containsPoint(centre)) << "block " << block;
        for (int d = 1; d <= 9; ++d) {
            engine::Node* key = panel->getChildByName("footerNode" + std::to_string(d))
                                    ->getChildByName("footerBlock" + std::to_string(d));
            ASSERT_NE(key, nullptr);
            engine::Rect keyRect = worldRect(key);
            EXPECT_TRUE(inside(keyRect, panelRect)) << "block " << block << " key " << d;
            EXPECT_GE(keyRect.size.width, 44.0f);
            EXPECT_GE(keyRect.size.height, 44.0f);
        }
        ++checked;
    }
    // At most one block may have been passed over; otherwise the test could succeed after checking
    // next to nothing.
    EXPECT_GE(checked, 8);
}

}  // namespace
