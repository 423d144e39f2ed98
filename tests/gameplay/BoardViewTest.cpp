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
}

INSTANTIATE_TEST_SUITE_P(Themes, EveryTheme, ::testing::Values(0, 1, 2, 3, 4, 5, 6, 7));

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
