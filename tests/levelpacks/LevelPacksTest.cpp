// The level-pack overview and the level list: which tab and packs show, opening a pack,
// level cards and their batches, starting a level, the way back.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/StoreConfig.h"
#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/base/FileSource.h"
#include "gui/levelpacks/LevelButton.h"
#include "gui/levelpacks/LevelPackButton.h"
#include "tests/levelpacks/PackFixture.h"

namespace {

using core::GAME_MODE;
using packtest::PackTest;

// Walks through the pack overview, the level list and the start of a level, checking the state,
// the cards and the screen on show. The state links the screens: the overview takes its tab from
// the stored mode and the all flag, a pack card stores its difficulty, and the level list builds
// its cards from that. Tests therefore set the state before they open a screen. Positions in this
// list serve as tab indices, with the difficulties at 0 to 4 and the all tab at 5.
const char* const kTabs[] = {"btnFlash", "btnEasy", "btnMedium", "btnHard", "btnExpert", "btnAll"};

// The enabled state of the six tabs, in tab order.
std::vector<bool> tabsEnabled(const gui::TouchSceneLayer* o) {
    std::vector<bool> out;
    for (const char* name : kTabs) {
        auto* tab = o->findChild<engine::Button>(std::string("buttonNodes/") + name);
        // A tab that cannot be found is reported as false, the same as a disabled one.
        out.push_back(tab && tab->isEnabled());
    }
    return out;
}

std::vector<std::string> cardNames(const gui::TouchSceneLayer* o) {
    std::vector<std::string> out;
    for (const LevelPackButton& card : o->packButtons()) {
        // A card without a button gives an empty name and so keeps its place in the list.
        out.push_back(card.getButton() ? card.getButton()->getName() : "");
    }
    return out;
}

// ---- overview

TEST_F(PackTest, OverviewOpensOnTheTabLastUsed) {
    struct Case {
        bool all;
        GAME_MODE mode;
        int selectedTab;
        std::vector<std::string> cards;
    };
    // The all flag wins over the stored mode: the third case has EASY stored, yet tab 5 is the
    // selected one and not tab 1.
    const Case cases[] = {
        {false, GAME_MODE::FLASH, 0, {"SV_FL_1"}},  // a first visit stores nothing
        {false, GAME_MODE::HARD, 3, {"SV_HA_1"}},
        {true, GAME_MODE::EASY, 5, {"SV_FL_1", "SV_EA_1", "SV_ME_1", "SV_HA_1", "SV_EP_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "all " << c.all << " mode " << core::toIndex(c.mode));
        state->setLevelPackModeAll(c.all);
        state->setGameMode(c.mode);
        gui::TouchSceneLayer* o = openOverview();
        ASSERT_NE(o, nullptr);
        // The selected tab is the disabled one. For HARD the expected list is true, true, true,
        // false, true, true.
        std::vector<bool> expected(6, true);
        expected[static_cast<std::size_t>(c.selectedTab)] = false;
        EXPECT_EQ(tabsEnabled(o), expected);
        EXPECT_EQ(cardNames(o), c.cards);
    }
}

TEST_F(PackTest, FirstVisitSeedsProgressAndCountsItOnTheCard) {
    // Three flash games were finished before the packs were ever opened.
    store.setIntegerForKey(core::Config::LEVEL_INDEX_KEYS[0], 3);
    gui::TouchSceneLayer* o = openOverview();
    ASSERT_NE(o, nullptr);
    // The flag records that seeding has taken place, and tests that set it themselves keep their
    // own lists of completed levels.
    EXPECT_TRUE(state->isProModeLevelsUpdated());
    ASSERT_EQ(o->packButtons().size(), 1u);
    EXPECT_EQ(o->packButtons()[0].getTitleLabel()->getString(), "Puzzle Pack : 1");
    EXPECT_EQ(o->packButtons()[0].getSolvedLabel()->getString(), "Solved : 3 / 200");
    EXPECT_EQ(o->packButtons()[0].getThirdLabel()->getString(), "");

    // Seeding is done once: a later visit does not add the same levels again.
    state->setProModeCompletedLevels(0, "_0__1__2__9_");
    o = openOverview();
    // The list holds the four levels 0, 1, 2 and 9, and the card counts exactly those.
    EXPECT_EQ(o->packButtons()[0].getSolvedLabel()->getString(), "Solved : 4 / 200");
}

TEST_F(PackTest, AllTabShowsFivePacksAndAPackOpensItsDifficulty) {
    // Marked as seeded, so that opening the overview leaves the list below as it is.
    state->setProModeLevelsUpdated(true);
    state->setProModeCompletedLevels(2, "_4__12__199__250_");  // 250 is no level of a pack
    gui::TouchSceneLayer* o = openOverview();
    ASSERT_TRUE(tap("btnAll"));
    EXPECT_TRUE(state->getLevelPackModeAll());
    ASSERT_EQ(o->packButtons().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // On the all tab packs are numbered by position, although each button name ends in _1.
        EXPECT_EQ(o->packButtons()[static_cast<std::size_t>(i)].getTitleLabel()->getString(),
                  "Puzzle Pack : " + std::to_string(i + 1));
    }
    // Levels 4, 12 and 199 count. A pack has 200 levels numbered from 0, so 199 is the last one
    // and 250 is left out.
    EXPECT_EQ(o->packButtons()[2].getSolvedLabel()->getString(), "Solved : 3 / 200");
    EXPECT_EQ(o->packButtons()[0].getSolvedLabel()->getString(), "Solved : 0 / 200");

    // Pressing the all tab has not touched the mode, so the change to MEDIUM below comes from the
    // card.
    ASSERT_EQ(state->getGameMode(), GAME_MODE::FLASH);
    ASSERT_TRUE(tap("SV_ME_1"));
    EXPECT_EQ(shownScreen(), "LevelPackScene");
    EXPECT_EQ(state->getGameMode(), GAME_MODE::MEDIUM);
    EXPECT_EQ(gui::LevelPackScene::levelPackNumber, 1);
    EXPECT_EQ(levels()->levelButtons()[0].getButton()->getName(), "ME_0");
}

TEST_F(PackTest, DifficultyTabSlidesTheNewPackInAndIgnoresTapsMeanwhile) {
    gui::TouchSceneLayer* o = openOverview();
    ASSERT_TRUE(tap("btnHard"));
    EXPECT_EQ(state->getGameMode(), GAME_MODE::HARD);
    EXPECT_FALSE(state->getLevelPackModeAll());
    EXPECT_TRUE(o->isAnimating());
    // The tabs switch when the slide begins, not when it ends.
    EXPECT_EQ(tabsEnabled(o), (std::vector<bool>{true, true, true, false, true, true}));

    ASSERT_TRUE(tap("btnEasy"));  // during the slide: nothing
    EXPECT_EQ(state->getGameMode(), GAME_MODE::HARD);

    director->advance(0.3);
    EXPECT_FALSE(o->isAnimating());
    EXPECT_EQ(cardNames(o), std::vector<std::string>{"SV_HA_1"});
    // The slide must leave the list at rest in the middle of the 480 by 800 screen.
    EXPECT_EQ(o->getListView()->getPosition(), engine::Vec2(240, 400));
    ASSERT_TRUE(tap("btnEasy"));
    EXPECT_EQ(state->getGameMode(), GAME_MODE::EASY);
}

TEST_F(PackTest, PressThatDidNotEndOnTheCardItBeganOnOpensNothing) {
    state->setLevelPackModeAll(true);
    // With the all tab selected there are several cards, which a touch needs in order to begin on
    // one and end on another.
    gui::TouchSceneLayer* o = openOverview();
    engine::Node* flash = o->packButtons()[0].getButton();
    engine::Node* easy = o->packButtons()[1].getButton();

    // A drag from one card to the next scrolls the list and presses nothing.
    drag(centreOf(flash), centreOf(easy));
    EXPECT_EQ(shownScreen(), "TouchSceneLayer");

    // Even if a card reports a press, a touch that began on another card is no press.
    director->handleTouchBegan(1, centreOf(flash));
    director->handleTouchEnded(1, centreOf(easy));
    std::string name = "SV_EA_1";
    // Sent by hand to stand for a card that reports a press after such a touch. The event carries
    // a pointer to the name, which must stay alive until the dispatch returns.
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_PACK_BTN_CLICK, &name);
    EXPECT_EQ(shownScreen(), "TouchSceneLayer");
    EXPECT_EQ(state->getGameMode(), GAME_MODE::FLASH);
}

TEST_F(PackTest, PackNameWithoutAKnownDifficultyKeepsTheMode) {
    state->setGameMode(GAME_MODE::HARD);
    gui::TouchSceneLayer* o = openOverview();
    // The press is told apart by the button's name. XX matches no difficulty, so the level list
    // still opens, but with the mode that was stored.
    o->packButtons()[0].getButton()->setName("SV_XX_1");
    ASSERT_TRUE(tap("SV_XX_1"));
    EXPECT_EQ(shownScreen(), "LevelPackScene");
    EXPECT_EQ(state->getGameMode(), GAME_MODE::HARD);
}

TEST_F(PackTest, BackLeavesEachScreenTheWayItShould) {
    openOverview();
    backKey();
    EXPECT_TRUE(director->isTransitionRunning()) << "the menu slides in";
    EXPECT_EQ(shownScreen(), "MainMenuScene");

    openLevels(GAME_MODE::EASY);
    // Lets the opening of the list finish, so a transition seen after the back key could come from
    // nothing else.
    director->advance(0.6);
    backKey();
    EXPECT_FALSE(director->isTransitionRunning()) << "the overview comes at once";
    EXPECT_EQ(director->getContentScene()->getChildren()[0]->getName(), "TouchSceneLayer");

    openLevels(GAME_MODE::EASY);
    ASSERT_TRUE(tap("btnback"));
    EXPECT_EQ(director->getContentScene()->getChildren()[0]->getName(), "TouchSceneLayer");
}

// ---- level list

TEST_F(PackTest, LevelCardsShowNumberDifficultyAndEmptyCells) {
    // The files hold a two-digit count and a line break per level, which is three characters.
    // Level 10 therefore starts at 10 * 3 = 30, and level 0 at 0.
    const std::string hard = *files.getStringFromFile("emptycells-hard");
    const std::string expert = *files.getStringFromFile("emptycells-expert");
    struct Case {
        GAME_MODE mode;
        int index;
        std::string name, difficulty, emptyCells;
    };
    const Case cases[] = {
        {GAME_MODE::FLASH, 0, "FL_0", "Flash", "33"},
        {GAME_MODE::EASY, 0, "EA_0", "Easy", "43"},
        {GAME_MODE::MEDIUM, 49, "ME_49", "Medium", "51"},
        {GAME_MODE::HARD, 10, "HA_10", "Hard", hard.substr(30, 2)},
        {GAME_MODE::EXPERT, 0, "EP_0", "Expert", expert.substr(0, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::LevelPackScene* l = openLevels(c.mode);
        ASSERT_NE(l, nullptr);
        // The list opens with its first 50 cards, so the indices in the table must stay below 50.
        ASSERT_EQ(l->levelButtons().size(), 50u);
        const LevelButton& card = l->levelButtons()[static_cast<std::size_t>(c.index)];
        EXPECT_EQ(card.getButton()->getName(), c.name);
        // Tags count from 1 while names count from 0: the card ME_49 has tag 50.
        EXPECT_EQ(card.getButton()->getTag(), c.index + 1);
        EXPECT_EQ(card.getNumberLabel()->getString(), std::to_string(c.index + 1));
        EXPECT_EQ(card.getDifficultyLabel()->getString(), c.difficulty);
        EXPECT_EQ(card.getEmptyCellsCaption()->getString(), "Empty cells :");
        EXPECT_EQ(card.getEmptyCellsLabel()->getString(), c.emptyCells);
    }
}

// The game's files, with some of them replaced or taken away.
class ChangedFiles final : public engine::FileSource {
  public:
    // Keeps a reference to the base and no copy, so the base must outlive this object.
    explicit ChangedFiles(const engine::FileSource& base) : base_(base) {}
    // A string replaces a file's content, and an empty optional makes the file missing. Names that
    // are not listed go through to the base. The transparent comparison lets a string_view be
    // looked up without building a string.
    std::map<std::string, std::optional<std::string>, std::less<>> changed;

    std::optional<std::string> getStringFromFile(std::string_view name) const override {
        auto it = changed.find(name);
        return it != changed.end() ? it->second : base_.getStringFromFile(name);
    }
    bool isFileExist(std::string_view name) const override {
        auto it = changed.find(name);
        return it != changed.end() ? it->second.has_value() : base_.isFileExist(name);
    }
    std::string fullPathForFilename(std::string_view name) const override {
        // Replaced content exists in memory alone, so there is no path to give for it.
        return changed.contains(name) ? std::string() : base_.fullPathForFilename(name);
    }

  private:
    const engine::FileSource& base_;
};

TEST_F(PackTest, ShortOrMissingEmptyCellFilesLeaveThoseCountsBlank) {
    ChangedFiles changed(files);
    // The third entry is a single digit, and its card must stay blank instead of showing 5.
    changed.changed["emptycells-hard"] = "54\n55\n5";  // two levels and a cut-off third
    changed.changed["emptycells-expert"] = std::nullopt;
    director->setFileSource(&changed);
    // Whatever happens below, the screen and the director let go of `changed` before it goes.
    struct Restore {
        engine::Director* d;
        const engine::FileSource* f;
        // Runs on a failed ASSERT too. Locals are destroyed in reverse order, so this happens
        // while the changed files still exist.
        ~Restore() {
            d->replaceScene(engine::Scene::create());  // the list holds the changed files
            // Steps one frame so that the scene change takes effect before the file source is put
            // back.
            d->advance(1.0 / 60);
            d->setFileSource(f);
        }
    } restore{director.get(), &files};

    gui::LevelPackScene* l = openLevels(GAME_MODE::HARD);
    ASSERT_EQ(l->levelButtons().size(), 50u);
    EXPECT_EQ(l->levelButtons()[0].getEmptyCellsLabel()->getString(), "54");
    EXPECT_EQ(l->levelButtons()[1].getEmptyCellsLabel()->getString(), "55");
    EXPECT_EQ(l->levelButtons()[2].getEmptyCellsLabel()->getString(), "");
    EXPECT_EQ(l->levelButtons()[49].getEmptyCellsLabel()->getString(), "");

    l = openLevels(GAME_MODE::EXPERT);
    ASSERT_EQ(l->levelButtons().size(), 50u);
    // The file is missing altogether here, and the cards must still be built, just without a
    // count.
    EXPECT_EQ(l->levelButtons()[0].getEmptyCellsLabel()->getString(), "");
}

TEST_F(PackTest, OnlyCompletedLevelsCarryTheSolvedSeal) {
    state->setProModeLevelsUpdated(true);
    // The 2 is the position of the medium difficulty, which is the mode opened next.
    state->setProModeCompletedLevels(2, "_0__7__17_");
    gui::LevelPackScene* l = openLevels(GAME_MODE::MEDIUM);
    std::vector<int> sealed;
    for (const LevelButton& card : l->levelButtons()) {
        if (card.getButton()->getChildByName("sprSolved")) {
            // The tag is one more than the level's index, so the seal on level 7 is found on the
            // card with tag 8.
            sealed.push_back(card.getButton()->getTag() - 1);
        }
    }
    EXPECT_EQ(sealed, (std::vector<int>{0, 7, 17}));  // "_1_" is not found inside "_17_"
}

TEST_F(PackTest, PressingALevelStartsItInTrainingModeWithoutTheSavedGame) {
    // Everything the press has to reset is first given another value, so that none of the checks
    // below can pass on a default.
    state->SetProModeOpned(true);
    state->SetTrainingModeOpned(false);
    state->setAutoFillNotesBtn(true);
    state->setNumberPaintingBtn(true);
    state->setFloatingKeysBtn(true);
    state->setAutoFillNotes("1_2_#");
    state->setGameMode(GAME_MODE::MEDIUM);
    // The results of these two calls are dropped. They are made for the medium game they leave in
    // the state, which the pressed level has to replace.
    state->getGameLevel(GAME_MODE::MEDIUM);
    state->getGameSolution(GAME_MODE::MEDIUM);
    state->setCanResumeGame(true);
    state->setWrongAttemptCellsData({{4, "5"}});
    state->setCorrectAttemptIndexs({4});

    openLevels(GAME_MODE::EASY);
    director->advance(0.6);
    ASSERT_TRUE(tapNow("EA_3"));
    // The number in the button's name is the level's index, so EA_3 starts level 3.
    EXPECT_EQ(state->getGameCurrentLevel(), 3);
    EXPECT_EQ(state->getGameMode(), GAME_MODE::EASY);
    EXPECT_TRUE(state->isLevelPackOpned());
    EXPECT_FALSE(state->IsProModeOpened());
    EXPECT_TRUE(state->IsTrainingModeOpened());
    EXPECT_FALSE(state->getAutoFillNotesBtn());
    EXPECT_FALSE(state->getNumberPaintingBtn());
    EXPECT_FALSE(state->getFloatingKeysBtn());
    EXPECT_EQ(state->getAutoFillNotes(), "");
    EXPECT_TRUE(state->getWrongAttemptCellData().empty());
    EXPECT_TRUE(state->getcorrectAttemptIndexs().empty());
    EXPECT_FALSE(state->getCanResumeGame());
    // The board took the pressed level of the easy file, not the saved medium game.
    EXPECT_EQ(shownScreen(), "GameplayScene");
    std::string board;
    ASSERT_TRUE(state->getSavedLevel(&board));
    // Compares the stored board with level 3 as it stands in the easy file.
    EXPECT_EQ(board, state->getRawLevel("levels-easy", 3));
}

TEST_F(PackTest, ADragOrATouchEndingOnAnotherCardStartsNothing) {
    gui::LevelPackScene* l = openLevels(GAME_MODE::EASY);
    director->advance(0.6);
    engine::Node* first = l->levelButtons()[1].getButton();
    engine::Node* second = l->levelButtons()[2].getButton();
    // Goes from the later card to the earlier one and must leave the level list on show.
    drag(centreOf(second), centreOf(first));  // the list scrolls; the card is not pressed
    EXPECT_EQ(shownScreen(), "LevelPackScene");

    // A touch that began on one card and ended on another is no press, whatever is reported.
    director->handleTouchBegan(1, centreOf(second));
    director->handleTouchEnded(1, centreOf(first));
    int index = 2;
    // The event hands over a pointer to the index, so the variable has to live until the dispatch
    // returns.
    director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_LEVEL_BTN_CLICK,
                                                        &index);
    EXPECT_EQ(shownScreen(), "LevelPackScene");
    // The flag is set when a level starts, so it would give away a start even if the screen had
    // not changed yet.
    EXPECT_FALSE(state->isLevelPackOpned());
}

TEST_F(PackTest, FurtherBatchesLoadOnePerScrollToTheEnd) {
    state->setGameMode(GAME_MODE::FLASH);
    director->runWithScene(
        engine::TransitionSlideInR::create(0.5f, gui::LevelPackScene::createScene(1, "0")));
    // Stops early in the half-second slide, so the list exists but has not arrived yet.
    director->advance(0.05);
    gui::LevelPackScene* l = levels();
    ASSERT_NE(l, nullptr);
    gui::PackListView* list = l->getListView();
    // While the list is still sliding in nothing loads.
    list->jumpToBottom();
    director->advance(1.0 / 60);
    EXPECT_FALSE(l->isLoading());
    director->advance(0.6);
    // Reaching the bottom can start a load from here on.
    ASSERT_TRUE(l->isReady());

    // Where the list must stand after batches 2, 3 and 4, as a share of its full scroll range.
    const float shares[] = {0.6f, 0.7f, 0.8f};
    for (int batch = 2; batch <= 4; ++batch) {
        SCOPED_TRACE(batch);
        list->jumpToBottom();
        director->advance(1.0 / 60);
        EXPECT_TRUE(l->isLoading());
        EXPECT_TRUE(l->getChildByName("sprLoading")->isVisible());
        // The counter rises when a load starts, whereas nextLevelNumber() rises when it ends.
        // During batch 2 they read 2 and 50, and afterwards 2 and 100.
        EXPECT_EQ(l->batchCounter(), batch);
        director->advance(1.0);  // the spacer is still in view: no second load queues
        EXPECT_EQ(l->batchCounter(), batch);
        EXPECT_EQ(l->nextLevelNumber(), 50 * (batch - 1));
        // Together with the second before, this makes a little over two seconds, by which time the
        // batch must be in place.
        director->advance(1.05);
        EXPECT_FALSE(l->isLoading());
        EXPECT_FALSE(l->getChildByName("sprLoading")->isVisible());
        EXPECT_EQ(l->nextLevelNumber(), 50 * batch);
        EXPECT_EQ(l->levelButtons().size(), static_cast<std::size_t>(50 * batch));
        // Batch 2 uses the share at position 0, so the offset must be 0.6 of the new maximum, give
        // or take 1.
        EXPECT_NEAR(list->getScrollOffset(), shares[batch - 2] * list->getMaxScroll(), 1.0);
        // One spacer before the cards and one after the last batch.
        EXPECT_EQ(list->getItemCount(), static_cast<std::size_t>(50 * batch + 2));
        // The closing spacer takes the tag after the last card's, for example 101 once 100 cards
        // are loaded.
        EXPECT_EQ(list->getItem(list->getItemCount() - 1)->getTag(), 50 * batch + 1);
    }
    // All 200 levels are loaded, so reaching the bottom again must start nothing, even after more
    // time than a batch takes.
    list->jumpToBottom();
    director->advance(2.5);
    EXPECT_FALSE(l->isLoading());
    EXPECT_EQ(l->levelButtons().size(), 200u);
    EXPECT_EQ(l->levelButtons().back().getButton()->getName(), "FL_199");
}

TEST_F(PackTest, CardNumberFiftyOneAtTheBottomLoadsNothing) {
    gui::LevelPackScene* l = openLevels(GAME_MODE::FLASH);
    director->advance(0.6);
    gui::PackListView* list = l->getListView();
    // Loads the second batch, which puts card 51 in the list and moves the closing spacer behind
    // card 100.
    list->jumpToBottom();
    director->advance(2.1);
    ASSERT_EQ(l->levelButtons().size(), 100u);
    // Card 51 (tag 51, like the first batch's spacer) at the bottom of the view.
    engine::Node* card51 = l->levelButtons()[50].getButton();
    // Its lower edge just inside the view; card 52 starts below the view.
    const float viewBottom = list->convertToWorldSpace({0, 0}).y;
    const float cardBottom = card51->convertToWorldSpace({0, 0}).y;
    // Changes the offset by the distance the card has to travel. With the view's bottom at 100 and
    // the card's at 300 the change is -199, which lowers the card to 101, just inside the view.
    list->setScrollOffset(list->getScrollOffset() + viewBottom + 1 - cardBottom);
    // Without the right card at the bottom the checks below would pass for the wrong reason.
    ASSERT_EQ(list->bottomItemInView()->getTag(), 51);
    director->advance(0.1);
    EXPECT_FALSE(l->isLoading());
    // Still 2 from the second batch, so the shared tag was not taken for the spacer.
    EXPECT_EQ(l->batchCounter(), 2);
}

}  // namespace
