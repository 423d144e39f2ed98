// The named store operations of the menus and side screens: each choice is one store group,
// so a process killed inside it keeps all of the choice or none of it, and the rules they
// carry (auto-fill put away in pro mode, the like reward once) hold.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../core/GroupingStore.h"
#include "core/Config.h"
#include "core/GameStateManager.h"
#include "engine/base/FileSource.h"

namespace core::test {
namespace {

// Runs the named operations of GameStateManager against a store that logs its writes and groups
// and can be killed after a chosen number of them. One test goes through a table of operations and
// replays each with a kill at every write before the last, comparing what the store kept with the
// state before the choice. The other tests follow single rules through setters, the operation and
// getters. A restart is played by building a second manager on the store's survivor. The manager
// is constructed from the store and the files, so those two members must stay declared before it.
class OperationsTest : public ::testing::Test {
  protected:
    GroupingStore store;
    engine::MemoryFileSource files;
    GameStateManager state{store, files};
};

// One row of the kill test. An empty prepare tests false and is skipped, because calling an empty
// std::function would throw; run must return true on a prepared store.
struct OperationCase {
    const char* name;
    std::function<void(GameStateManager&)> prepare;
    std::function<bool(GameStateManager&)> run;
};

// Built once and returned by reference. Each operation needs something to write after its prepare,
// so leaving a pack level first starts one, and training mode first switches to pro. A row added
// here gets the full kill test.
const std::vector<OperationCase>& operationCases() {
    static const std::vector<OperationCase> cases = {
        {"start pack level", {}, [](GameStateManager& s) { return s.startPackLevel(7); }},
        {"start fresh game",
         {},
         [](GameStateManager& s) { return s.startFreshGame(GAME_MODE::HARD); }},
        {"pro mode", [](GameStateManager& s) { s.setAutoFillNotesBtn(true); },
         [](GameStateManager& s) { return s.choosePlayMode(true); }},
        {"training mode", [](GameStateManager& s) { s.choosePlayMode(true); },
         [](GameStateManager& s) { return s.choosePlayMode(false); }},
        {"like reward", {}, [](GameStateManager& s) { return s.collectLikeReward(); }},
        {"packs of", {}, [](GameStateManager& s) { return s.showPacksOf(GAME_MODE::MEDIUM); }},
        {"leave pack level", [](GameStateManager& s) { s.startPackLevel(3); },
         [](GameStateManager& s) { return s.leaveFinishedPackLevel(); }},
        {"no rank yet", {}, [](GameStateManager& s) { return s.recordNoRankYet(); }},
        {"player rank",
         {},
         [](GameStateManager& s) { return s.recordPlayerRank("1_ann_90_#", "ann", "1"); }},
        {"first run", {}, [](GameStateManager& s) { return s.applyFirstRunDefaults(); }},
        {"finished history",
         [](GameStateManager& s) {
             // One history record gives the operation something to drop.
             s.setWrongAttemptCellsData({{4, "5"}});
         },
         [](GameStateManager& s) { return s.dropFinishedHistory(); }},
    };
    return cases;
}

// The unkilled run tells how many writes the operation makes, and the inner loop then repeats it
// that many times. With four writes, the kill comes after 0, 1, 2 and 3 of them.
TEST_F(OperationsTest, EachOperationIsOneGroupAndAKillInsideKeepsNone) {
    for (const OperationCase& c : operationCases()) {
        SCOPED_TRACE(c.name);
        GroupingStore whole;
        GameStateManager wholeState(whole, files);
        if (c.prepare) {
            c.prepare(wholeState);
        }
        // Taken after prepare, so a killed run is compared with the prepared state and not with an
        // empty store.
        const auto before = whole.kept();
        // Without this the writes and groups of prepare would be counted as the operation's own.
        whole.clearLog();
        EXPECT_TRUE(c.run(wholeState));
        EXPECT_EQ(whole.groupsWithWrites(), 1);
        const auto writes = whole.writes().size();
        // With no writes the kill loop would not run at all and the case would pass without
        // proving anything.
        ASSERT_GE(writes, 1u);
        for (const auto& w : whole.writes()) {
            EXPECT_TRUE(w.grouped) << w.text;
        }

        // Killed after each write but the last: nothing of the choice survives.
        for (std::size_t kill = 0; kill < writes; ++kill) {
            GroupingStore killed;
            GameStateManager killedState(killed, files);
            if (c.prepare) {
                c.prepare(killedState);
            }
            // Armed only after prepare, so the prepared values are kept in full and the count
            // covers the operation alone.
            killed.killAfterWrites(static_cast<int>(kill));
            // The result is ignored here, since only what the store kept matters.
            c.run(killedState);
            EXPECT_EQ(killed.kept(), before) << "killed after " << kill << " writes";
        }
    }
}

// Pro mode sets the true choice aside and shows false. If the second press set aside again, it
// would save that false and training would bring back the wrong value.
TEST_F(OperationsTest, ProModePutsTheAutoFillChoiceAwayAndTrainingBringsItBack) {
    // Starts from a known mode, so the later press of pro is a real change.
    state.choosePlayMode(false);
    state.setAutoFillNotesBtn(true);
    state.choosePlayMode(true);
    EXPECT_TRUE(state.IsProModeOpened());
    EXPECT_FALSE(state.getAutoFillNotesBtn());
    // A second press of the mode already on must not put "off" away over the choice.
    state.choosePlayMode(true);
    state.choosePlayMode(false);
    EXPECT_FALSE(state.IsProModeOpened());
    EXPECT_TRUE(state.getAutoFillNotesBtn());
    // Nor does training pressed again bring back a stale choice over a newer one.
    state.setAutoFillNotesBtn(false);
    state.choosePlayMode(false);
    EXPECT_FALSE(state.getAutoFillNotesBtn());
}

// The list covers a switch to pro, a switch back, and training pressed while already on. The last
// one shows that the resume is dropped even when the mode does not change.
TEST_F(OperationsTest, EitherModeDropsTheResumableGame) {
    for (bool pro : {true, false, false}) {
        state.setCanResumeGame(true);
        state.choosePlayMode(pro);
        EXPECT_FALSE(state.getCanResumeGame()) << pro;
    }
}

// Everything the start must reset is first set the other way, so each check below proves a change
// and not a default.
TEST_F(OperationsTest, APackLevelStartsInTrainingModeWithNoAidsAndNoHistory) {
    state.choosePlayMode(true);
    state.setAutoFillNotesBtn(true);
    state.setNumberPaintingBtn(true);
    state.setFloatingKeysBtn(true);
    state.setCanResumeGame(true);
    state.setWrongAttemptCellsData({{4, "5"}});
    state.setAutoFillNotes("12");
    ASSERT_TRUE(state.startPackLevel(12));
    EXPECT_EQ(state.getGameCurrentLevel(), 12);
    EXPECT_FALSE(state.IsProModeOpened());
    EXPECT_TRUE(state.isLevelPackOpned());
    EXPECT_FALSE(state.getCanResumeGame());
    EXPECT_FALSE(state.getAutoFillNotesBtn());
    EXPECT_FALSE(state.getNumberPaintingBtn());
    EXPECT_FALSE(state.getFloatingKeysBtn());
    EXPECT_TRUE(state.getWrongAttemptCellData().empty());

    // Home from the result ends the pack game; from a plain game it leaves the resume alone.
    ASSERT_TRUE(state.leaveFinishedPackLevel());
    EXPECT_FALSE(state.isLevelPackOpned());
    state.setCanResumeGame(true);
    // Cleared after the resume flag is set, so the empty log at the end speaks only for the second
    // leave, which succeeds without writing.
    store.clearLog();
    EXPECT_TRUE(state.leaveFinishedPackLevel());
    EXPECT_TRUE(state.getCanResumeGame());
    EXPECT_TRUE(store.writes().empty());
}

TEST_F(OperationsTest, TheLikeRewardIsGivenOnceAndAKilledRewardCanBeCollectedAgain) {
    state.setHints(2);
    {
        // The kill happens on a copy, which leaves the fixture's store uncollected for the second
        // half of the test.
        GroupingStore killed = store.survivor();
        GameStateManager killedState(killed, files);
        killed.killAfterWrites(1);
        killedState.collectLikeReward();
        GroupingStore restarted = killed.survivor();
        GameStateManager again(restarted, files);
        // Neither the flag nor the hints survived. A kept flag without hints would lose the
        // reward, and kept hints without the flag would let it be taken twice.
        EXPECT_FALSE(again.getIsFBPopUpClicked());
        EXPECT_EQ(again.getHints(), 2);
    }
    EXPECT_TRUE(state.collectLikeReward());
    EXPECT_EQ(state.getHints(), 2 + Config::FB_LIKE_HINTS);
    // The refusal is told by the false result, and the hint count stays at one reward above 2.
    EXPECT_FALSE(state.collectLikeReward());
    EXPECT_EQ(state.getHints(), 2 + Config::FB_LIKE_HINTS);
}

// The kill falls inside the group, so not even the first three writes are kept. The restarted
// manager therefore still counts as a first run and returns true, and only its second call returns
// false.
TEST_F(OperationsTest, FirstRunDefaultsKilledHalfwayAreAppliedAgain) {
    store.killAfterWrites(3);
    state.applyFirstRunDefaults();
    GroupingStore restarted = store.survivor();
    GameStateManager again(restarted, files);
    EXPECT_TRUE(again.applyFirstRunDefaults());
    EXPECT_TRUE(again.getMelodyVolume());
    EXPECT_TRUE(again.getUseLevelBestScore());
    EXPECT_FALSE(again.applyFirstRunDefaults());
}

}  // namespace
}  // namespace core::test
