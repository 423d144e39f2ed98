// Every stored text GameStateManager reads back, after any damage: the first byte picks the
// reader, the rest is the stored value. Beyond not crashing, each reader must agree with its
// writer: what it accepts is written back the same, or reads back the same once rewritten.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/Keys.h"
#include "engine/base/EventDispatcher.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "gui/rank/PlayersData.h"

namespace {

using fuzzcheck::boardIsSane;
using fuzzcheck::check;

using core::GAME_MODE;
using core::GameStateManager;
namespace Keys = core::Keys;

// Nine digits to a row, 0 for an empty cell. Each non-zero digit equals the one at the same
// position in kSolution, so the two strings form a matching pair and must be changed together.
constexpr std::string_view kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr std::string_view kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

// Compares index and number pair by pair, in order. Notes and other cell state are left out, so
// two lists that differ only there still count as the same.
bool sameCells(const std::vector<core::Cell>& a, const std::vector<core::Cell>& b) {
    // Unequal lengths end here, which keeps b[i] in range in the loop below.
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].getIndex() != b[i].getIndex() || a[i].getNumber() != b[i].getNumber()) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Gives 0 to 9, where 9 lands in the default branch: a first byte of 23 picks reader 3. Adding
    // a case means raising the divisor too, and that remaps existing inputs to other readers.
    const int reader = data[0] % 10;
    // A one-byte input gives an empty text, which is a valid stored value to try.
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Store, files and manager are built anew for each input, so nothing one input writes can
    // affect the next and a failure repeats from its input alone.
    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    files.add(std::string(GameStateManager::getLevelFileName(GAME_MODE::FLASH)),
              std::string(kPuzzle) + "\n");
    files.add(std::string(GameStateManager::getSolutionFileName(GAME_MODE::FLASH)),
              std::string(kSolution) + "\n");
    GameStateManager gsm(store, files);

    switch (reader) {
        case 0: {  // pro-mode history (undo side and redo side share the format)
            // The strictest round trip here: an accepted history must encode to the very same
            // bytes, not just to equal records. A refused text skips this check but still goes to
            // both readers below.
            if (auto records = GameStateManager::decodeHistory(text)) {
                check(GameStateManager::encodeHistory(*records) == text);
            }
            store.setStringForKey(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, text);
            store.setStringForKey(Keys::KEY_REDO_CELLS_DATA, text);
            (void)gsm.getWrongAttemptCellData();
            (void)gsm.getRedoCellsData();
            break;
        }
        case 1: {  // given cells
            store.setStringForKey(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, text);
            auto cells = gsm.getNumberofLevelFilledCells();
            // The damaged text may be read as fewer or tidier cells, so the values are compared
            // and not the text. When the encoder gives nothing, there is nothing to compare.
            if (auto written = GameStateManager::encodeGivenCells(cells)) {
                store.setStringForKey(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, *written);
                check(sameCells(gsm.getNumberofLevelFilledCells(), cells));
            }
            break;
        }
        case 2: {  // correct-attempt indexes
            store.setStringForKey(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS, text);
            auto indexes = gsm.getcorrectAttemptIndexs();
            if (auto written = GameStateManager::encodeCellIndexes(indexes)) {
                store.setStringForKey(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS, *written);
                // Both sides come from the same getter, before and after the rewrite, so a
                // difference means that writer and reader disagree on the format.
                check(gsm.getcorrectAttemptIndexs() == indexes);
            }
            break;
        }
        case 3: {  // one cell's notes
            auto notes = GameStateManager::makeVector(text);
            if (auto written = GameStateManager::makeString(notes)) {
                check(GameStateManager::makeVector(*written) == notes);
            }
            // The key and the cell below use the same index, 40, so the damaged notes belong to
            // the cell that asks for them.
            store.setStringForKey(GameStateManager::notesKey(40), text);
            core::Cell cell = GameStateManager::makeCell(40, 0);
            gsm.addNotesToCell(cell);
            break;
        }
        case 4:    // saved board
        case 5: {  // saved solution
            store.setBoolForKey(Keys::KEY_RESUME_GAME, true);
            // Just one of the two keys gets the damaged text and the other stays unset, yet both
            // boards are read in either case. Each must come back empty or as 81 cells of 0 to 9.
            store.setStringForKey(reader == 4 ? Keys::KEY_GAME_LEVEL : Keys::KEY_GAME_SOLUTION,
                                  text);
            boardIsSane(gsm.getGameLevel(GAME_MODE::FLASH));
            boardIsSane(gsm.getGameSolution(GAME_MODE::FLASH));
            break;
        }
        case 6: {  // star blob of the level packs
            store.setDataForKey(Keys::KEY_LEVEL_DATA_INDEX_FLASH,
                                engine::Bytes(text.begin(), text.end()));
            (void)gsm.getUserFileStarsData(GAME_MODE::FLASH);
            // Writes on top of the damaged blob, whatever its length, so the check below covers
            // the repair as well as the write.
            gsm.setRankInUserData(7, 3, GAME_MODE::FLASH);
            auto blob = gsm.getUserFileStarsData(GAME_MODE::FLASH);
            // The blob must now have 200 entries, and the low four bits of entry 7 must include
            // both bits of 3. A low half of 7 passes, since 7 | 3 is 7; 4 fails, since 4 | 3 is 7.
            // The high half is ignored.
            check(blob.size() == 200 && (blob[7] & 0x0F) == ((blob[7] & 0x0F) | 3));
            break;
        }
        case 7: {  // completed-level text
            for (int level = 0; level < 200; ++level) {
                (void)GameStateManager::isLevelCompleted(text, level);
            }
            // The damaged text, the pack flag and the current level must all be in place before
            // the save, which takes no level argument. Level 5 must then read as completed,
            // however broken the earlier text was.
            gsm.setProModeCompletedLevels(0, text);
            gsm.setLevelPackOpened(true);
            gsm.setGameCurrentLevel(5);
            gsm.saveProModeLevelCompleted(GAME_MODE::FLASH);
            check(GameStateManager::isLevelCompleted(gsm.getProModeCompletedLevels(0), 5));
            break;
        }
        case 8: {  // rank records: parsed, written back, parsed again to the same
            gui::rank::PlayersData parsed = gui::rank::separatePlayersData(text);
            // The loop below indexes all three lists with one counter, so their lengths must match
            // first.
            check(parsed.ranks.size() == parsed.names.size() &&
                  parsed.scores.size() == parsed.names.size());
            std::string again;
            for (std::size_t i = 0; i < parsed.size(); ++i) {
                again +=
                    gui::rank::formatRecord(parsed.ranks[i], parsed.names[i], parsed.scores[i]);
            }
            gui::rank::PlayersData reparsed = gui::rank::separatePlayersData(again);
            // Compared with the first parse, not with the raw text: parsing may drop damaged
            // records, but whatever it keeps must survive being written and read again.
            check(reparsed.names == parsed.names && reparsed.scores == parsed.scores &&
                  reparsed.ranks == parsed.ranks);
            (void)gui::rank::windowAround(parsed, "Player");
            break;
        }
        default: {  // the note log, replayed onto the board
            engine::EventDispatcher events;
            core::GameManager game(events);
            // The board has to be loaded before the log is replayed, because the notes land on its
            // cells.
            game.initWithPuzzle(GameStateManager::parseLevel(kPuzzle),
                                GameStateManager::parseLevel(kSolution));
            game.setnotestr(text);
            game.replacenotes();
            for (int i = 0; i < 81; ++i) {
                for (int note : game.getCell(i).getNotes()) {
                    // A log entry carrying a note such as 0 or 10 must not reach a cell.
                    check(note >= 1 && note <= 9);
                }
            }
            break;
        }
    }
    return 0;
}
