// The board view: layouts load in every theme, cells keep their child order, notes in both
// forms, highlights and theme colours.
#include "BoardFixture.h"

namespace {

using boardtest::Board;

class EveryTheme : public Board, public ::testing::WithParamInterface<int> {};

TEST_P(EveryTheme, OpensWithEveryCellBuiltAndTheClockRunning) {
    state->setSelectedTheme(static_cast<core::THEME_TYPE>(GetParam()));
    gui::GameplayScene* b = open();
    ASSERT_NE(b, nullptr) << engine::LayoutLoader::getInstance().getLastError();
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            int i = r * 9 + c;
            engine::Node* empty = cellChild(i, cellName("cellEmpty", r, c));
            engine::Node* filled = cellChild(i, cellName("cellFilled", r, c));
            ASSERT_TRUE(empty && filled) << r << c;
            // A cell shows either its empty button or its digit, never both.
            EXPECT_NE(empty->isVisible(), filled->isVisible()) << r << c;
        }
    }
    advance(3.0);
    EXPECT_EQ(b->elapsedSeconds(), 3);
    EXPECT_EQ(state->getElapsedTime(), 3);
    EXPECT_TRUE(state->getCanResumeGame());
    // Its seconds are put together from the digits' pictures, in this look's font and ink.
    engine::Node* clock = b->getChildByName("timerNode");
    auto* text = clock ? clock->getChildByName<engine::Label>("txtTimer") : nullptr;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "00:00:03");
    EXPECT_GE(text->getComposedCount(), 3);
    // And so is the score, changed by a right digit.
    auto* score = static_cast<engine::Label*>(find("GameplayScene/txtNode/lblScoreNo"));
    ASSERT_NE(score, nullptr);
    const int before = score->getComposedCount();
    playRight(firstEmpty());
    EXPECT_NE(score->getString(), "0");
    EXPECT_EQ(score->getComposedCount(), before + 1);
}

INSTANTIATE_TEST_SUITE_P(Themes, EveryTheme, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

// A shown clock is drawn again each second; a hidden one costs no frame, and the game time
// still counts, stored with the next move.
TEST_F(Board, AHiddenClockCountsTheTimeWithoutAFrameASecond) {
    for (bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "hidden" : "shown");
        state->setCanResumeGame(false);
        state->setHideTimer(hidden);
        gui::GameplayScene* b = open();
        ASSERT_NE(b, nullptr);
        advance(0.5);
        const int before = director->getFramesDrawn();
        for (int s = 0; s < 65; ++s) {
            advance(1.0);
        }
        const int frames = director->getFramesDrawn() - before;
        if (hidden) {
            EXPECT_LE(frames, 2) << "at most the multiplier's steps at 30 s and 60 s";
        } else {
            EXPECT_GE(frames, 64);
        }
        EXPECT_EQ(b->elapsedSeconds(), 65);
        playRight(firstEmpty());
        EXPECT_EQ(state->getElapsedTime(), 65);
    }
}

TEST_F(Board, RightDigitIsShownAndStoredAtOnce) {
    open();
    int i = firstEmpty();
    ASSERT_GE(i, 0);
    playRight(i);
    EXPECT_FALSE(visibleIn(cellChild(i, cellName("cellEmpty", i / 9, i % 9))));
    EXPECT_TRUE(visibleIn(cellChild(i, cellName("cellFilled", i / 9, i % 9))));
    std::string saved;
    ASSERT_TRUE(state->getSavedLevel(&saved));
    EXPECT_EQ(saved[static_cast<std::size_t>(i)], '0' + solution(i));
    EXPECT_GT(state->getScore(), 0);
}

}  // namespace

