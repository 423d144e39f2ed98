// Level-pack progress: star blobs, their one-time creation and fill-in, completed levels.
#include "StateFixture.h"
#include "core/Keys.h"

namespace core::test {
namespace {

// Checks how stars and completed levels are kept for packs of 200 levels. A difficulty has a blob
// with one byte per level, in which training stars go into the low nibble and pro stars into the
// high one; completed levels are kept as text. The constructor creates the blobs before each test,
// while the difficulty counters are still at their start. Tests that need other counters at that
// moment build a second state on a store of their own, set the counters and only then create the
// blobs.
class LevelPack : public StateFixture {
  protected:
    LevelPack() { gsm.createUserDataOnce(); }
    // Reads the byte back through the state and not from the store; at() throws for a level
    // outside the blob instead of reading past it.
    std::uint8_t star(GAME_MODE mode, int level) const {
        return gsm.getUserFileStarsData(mode).at(static_cast<std::size_t>(level));
    }
};

TEST_F(LevelPack, BlobsAreCreatedOnceWithTheCountersOfThatMoment) {
    for (std::string_view key : Config::LEVEL_DATA_INDEX_KEYS) {
        EXPECT_EQ(store.getDataForKey(key), engine::Bytes(200, 0)) << key;
    }
    EXPECT_TRUE(gsm.isUserFileDataUpdated());
    gsm.setRankInUserData(3, 2, GAME_MODE::EASY);
    // Moves the counter after the blobs exist. The second creation must do nothing, so the end
    // index checked below is still 0 and not 40.
    gsm.setCurrentLevel(GAME_MODE::EASY, 40);
    gsm.createUserDataOnce();
    EXPECT_EQ(star(GAME_MODE::EASY, 3), 0x02) << "a second board entry must not wipe stars";
    EXPECT_EQ(store.getIntegerForKey(Keys::KEY_EASY_END_INDEX, -1), 0);

    engine::MemorySettingsStore other;
    GameStateManager state(other, files);
    // Here the counter is set before the creation, so 25 is recorded as the end index of hard,
    // while flash, whose counter was not set, gets 0.
    state.setCurrentLevel(GAME_MODE::HARD, 25);
    ASSERT_TRUE(state.createUserDataOnce());
    EXPECT_EQ(other.getIntegerForKey(Keys::KEY_HARD_END_INDEX, -1), 25);
    EXPECT_EQ(other.getIntegerForKey(Keys::KEY_FLASH_END_INDEX, -1), 0);
}

TEST_F(LevelPack, ACreationThatFailsIsTriedAgain) {
    engine::MemorySettingsStore other;
    GameStateManager state(other, files);
    // Makes one write fail during the creation. The done flag must then stay unset, or the second
    // call would skip the work and leave the blobs missing.
    other.failNextWrites(1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(state.createUserDataOnce());
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(state.isUserFileDataUpdated());
    EXPECT_TRUE(state.createUserDataOnce());
    EXPECT_EQ(other.getDataForKey(Keys::KEY_LEVEL_DATA_INDEX_FLASH), engine::Bytes(200, 0));
}

// One step of a sequence played on the same level; byteAfter is the whole byte after this step,
// with the stars of the earlier steps still in it.
struct Award {
    bool proMode;
    int stars;
    std::uint8_t byteAfter;
};

// Stars are combined as bits and not replaced: 1 then 2 in training gives 01 | 10 = 3, and 3 pro
// stars on top of 0x02 give 0x32. An award therefore never lowers a nibble.
TEST_F(LevelPack, StarsAreOredIntoTheirNibble) {
    const std::vector<std::pair<const char*, std::vector<Award>>> table = {
        {"training then pro", {{false, 2, 0x02}, {true, 3, 0x32}}},
        {"training twice", {{false, 1, 0x01}, {false, 2, 0x03}}},
        {"pro twice", {{true, 1, 0x10}, {true, 2, 0x30}, {true, 3, 0x30}}},
        {"pro then training", {{true, 2, 0x20}, {false, 3, 0x23}}},
    };
    // Each row gets a fresh level, and the step of two keeps a level between them that no row
    // awards. With a step of one, the check of level - 1 would meet the stars of the row before.
    int level = 7;
    for (const auto& [name, awards] : table) {
        SCOPED_TRACE(name);
        for (const Award& a : awards) {
            gsm.SetProModeOpned(a.proMode);
            ASSERT_TRUE(gsm.setRankInUserData(level, a.stars, GAME_MODE::MEDIUM));
            EXPECT_EQ(star(GAME_MODE::MEDIUM, level), a.byteAfter);
        }
        EXPECT_EQ(star(GAME_MODE::MEDIUM, level + 1), 0);
        EXPECT_EQ(star(GAME_MODE::MEDIUM, level - 1), 0);
        EXPECT_EQ(star(GAME_MODE::EASY, level), 0);
        level += 2;
    }
}

TEST_F(LevelPack, ACompletedGameAwardsItsLevel) {
    // Counter game: the level the counter pointed at before it advanced.
    drawStars({2, 3});
    gsm.setGameMode(GAME_MODE::MEDIUM);
    // Setting the counter awards a level itself: it takes the first draw, 2, for level 6, the one
    // before the new counter. The completed game below then takes the second draw, 3, for level 7.
    gsm.setCurrentLevel(GAME_MODE::MEDIUM, 7);
    gsm.saveStatsOnGameComplete();
    EXPECT_EQ(star(GAME_MODE::MEDIUM, 6), 0x02) << "from setting the counter to 7";
    EXPECT_EQ(star(GAME_MODE::MEDIUM, 7), 0x03);
    // Pack game at the last level of hard: byte 199 of hard, then expert level 0.
    drawStars({1});
    gsm.setLevelPackOpened(true);
    gsm.setGameMode(GAME_MODE::HARD);
    // The award has to be made before the game moves on. In the other order the star would land on
    // level 0 of expert and byte 199 of hard would stay empty.
    gsm.setGameCurrentLevel(199);
    gsm.saveStatsOnGameComplete();
    EXPECT_EQ(star(GAME_MODE::HARD, 199), 0x01);
    EXPECT_EQ(gsm.getGameMode(), GAME_MODE::EXPERT);
    EXPECT_EQ(gsm.getGameCurrentLevel(), 0);
}

// No draw is set on this state, so the built-in one runs. 200 levels are awarded once each, so a
// byte shows exactly one draw, and the upper limit of 3 also shows that the high nibble stays
// clear.
TEST_F(LevelPack, TheDefaultDrawGivesOneToThreeStars) {
    engine::MemorySettingsStore other;
    GameStateManager state(other, files);
    state.initUserData();
    for (int level = 0; level < 200; ++level) {
        state.setUserRankData(level, GAME_MODE::FLASH);
    }
    const engine::Bytes blob = state.getUserFileStarsData(GAME_MODE::FLASH);
    for (std::uint8_t b : blob) {
        ASSERT_TRUE(b >= 1 && b <= 3) << int(b);
    }
}

TEST_F(LevelPack, OutOfRangeLevelsAreIgnoredAndDamagedBlobsMended) {
    for (int level : {-1, 200, 5000}) {
        // The result is true although nothing is stored: a level outside 0 to 199 counts as
        // nothing to do and not as a failed write.
        EXPECT_TRUE(gsm.setRankInUserData(level, 3, GAME_MODE::FLASH));
    }
    EXPECT_EQ(gsm.getUserFileStarsData(GAME_MODE::FLASH), engine::Bytes(200, 0));
    EXPECT_TRUE(gsm.assignDataToBuffer(3, engine::Bytes(200, 0), 1, ""));

    // A blob of two bytes cannot hold level 150. The award must lengthen it to 200 bytes, keep the
    // two it had and add the new stars, with a message that names the damaged length.
    store.setDataForKey(Keys::KEY_LEVEL_DATA_INDEX_EASY, engine::Bytes{0x01, 0x20});
    testing::internal::CaptureStderr();
    ASSERT_TRUE(gsm.setRankInUserData(150, 2, GAME_MODE::EASY));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("2 bytes"), std::string::npos);
    const engine::Bytes mended = gsm.getUserFileStarsData(GAME_MODE::EASY);
    ASSERT_EQ(mended.size(), 200u);
    EXPECT_EQ(mended[0], 0x01);
    EXPECT_EQ(mended[1], 0x20);
    EXPECT_EQ(mended[150], 0x02);

    // A blob that is gone altogether is replaced by a full one during the award.
    store.deleteValueForKey(Keys::KEY_LEVEL_DATA_INDEX_HARD);
    ASSERT_TRUE(gsm.setRankInUserData(9, 1, GAME_MODE::HARD));
    EXPECT_EQ(gsm.getUserFileStarsData(GAME_MODE::HARD).size(), 200u);
}

TEST_F(LevelPack, FillInWalksThroughTheDifficultiesTenLevelsAtATime) {
    engine::MemorySettingsStore other;
    GameStateManager state(other, files);
    // Set before the creation, so 25 becomes the end of the fill-in for flash. The other counters
    // stay 0, which leaves those difficulties nothing to fill.
    state.setCurrentLevel(GAME_MODE::FLASH, 25);
    state.createUserDataOnce();
    state.setStarDraw([] { return 2; });
    auto filled = [&](GAME_MODE m) {
        int n = 0;
        for (std::uint8_t b : state.getUserFileStarsData(m)) {
            n += b != 0;
        }
        return n;
    };
    const std::vector<std::tuple<int, int, int>> afterCall = {
        // flash levels with stars, mode index, current index
        {10, 0, 20}, {20, 0, 30}, {25, 1, 10}, {25, 2, 10}, {25, 3, 10}, {25, 4, 10}, {25, 5, 10},
    };
    // The first two calls fill levels 0-9 and 10-19 and move the batch end to 20 and 30. The third
    // stops at 25, goes on to mode 1 and sets the batch end back to 10. Each later call passes one
    // difficulty with nothing to fill.
    for (const auto& [flashFilled, modeIndex, currentIndex] : afterCall) {
        ASSERT_TRUE(state.setRankInUserData());
        EXPECT_EQ(filled(GAME_MODE::FLASH), flashFilled);
        EXPECT_EQ(state.getCurrentModeIndex(), modeIndex);
        EXPECT_EQ(state.getCurrentIndex(), currentIndex);
        EXPECT_FALSE(state.getIsTotalFileUpdated());
    }
    EXPECT_EQ(filled(GAME_MODE::FLASH), 25);
    // The end is exclusive: a counter of 25 means that levels 0 to 24 were played.
    EXPECT_EQ(state.getUserFileStarsData(GAME_MODE::FLASH)[24], 0x02);
    EXPECT_EQ(state.getUserFileStarsData(GAME_MODE::FLASH)[25], 0x00);
    // The eighth call finds mode index 5, past the last difficulty, and only then sets the flag
    // that the fill-in is finished.
    ASSERT_TRUE(state.setRankInUserData());
    EXPECT_TRUE(state.getIsTotalFileUpdated());
    for (GAME_MODE m : {GAME_MODE::EASY, GAME_MODE::MEDIUM, GAME_MODE::HARD, GAME_MODE::EXPERT}) {
        EXPECT_EQ(filled(m), 0);
    }
}

TEST_F(LevelPack, FillInOfASmallCounterTakesItsLevelsFromZero) {
    engine::MemorySettingsStore other;
    GameStateManager state(other, files);
    // The end, 4, lies inside the first batch of ten, so the batch has to be cut to levels 0 to 3.
    state.setCurrentLevel(GAME_MODE::EASY, 4);
    state.createUserDataOnce();
    state.setStarDraw([] { return 3; });
    state.setRankInUserData();  // flash: nothing
    state.setRankInUserData();  // easy: levels 0-3
    const engine::Bytes easy = state.getUserFileStarsData(GAME_MODE::EASY);
    EXPECT_EQ(easy[0], 0x03);
    EXPECT_EQ(easy[3], 0x03);
    EXPECT_EQ(easy[4], 0x00);
}

TEST_F(LevelPack, CompletedLevelsAreRecordedOnceAndSeededFromTheCounters) {
    gsm.setGameMode(GAME_MODE::EASY);
    gsm.setCurrentLevel(GAME_MODE::EASY, 5);
    gsm.saveProModeLevelCompleted(GAME_MODE::EASY);
    gsm.saveProModeLevelCompleted(GAME_MODE::EASY);
    // The level comes from the difficulty's counter while no pack is open, and from the game's
    // current level once one is. Each level is written with an underscore on both sides, so
    // neighbours show two in a row.
    EXPECT_EQ(gsm.getProModeCompletedLevels(1), "_5_");
    gsm.setLevelPackOpened(true);
    gsm.setGameCurrentLevel(15);
    gsm.saveProModeLevelCompleted(GAME_MODE::EASY);
    gsm.setGameCurrentLevel(1);
    gsm.saveProModeLevelCompleted(GAME_MODE::EASY);
    EXPECT_EQ(gsm.getProModeCompletedLevels(1), "_5__15__1_");
    // "_1_" must not be found inside "_15_" or "_5__1".
    EXPECT_TRUE(GameStateManager::isLevelCompleted("_5__15__1_", 1));
    EXPECT_FALSE(GameStateManager::isLevelCompleted("_5__15_", 1));
    EXPECT_FALSE(GameStateManager::isLevelCompleted("_15_", 5));

    gsm.setCurrentLevel(GAME_MODE::EASY, 3);
    gsm.setCurrentLevel(GAME_MODE::HARD, 100000);
    ASSERT_TRUE(gsm.seedCompletedLevelsOnce());
    // A counter of 3 seeds levels 0, 1 and 2 behind what is already there. Level 1 now stands
    // twice, which makes no difference to a lookup by "_1_".
    EXPECT_EQ(gsm.getProModeCompletedLevels(1), "_5__15__1__0__1__2_");
    EXPECT_EQ(gsm.getProModeCompletedLevels(0), "");
    // The counter of 100000 is held to the size of the pack, so the text ends with level 199.
    const std::string hard = gsm.getProModeCompletedLevels(3);
    EXPECT_TRUE(GameStateManager::isLevelCompleted(hard, 199));
    EXPECT_FALSE(GameStateManager::isLevelCompleted(hard, 200)) << "a pack has 200 levels";
    gsm.setCurrentLevel(GAME_MODE::FLASH, 2);
    ASSERT_TRUE(gsm.seedCompletedLevelsOnce());
    EXPECT_EQ(gsm.getProModeCompletedLevels(0), "") << "seeded once";
    EXPECT_TRUE(GameStateManager::isCurrentModeLevelsCompleted(2, 200));
    EXPECT_FALSE(GameStateManager::isCurrentModeLevelsCompleted(2, 199));
}

}  // namespace
}  // namespace core::test
