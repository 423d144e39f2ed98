// The Explain hint on the board: the panel and its marks, Apply through the board session into
// the store (a placed digit worth no points and no hint, candidates taken from the notes),
// Close leaving everything as it was, a wrong digit told first, and nothing while the board is
// not in play.
#include <algorithm>
#include <ostream>

#include "BoardFixture.h"
#include "ExplainBoards.h"
#include "engine/Label.h"

namespace {

using gui::GameplayScene;
using puzzles::ExplainKind;

class ExplainBoard : public boardtest::Board {
  public:
    bool press(const std::string& key) {
        auto reply = automation->execute("press " + key);
        director->advance(0);
        return reply && reply->find("\"ok\":true") != std::string::npos;
    }
    std::string saved() {
        std::string s;
        state->getSavedLevel(&s);
        return s;
    }
    std::string savedNotes(int i) {
        std::string s;
        state->getSavedNotes(i, &s);
        return s;
    }
    std::string labelText(const std::string& path) {
        auto* l = dynamic_cast<engine::Label*>(find(path));
        return l ? l->getString() : "<no label " + path + ">";
    }
    // What Close must leave alone: the board and notes on show and in the store, the counters.
    struct Snapshot {
        std::vector<std::pair<int, std::vector<int>>> cells;
        std::string board;
        std::vector<std::string> notes;
        int score = 0;
        int hints = 0;
        core::History undo;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() {
        Snapshot s;
        for (const auto& c : board()->gameManager().getGridState()) {
            s.cells.emplace_back(c.getNumber(), c.getNotes());
            s.notes.push_back(savedNotes(c.getIndex()));
        }
        s.board = saved();
        s.score = state->getScore();
        s.hints = state->getHints();
        s.undo = state->getWrongAttemptCellData();
        return s;
    }
};

// ---------------------------------------------------------------------------------------
// Apply of a placement, by each way a player has, in both modes

struct PlaceCase {
    const char* name;
    bool pro;
    const char* apply;  // a key to press, or a button to tap
    bool byKey;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class ExplainPlaces : public ExplainBoard, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ExplainPlaces, ApplyPlacesTheDigitInTheStoreWithNoPointsAndNoHint) {
    const PlaceCase& p = GetParam();
    state->SetProModeOpned(p.pro);
    GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    const int score = b->gameManager().getScore();
    const int hints = state->getHints();

    ASSERT_TRUE(press("e"));
    ASSERT_TRUE(b->isExplaining());
    const puzzles::Explanation e = *b->explanation();
    ASSERT_EQ(e.kind, ExplainKind::Step);
    ASSERT_GE(e.cell, 0);  // a fresh easy puzzle opens with a single
    EXPECT_EQ(e.digit, solution(e.cell));
    // The panel names the technique; the digit is shown in its cell; the pads are put away.
    const std::string stem = puzzles::techniqueKey(e.technique);
    EXPECT_EQ(labelText("explainPanel/lblExplainTitle"),
              platform::LocManager::GetInstance()->GetString("lblTech" + stem));
    EXPECT_EQ(labelText("explainPanel/lblExplainText"),
              platform::LocManager::GetInstance()->GetString("txtTech" + stem));
    EXPECT_EQ(labelText("explainPlaced"), std::to_string(e.digit));
    EXPECT_FALSE(visible("footerParentNode"));
    EXPECT_EQ(saved()[static_cast<std::size_t>(e.cell)], '0');

    if (p.byKey) {
        ASSERT_TRUE(press(p.apply));
    } else {
        ASSERT_TRUE(tap(p.apply));
    }
    EXPECT_FALSE(b->isExplaining());
    EXPECT_EQ(find("explainPanel"), nullptr);
    EXPECT_EQ(find("explainMarks"), nullptr);
    EXPECT_TRUE(visible("footerParentNode"));
    EXPECT_EQ(b->gameManager().getCell(e.cell / 9, e.cell % 9).getNumber(), e.digit);
    EXPECT_EQ(saved()[static_cast<std::size_t>(e.cell)], static_cast<char>('0' + e.digit));
    EXPECT_EQ(b->gameManager().getScore(), score);
    EXPECT_EQ(state->getScore(), score);
    EXPECT_EQ(state->getHints(), hints);

    if (p.pro) {
        // Undo takes it back like a typed digit, and typing it then earns nothing either.
        advance(1.0);
        ASSERT_TRUE(tap("btnUndo"));
        EXPECT_EQ(b->gameManager().getCell(e.cell / 9, e.cell % 9).getNumber(), 0);
        EXPECT_EQ(saved()[static_cast<std::size_t>(e.cell)], '0');
        if (b->gameManager().getSelectedCell().getIndex() != e.cell) {
            ASSERT_TRUE(tap(cellName("cellEmpty", e.cell / 9, e.cell % 9)));
        }
        ASSERT_TRUE(tap("footerBlock" + std::to_string(e.digit)));
        EXPECT_EQ(b->gameManager().getCell(e.cell / 9, e.cell % 9).getNumber(), e.digit);
        EXPECT_EQ(state->getScore(), score);
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ExplainPlaces,
                         ::testing::Values(PlaceCase{"NormalEnter", false, "enter", true},
                                           PlaceCase{"NormalTap", false, "btnExplainApply", false},
                                           PlaceCase{"ProEnter", true, "enter", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// Apply of an elimination

TEST_F(ExplainBoard, ApplyTakesTheCandidatesFromTheNotesAndStoresThem) {
    state->setGameMode(core::GAME_MODE::HARD);
    GameplayScene* b = open();
    ASSERT_TRUE(boardtest::playSinglesUntilElimination(*b));
    boardtest::noteCandidates(*b);
    ASSERT_TRUE(press("e"));
    ASSERT_TRUE(b->isExplaining());
    const puzzles::Explanation e = *b->explanation();
    ASSERT_EQ(e.cell, -1);
    ASSERT_FALSE(e.eliminations.empty());
    EXPECT_TRUE(e.missingNotes.empty());  // every candidate is noted
    EXPECT_TRUE(labelText("explainPanel/lblExplainNote").empty());
    // Each removed candidate is marked in its cell, apart from the pattern's.
    for (auto [cell, mask] : e.eliminations) {
        const int d = puzzles::lowDigit(mask);
        EXPECT_TRUE(visible("explainRemoved_" + std::to_string(cell / 9 + 1) + "_" +
                            std::to_string(cell % 9 + 1) + "_" + std::to_string(d)))
            << cell;
    }
    const int before = b->gameManager().getScore();
    ASSERT_TRUE(press("enter"));
    EXPECT_FALSE(b->isExplaining());
    for (auto [cell, mask] : e.eliminations) {
        const core::Cell shown = b->gameManager().getCell(cell / 9, cell % 9);
        const std::string stored = savedNotes(cell);
        for (int d = 1; d <= 9; ++d) {
            if (mask & puzzles::bitOf(d)) {
                EXPECT_EQ(std::count(shown.notes().begin(), shown.notes().end(), d), 0) << cell;
                EXPECT_EQ(stored.find(static_cast<char>('0' + d)), std::string::npos)
                    << cell << " stores " << stored;
            }
        }
        EXPECT_FALSE(stored.empty()) << cell;  // only the removed candidates went
    }
    EXPECT_EQ(b->gameManager().getScore(), before);
    // Applied, the step is shown in the notes: the next Explain shows another.
    ASSERT_TRUE(press("e"));
    ASSERT_TRUE(b->isExplaining());
    EXPECT_NE(b->explanation()->eliminations, e.eliminations);
}

// A player who keeps no notes still moves on: the cells the step acts on are noted with what
// is left in them, so the step shows and the next Explain shows another.
TEST_F(ExplainBoard, ApplyWithoutNotesNotesTheCellsItActsOn) {
    state->setGameMode(core::GAME_MODE::HARD);
    GameplayScene* b = open();
    ASSERT_TRUE(boardtest::playSinglesUntilElimination(*b));
    ASSERT_TRUE(press("e"));
    const puzzles::Explanation e = *b->explanation();
    ASSERT_EQ(e.cell, -1);
    ASSERT_TRUE(press("enter"));
    for (auto [cell, mask] : e.eliminations) {
        const std::string stored = savedNotes(cell);
        EXPECT_NE(stored.find(static_cast<char>('0' + solution(cell))), std::string::npos)
            << cell << " stores " << stored;
        for (int d = 1; d <= 9; ++d) {
            if (mask & puzzles::bitOf(d)) {
                EXPECT_EQ(stored.find(static_cast<char>('0' + d)), std::string::npos)
                    << cell << " stores " << stored;
            }
        }
    }
    ASSERT_TRUE(press("e"));
    ASSERT_TRUE(b->isExplaining());
    EXPECT_TRUE(b->explanation()->cell >= 0 || b->explanation()->eliminations != e.eliminations);
}

TEST_F(ExplainBoard, NotesLackingAPatternCandidateAreToldAndMarked) {
    state->setGameMode(core::GAME_MODE::HARD);
    GameplayScene* b = open();
    ASSERT_TRUE(boardtest::playSinglesUntilElimination(*b));
    const puzzles::Explanation step = b->session().explain();
    ASSERT_FALSE(step.pattern.empty());
    auto [cell, mask] = step.pattern.front();
    const int lacked = puzzles::lowDigit(mask);
    boardtest::noteCandidates(*b, {{cell, lacked}});
    ASSERT_TRUE(press("e"));
    ASSERT_TRUE(b->isExplaining());
    EXPECT_EQ(labelText("explainPanel/lblExplainNote"),
              platform::LocManager::GetInstance()->GetString("txtExplainMissingNotes"));
    EXPECT_TRUE(visible("explainMissing_" + std::to_string(cell / 9 + 1) + "_" +
                        std::to_string(cell % 9 + 1) + "_" + std::to_string(lacked)));
}

// ---------------------------------------------------------------------------------------
// Close

TEST_F(ExplainBoard, CloseLeavesTheBoardAndTheStoreAsTheyWere) {
    GameplayScene* b = open();
    playRight(firstEmpty());
    advance(1.0);
    ASSERT_TRUE(tap("btnPencil"));
    const int noted = firstEmpty();
    ASSERT_TRUE(tap(cellName("cellEmpty", noted / 9, noted % 9)));
    ASSERT_TRUE(tap("btnNoteOn" + std::to_string(solution(noted))));
    ASSERT_TRUE(tap("btnPen"));
    const Snapshot before = snapshot();
    // Escape, a tap on Close, and the focus ring: Tab to Apply, Tab to Close, Enter.
    for (const char* way : {"escape", "btnExplainClose", "focus"}) {
        ASSERT_TRUE(press("e"));
        ASSERT_TRUE(b->isExplaining()) << way;
        // The board under the panel takes no input meanwhile.
        ASSERT_TRUE(press(std::to_string(solution(noted))));
        press("delete");
        if (std::string(way) == "escape") {
            ASSERT_TRUE(press(way));
        } else if (std::string(way) == "focus") {
            ASSERT_TRUE(press("tab"));
            ASSERT_TRUE(press("tab"));
            auto focused = automation->execute("focus");
            ASSERT_TRUE(focused && focused->find("btnExplainClose") != std::string::npos)
                << (focused ? *focused : "");
            ASSERT_TRUE(press("enter"));
        } else {
            ASSERT_TRUE(tap(way));
        }
        EXPECT_FALSE(b->isExplaining()) << way;
        EXPECT_EQ(find("explainMarks"), nullptr) << way;
        EXPECT_TRUE(visible("footerParentNode")) << way;
        EXPECT_TRUE(snapshot() == before) << way;
        // Escape closed the panel only: no exit dialog.
        EXPECT_EQ(b->getDialog(GameplayScene::Slot::Exit), nullptr) << way;
    }
}

// ---------------------------------------------------------------------------------------
// A wrong digit first

TEST_F(ExplainBoard, AWrongDigitIsPointedAtAndNothingIsApplied) {
    state->SetProModeOpned(true);
    GameplayScene* b = open();
    const int wrong = firstEmpty();
    ASSERT_TRUE(tap(cellName("cellEmpty", wrong / 9, wrong % 9)));
    ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(wrong) % 9 + 1)));
    advance(1.0);
    const Snapshot before = snapshot();
    ASSERT_TRUE(press("e"));
    ASSERT_TRUE(b->isExplaining());
    EXPECT_EQ(b->explanation()->kind, ExplainKind::WrongDigit);
    EXPECT_EQ(b->explanation()->cell, wrong);
    EXPECT_EQ(labelText("explainPanel/lblExplainText"),
              platform::LocManager::GetInstance()->GetString("txtExplainWrongDigit"));
    EXPECT_EQ(find("btnExplainApply"), nullptr);  // only Close: the digit is the player's to fix
    EXPECT_TRUE(visible("explainPanel/btnExplainClose"));
    ASSERT_TRUE(press("enter"));  // Enter closes when there is nothing to apply
    EXPECT_FALSE(b->isExplaining());
    EXPECT_TRUE(snapshot() == before);
}

// ---------------------------------------------------------------------------------------
// Not in play

TEST_F(ExplainBoard, DoesNothingUnderADialogOrOnAFinishedBoard) {
    GameplayScene* b = open();
    ASSERT_TRUE(tap("btnSettings"));
    ASSERT_NE(b->getDialog(GameplayScene::Slot::Settings), nullptr);
    press("e");
    EXPECT_FALSE(b->isExplaining());
    b->handleBackButton();
    ASSERT_EQ(b->getDialog(GameplayScene::Slot::Settings), nullptr);

    for (int i = 0; i < 81; ++i) {
        if (b->gameManager().getCell(i / 9, i % 9).getNumber() == 0) {
            playRight(i);
            if (b->isAnimating()) {
                advance(1.0);
            }
        }
    }
    ASSERT_TRUE(b->session().isWon());
    press("e");
    EXPECT_FALSE(b->isExplaining());
    advance(4.0);  // the result layer
    press("e");
    EXPECT_FALSE(b->isExplaining());
    EXPECT_EQ(find("explainPanel"), nullptr);
}

}  // namespace