namespace {

using boardtest::Board;

// Selecting an empty cell in the middle of the board and looking at what its row, column and
// block show.
class Highlights : public Board {
  public:
    int selectCentreEmpty() {
        auto& game = board()->gameManager();
        for (int i : {40, 30, 50, 31, 49, 39, 41}) {
            if (game.getCell(i / 9, i % 9).getNumber() == 0) {
                EXPECT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
                return i;
            }
        }
        return -1;
    }
    bool shown(int index, const std::string& child) {
        engine::Node* n = cellChild(index, child);
        return n && n->isVisible();
    }
    int digitAt(int index) {
        return board()->gameManager().getCell(index / 9, index % 9).getNumber();
    }
};

TEST_F(Highlights, UnitHighlightFollowsTheLook) {
    struct Case {
        int theme;
        bool emptyCellsLit;  // empty cells of the unit get the wash
        bool blockLit;       // the block, not only the row and column
    };
    for (const Case& c : {Case{0, true, true}, Case{2, true, true}}) {
        SCOPED_TRACE(c.theme);
        state->setSelectedTheme(static_cast<core::THEME_TYPE>(c.theme));
        open();
        int s = selectCentreEmpty();
        ASSERT_GE(s, 0);
        int row = s / 9;
        int col = s % 9;
        for (int i = 0; i < 81; ++i) {
            if (i == s) {
                continue;
            }
            bool inLine = i / 9 == row || i % 9 == col;
            bool inBlock = (i / 9) / 3 == row / 3 && (i % 9) / 3 == col / 3;
            bool unit = inLine || (c.blockLit && inBlock);
            bool expectLit = unit && (c.emptyCellsLit || digitAt(i) > 0);
            EXPECT_EQ(shown(i, "sprHighilightSelect"), expectLit) << "cell " << i;
        }
        EXPECT_TRUE(shown(s, "sprEmptySelect"));
    }
}

TEST_F(Highlights, ChalkboardMarksHighlightedDigitsWithoutTheWash) {
    state->setSelectedTheme(core::THEME_TYPE::CHALKBOARD);
    open();
    int s = selectCentreEmpty();
    int row = s / 9;
    for (int c = 0; c < 9; ++c) {
        int i = row * 9 + c;
        if (int d = digitAt(i); d > 0) {
            EXPECT_TRUE(shown(i, "filled-rowcol-block" + std::to_string(d))) << i;
            EXPECT_FALSE(shown(i, "sprHighilightSelect")) << i;
        }
    }
}

// Night mode's band is a soft shade: the unit's digits keep their white on it, and the
// band goes with the selection.
TEST_F(Highlights, NightModeKeepsUnitDigitsWhiteOnTheBandThatFollowsTheSelection) {
    state->setSelectedTheme(core::THEME_TYPE::NIGHT_MODE);
    open();
    int s = selectCentreEmpty();
    int row = s / 9;
    int lit = -1;
    for (int c = 0; c < 9 && lit < 0; ++c) {
        if (digitAt(row * 9 + c) > 0) {
            lit = row * 9 + c;
        }
    }
    ASSERT_GE(lit, 0);
    engine::Node* digit = cellChild(lit, cellName("cellFilled", lit / 9, lit % 9));
    EXPECT_EQ(digit->getColor(), engine::Color3B::WHITE);
    EXPECT_TRUE(shown(lit, "sprHighilightSelect"));
    // Move the selection to an empty cell of another row, column and block.
    for (int i = 0; i < 81; ++i) {
        if (digitAt(i) == 0 && i / 9 / 3 != row / 3 && i % 9 / 3 != (lit % 9) / 3) {
            ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9)));
            break;
        }
    }
    EXPECT_EQ(digit->getColor(), engine::Color3B::WHITE);
    EXPECT_FALSE(shown(lit, "sprHighilightSelect"));
}

}  // namespace

namespace {

TEST(BoardFitting, TallAndWideFramesScaleTheContentButNotTheBackground) {
    struct Case {
        engine::Size frame;
        float sx;
        float sy;
    };
    for (const Case& c :
         {Case{{1080, 2160}, 1.0f, 800.0f / 960.0f}, Case{{1536, 2048}, 480.0f / 600.0f, 1.0f},
          Case{{480, 800}, 1.0f, 1.0f}}) {
        SCOPED_TRACE(c.frame.width);
        auto root = engine::Node::create();
        engine::Node* cells = root->addChild(engine::Node::create(), 0, "cellParentNode");
        engine::Node* bkg = root->addChild(engine::Node::create(), 0, "bkgNode");
        gui::GameplayScene::fitToFrame(*root, c.frame);
        EXPECT_FLOAT_EQ(cells->getScaleX(), c.sx);
        EXPECT_FLOAT_EQ(cells->getScaleY(), c.sy);
        EXPECT_FLOAT_EQ(bkg->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(bkg->getScaleY(), 1.0f);
    }
}

}  // namespace
