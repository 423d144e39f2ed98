// GameStateManager: level-pack progress, the per-level star blobs and the completed-level
// strings.
//
// Star blob, one per difficulty, one byte per level (0-199):
//   bit 7..4  stars earned in pro mode       bit 3..0  stars earned in training mode
// Awards are OR-ed into their nibble, so awards of 1 and 2 for one level read as 3.
// Completed levels: "_0__1__5_", one "_n_" token per level in the order they were finished.
#include <algorithm>

#include "core/GameStateManager.h"
#include "core/GameStateManagerInternal.h"

namespace core {

using gsm::clampTo;
using gsm::report;
using gsm::saturatingAdd;
namespace limits = gsm::limits;
using gsm::slot;

namespace {

constexpr std::size_t BLOB_SIZE = static_cast<std::size_t>(Config::LEVELS_PER_PACK);

std::string levelToken(int level) {
    std::string token = std::to_string(level);
    token.insert(token.begin(), '_');
    token.push_back('_');
    return token;
}

}  // namespace

bool GameStateManager::initUserData() {
    bool ok = true;
    for (std::string_view key : Config::LEVEL_DATA_INDEX_KEYS) {
        ok = allocateMemforUserData(key) && ok;
    }
    return ok;
}

bool GameStateManager::allocateMemforUserData(std::string_view key) {
    if (store_.setDataForKey(key, engine::Bytes(BLOB_SIZE, 0))) {
        return true;
    }
    report("could not store " + std::string(key) + "; the previous value is kept");
    return false;
}

bool GameStateManager::setUserRankData(int level, GAME_MODE mode) {
    return setRankInUserData(level, drawStars(), mode);
}

bool GameStateManager::setRankInUserData(int level, int stars, GAME_MODE mode) {
    const int value = IsProModeOpened() ? (stars & 0x0F) << 4 : stars & 0x0F;
    return assignDataToBuffer(level, getUserFileStarsData(mode), value,
                              Config::LEVEL_DATA_INDEX_KEYS[slot(mode)]);
}

// A blob of the wrong size (lost or damaged in the store) is mended to 200 bytes, keeping
// the stars of the levels it still has.
bool GameStateManager::assignDataToBuffer(int level, engine::Bytes blob, int value,
                                          std::string_view key) {
    if (key.empty() || level < 0 || level >= Config::LEVELS_PER_PACK) {
        return true;
    }
    if (blob.size() != BLOB_SIZE) {
        if (!blob.empty()) {
            report(std::string(key) + " holds " + std::to_string(blob.size()) +
                   " bytes instead of 200; it is mended");
        }
        blob.resize(BLOB_SIZE, 0);
    }
    blob[static_cast<std::size_t>(level)] |= static_cast<std::uint8_t>(value);
    if (store_.setDataForKey(key, blob)) {
        return true;
    }
    report("could not store " + std::string(key) + "; the previous value is kept");
    return false;
}

engine::Bytes GameStateManager::getUserFileStarsData(GAME_MODE mode) const {
    return store_.getDataForKey(Config::LEVEL_DATA_INDEX_KEYS[slot(mode)])
        .value_or(engine::Bytes{});
}

// Each call fills at most one batch of 10 levels of one difficulty, moving through flash to
// expert; the call after expert's last batch marks the fill-in finished.
bool GameStateManager::setRankInUserData() {
    const int mode = getCurrentModeIndex();
    if (mode < 0 || mode >= GAME_MODE_COUNT) {
        return setTotalFileUpdated(true);
    }
    const GAME_MODE gameMode = static_cast<GAME_MODE>(mode);
    const int end = clampTo(store_.getIntegerForKey(Config::END_INDEX_KEYS[slot(gameMode)], 0), 0,
                            limits::LEVEL);
    const int last = getCurrentIndex();
    int first = saturatingAdd(last, -Config::STAR_FILL_BATCH);
    int stop = last;
    bool ok = true;
    if (last < end) {
        ok = setCurrentIndex(saturatingAdd(last, Config::STAR_FILL_BATCH));
    } else {
        ok = setCurrentModeIndex(mode + 1);
        ok = setCurrentIndex(Config::STAR_FILL_BATCH) && ok;
        stop = end;
        if (end < Config::STAR_FILL_BATCH) {
            first = 0;
        }
    }
    for (int level = std::max(first, 0); level < stop; ++level) {
        ok = setRankInUserData(level, drawStars(), gameMode) && ok;
    }
    return ok;
}

bool GameStateManager::loopThroughLevels(int count, GAME_MODE mode) {
    bool ok = true;
    for (int level = 0; level < count && level < Config::LEVELS_PER_PACK; ++level) {
        ok = setRankInUserData(level, drawStars(), mode) && ok;
    }
    return ok;
}

bool GameStateManager::setCurrentLevelEndIndex() {
    bool ok = true;
    for (int m = 0; m < GAME_MODE_COUNT; ++m) {
        const GAME_MODE mode = static_cast<GAME_MODE>(m);
        ok = writeInt(Config::END_INDEX_KEYS[slot(mode)], getCurrentLevel(mode)) && ok;
    }
    return ok;
}

// The flag is written last, so a failed or interrupted creation is tried again on the
// next board entry instead of leaving difficulties without a blob.
bool GameStateManager::createUserDataOnce() {
    if (isUserFileDataUpdated()) {
        return true;
    }
    bool ok = initUserData();
    ok = setCurrentLevelEndIndex() && ok;
    return ok && setUserFileDataUpdated(true);
}

bool GameStateManager::isUserFileDataUpdated() const {
    return readBool(Keys::KEY_USER_FILE_DATA_UPDATED, false);
}
bool GameStateManager::setUserFileDataUpdated(bool updated) {
    return writeBool(Keys::KEY_USER_FILE_DATA_UPDATED, updated);
}
bool GameStateManager::getIsTotalFileUpdated() const {
    return readBool(Keys::KEY_TOTAL_FILE_DATA_UPDATED, false);
}
bool GameStateManager::setTotalFileUpdated(bool updated) {
    return writeBool(Keys::KEY_TOTAL_FILE_DATA_UPDATED, updated);
}
int GameStateManager::getCurrentModeIndex() const {
    return store_.getIntegerForKey(Keys::KEY_CURERENT_MODE_INDEX, 0);
}
bool GameStateManager::setCurrentModeIndex(int mode) {
    return writeInt(Keys::KEY_CURERENT_MODE_INDEX, mode);
}
int GameStateManager::getCurrentIndex() const {
    return clampTo(store_.getIntegerForKey(Keys::KEY_CURRENT_INDEX, Config::STAR_FILL_BATCH), 0,
                   limits::LEVEL);
}
bool GameStateManager::setCurrentIndex(int index) {
    return writeInt(Keys::KEY_CURRENT_INDEX, index);
}

std::string GameStateManager::getProModeCompletedLevels(int mode) const {
    return readValidString(Config::PRO_MODE_LEVEL_INDEX_KEYS[slot(static_cast<GAME_MODE>(mode))],
                           "");
}
bool GameStateManager::setProModeCompletedLevels(int mode, std::string_view levels) {
    return writeString(Config::PRO_MODE_LEVEL_INDEX_KEYS[slot(static_cast<GAME_MODE>(mode))],
                       levels);
}

bool GameStateManager::isLevelCompleted(std::string_view completedLevels, int level) {
    return completedLevels.find(levelToken(level)) != std::string_view::npos;
}

bool GameStateManager::saveProModeLevelCompleted(GAME_MODE mode) {
    const std::string levels = getProModeCompletedLevels(toIndex(mode));
    const int level = isLevelPackOpned() ? getGameCurrentLevel() : getCurrentLevel(mode);
    if (isLevelCompleted(levels, level)) {
        return true;
    }
    return setProModeCompletedLevels(toIndex(mode), levels + levelToken(level));
}

// Appends without looking for tokens already there (a repeated token reads the same). Only
// the levels a pack can show are seeded, so a long-running counter cannot grow the string
// without bound.
bool GameStateManager::updateCompletedProModeLevels(GAME_MODE mode, int count) {
    std::string levels = getProModeCompletedLevels(toIndex(mode));
    for (int level = 0; level < count && level < Config::LEVELS_PER_PACK; ++level) {
        levels += levelToken(level);
    }
    return setProModeCompletedLevels(toIndex(mode), levels);
}

bool GameStateManager::seedCompletedLevelsOnce() {
    if (isProModeLevelsUpdated()) {
        return true;
    }
    // One group: the strings and the flag that they are seeded are kept together.
    engine::StoreTransaction tx(store_);
    bool ok = true;
    for (int m = 0; m < GAME_MODE_COUNT; ++m) {
        const GAME_MODE mode = static_cast<GAME_MODE>(m);
        ok = updateCompletedProModeLevels(mode, getCurrentLevel(mode)) && ok;
    }
    // Left unset after a failed write so that the seeding is tried again; tokens it repeats
    // read the same.
    ok = ok && setProModeLevelsUpdated(true);
    return tx.commit() && ok;
}

bool GameStateManager::isCurrentModeLevelsCompleted(int /*mode*/, int count) {
    return count >= Config::LEVELS_PER_PACK;
}
bool GameStateManager::isProModeLevelsUpdated() const {
    return readBool(Keys::KEY_PROMODE_LEVELS_UPDATED, false);
}
bool GameStateManager::setProModeLevelsUpdated(bool updated) {
    return writeBool(Keys::KEY_PROMODE_LEVELS_UPDATED, updated);
}

}  // namespace core
