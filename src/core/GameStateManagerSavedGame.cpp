// GameStateManager: the saved game, its removal and every text format it is stored in.
#include "core/GameStateManager.h"
#include "core/GameStateManagerInternal.h"

namespace core {

using gsm::clampTo;
using gsm::report;
namespace limits = gsm::limits;

namespace {

// Holds for 0 to 99 only; both encoders test the cell index before they call it. The leading zero
// keeps the records fixed-width: 7 becomes "07".
std::string twoDigits(int value) {
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// A plain range test, defined for negative char values too, which std::isdigit is not. Damaged
// text may contain them.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Needs at least two characters, both already tested as digits. Anything after them is ignored, so
// a three-character given-cell record can be passed whole: "075" gives 7.
int twoDigitValue(std::string_view s) {
    return (s[0] - '0') * 10 + (s[1] - '0');
}

// With 81 cells the bounds are -81 and 161. Both fit a field of three characters, as a sign with
// two digits or as three digits; a wider range would break appendHistoryField and
// parseHistoryField together.
constexpr int HISTORY_CODE_MIN = -CELL_COUNT;         // erase of cell 0
constexpr int HISTORY_CODE_MAX = 2 * CELL_COUNT - 1;  // notes of cell 80

// Appends the three-character index field of a code in range: "007", "045", "123"; erase
// codes "-05", "-81".
void appendHistoryField(std::string& text, int code) {
    // The first character is either the sign or the hundreds digit, which works because no
    // negative code in range needs three digits. For 123 the divisions give 1, 2 and 3; for -5 the
    // field is '-', 0, 5.
    const int magnitude = code < 0 ? -code : code;
    text += code < 0 ? '-' : static_cast<char>('0' + magnitude / 100);
    text += static_cast<char>('0' + magnitude / 10 % 10);
    text += static_cast<char>('0' + magnitude % 10);
}

// The inverse of appendHistoryField. The width is strict: "45" is refused although its value would
// be in range.
std::optional<int> parseHistoryField(std::string_view field) {
    if (field.size() != 3) {
        return std::nullopt;
    }
    if (field[0] == '-') {
        if (!isDigit(field[1]) || !isDigit(field[2])) {
            return std::nullopt;
        }
        const int code = -twoDigitValue(field.substr(1));
        // "-00" is refused because zero is already written "000", so each code has one spelling.
        // "-81" passes and "-82" falls below the minimum.
        return code < 0 && code >= HISTORY_CODE_MIN ? std::optional<int>(code) : std::nullopt;
    }
    if (!isDigit(field[0]) || !isDigit(field[1]) || !isDigit(field[2])) {
        return std::nullopt;
    }
    // "161" gives 1 * 100 + 61 = 161, the last code accepted; "162" is refused.
    const int code = (field[0] - '0') * 100 + twoDigitValue(field.substr(1));
    return code <= HISTORY_CODE_MAX ? std::optional<int>(code) : std::nullopt;
}

}  // namespace

// ---- Text formats ----

std::optional<std::string> GameStateManager::makeString(const std::vector<int>& notes) {
    // One bad note refuses the whole list instead of saving a part of it. The notes 1, 5 and 9
    // become "159"; an empty list gives an empty text, which is distinct from the nullopt of a
    // refusal.
    std::string text;
    text.reserve(notes.size());
    for (int note : notes) {
        if (note < 1 || note > 9) {
            return std::nullopt;
        }
        text.push_back(static_cast<char>('0' + note));
    }
    return text;
}

// More lenient than makeString: other characters are skipped, so "1a5" gives 1 and 5. The caller
// can tell that something was dropped by comparing the lengths, as addNotesToCell does.
std::vector<int> GameStateManager::makeVector(std::string_view notes) {
    std::vector<int> result;
    result.reserve(notes.size());
    for (char c : notes) {
        if (c >= '1' && c <= '9') {
            result.push_back(c - '0');
        }
    }
    return result;
}

std::optional<std::string> GameStateManager::encodeHistory(const HistoryRecords& records) {
    std::string text;
    // Only a capacity estimate: the framing takes six characters a record, which leaves two for
    // the text. Longer texts just make the string grow.
    text.reserve(records.size() * 8);
    // Code 45 with the text "7" becomes "045_7_#". The order of the records is kept, and one that
    // cannot be encoded refuses the whole history.
    for (const auto& [code, digits] : records) {
        // '_' and '#' frame the records, so a text holding one could not be read back.
        if (code < HISTORY_CODE_MIN || code > HISTORY_CODE_MAX ||
            digits.find_first_of("_#") != std::string::npos) {
            return std::nullopt;
        }
        appendHistoryField(text, code);
        text += '_';
        text += digits;
        text += "_#";
    }
    return text;
}

// All or nothing: the first malformed record ends the decoding, and the records read before it are
// not returned. An empty value is a valid empty history. The problem text is written only on
// failure, and its pointer may be null.
std::optional<HistoryRecords> GameStateManager::decodeHistory(std::string_view value,
                                                              std::string* problem) {
    HistoryRecords records;
    std::size_t pos = 0;
    // The list holds the good records so far, so its size plus one is the position of the failing
    // record, counted from 1.
    auto fail = [&](const std::string& why) {
        if (problem != nullptr) {
            *problem = "record " + std::to_string(records.size() + 1) + " " + why;
        }
        return std::nullopt;
    };
    while (pos < value.size()) {
        const std::size_t end = value.find('#', pos);
        if (end == std::string_view::npos) {
            return fail("has no '#' terminator");
        }
        const std::string_view record = value.substr(pos, end - pos);
        const std::size_t separator = record.find('_');
        // The length test rejects "045_", where a single underscore would have to serve as both
        // separator and closing mark. Without it the length computed below would be 4 - 3 - 2,
        // which wraps around in an unsigned type. "045__" passes, with an empty text.
        if (separator == std::string_view::npos || separator + 1 >= record.size() ||
            record.back() != '_') {
            return fail("is not index_text_");
        }
        // For "045_7_" the separator is at 3 and the size is 6, so one character is taken from
        // position 4: "7".
        const std::string_view digits = record.substr(separator + 1, record.size() - separator - 2);
        // encodeHistory refuses a text with an underscore, so a further one here means damage.
        if (digits.find('_') != std::string_view::npos) {
            return fail("has more than two fields");
        }
        const std::optional<int> code = parseHistoryField(record.substr(0, separator));
        if (!code) {
            return fail("has a bad index");
        }
        records.emplace_back(*code, std::string(digits));
        // After the last '#' the position equals the size and the loop ends; characters left
        // behind it would be read as one more record and fail for lack of a terminator.
        pos = end + 1;
    }
    return records;
}

// Each record is a two-digit cell index and the digit: a 5 in cell 7 becomes "075". A single empty
// or misplaced cell refuses the whole list, so callers pass filled cells only.
std::optional<std::string> GameStateManager::encodeGivenCells(const std::vector<Cell>& cells) {
    std::string text;
    text.reserve(cells.size() * 3);
    for (const Cell& cell : cells) {
        if (!cell.isValidPosition() || cell.getNumber() < 1 || cell.getNumber() > 9) {
            return std::nullopt;
        }
        text += twoDigits(cell.getIndex());
        text += static_cast<char>('0' + cell.getNumber());
    }
    return text;
}

// Two digits an index, with no separator: 7 and 45 become "0745". Order and duplicates are kept.
std::optional<std::string> GameStateManager::encodeCellIndexes(const std::vector<int>& indexes) {
    std::string text;
    text.reserve(indexes.size() * 2);
    for (int index : indexes) {
        if (!isCellIndex(index)) {
            return std::nullopt;
        }
        text += twoDigits(index);
    }
    return text;
}

// ---- Board, solution and notes ----

bool GameStateManager::setCell(const Cell& cell, bool withNotes) {
    // The digit and the notes are separate store entries. The notes are still attempted when
    // saving the digit failed, and the result is true only when both succeeded.
    const bool ok = saveCellNumberChange(cell);
    return withNotes ? SaveCellNotesChange(cell) && ok : ok;
}

bool GameStateManager::saveCellNumberChange(const Cell& cell) {
    if (cell.getNumber() <= 0) {
        return true;  // an erase leaves the saved digit; the board never shows it again
    }
    if (!cell.isValidPosition() || cell.getNumber() > 9) {
        report("refused to save digit " + std::to_string(cell.getNumber()) + " at row " +
               std::to_string(cell.getRowId()) + ", column " + std::to_string(cell.getColumnId()));
        return false;
    }
    std::string board = readValidString(Keys::KEY_GAME_LEVEL, "");
    // Besides catching a game already removed, this guarantees the 81 characters that the indexed
    // write below relies on.
    if (!gsm::isBoardString(board)) {
        report("no saved board to write a digit into; the move is not saved");
        return false;
    }
    // Only this cell's character changes. The puzzle's own digits and the player's share the one
    // text, with nothing in it to tell them apart.
    board[static_cast<std::size_t>(cell.getIndex())] = static_cast<char>('0' + cell.getNumber());
    return saveLevel(board);
}

bool GameStateManager::SaveCellNotesChange(const Cell& cell) {
    if (!cell.isValidPosition()) {
        report("refused to save the notes of a cell outside the board");
        return false;
    }
    // The notes are converted before anything is written, so a refusal leaves the notes stored
    // earlier as they were.
    const std::optional<std::string> notes = makeString(cell.notes());
    if (!notes) {
        report("refused to save notes that are not digits 1-9 at cell " +
               std::to_string(cell.getIndex()));
        return false;
    }
    // Every cell has its own key, so a change of notes rewrites one short entry and leaves the
    // other cells alone.
    return writeString(notesKey(cell.getIndex()), *notes);
}

// Stores the text without testing its form; getGameLevel tests it when the game is resumed.
bool GameStateManager::saveLevel(std::string_view level) {
    return writeString(Keys::KEY_GAME_LEVEL, level);
}
bool GameStateManager::saveSolution(std::string_view solution) {
    return writeString(Keys::KEY_GAME_SOLUTION, solution);
}
// The content is not tested here: a caller that needs a real board has to check the form itself,
// as getGameLevel does.
bool GameStateManager::getSavedLevel(std::string* level) const {
    return getValidValue(Keys::KEY_GAME_LEVEL, level);
}
// The pointer may be null when only the presence of notes matters, as in removeSavedNotes.
bool GameStateManager::getSavedNotes(int index, std::string* notes) const {
    return getValidValue(notesKey(index), notes);
}
bool GameStateManager::getSavedNotes(const Cell& cell, std::string* notes) const {
    return getSavedNotes(cell.getIndex(), notes);
}

// A cell outside the board or without stored notes is left as it came, including any notes it
// already holds.
void GameStateManager::addNotesToCell(Cell& cell) const {
    if (!cell.isValidPosition()) {
        return;
    }
    std::string saved;
    if (!getSavedNotes(cell, &saved)) {
        return;
    }
    std::vector<int> notes = makeVector(saved);
    // makeVector skips what is not a note, so a shorter result shows that characters were lost.
    // The valid notes are still used: a damaged note costs less than a damaged board.
    if (notes.size() != saved.size()) {
        report("saved notes of cell " + std::to_string(cell.getIndex()) +
               " hold characters that are not notes; those are dropped");
    }
    cell.setNotes(std::move(notes));
}

void GameStateManager::addNotesToSavedLevel(std::vector<Cell>& cells) const {
    // The second bound matters for a list longer than the board: cells past the 81st have no notes
    // of their own in the store.
    for (std::size_t i = 0; i < cells.size() && i < static_cast<std::size_t>(CELL_COUNT); ++i) {
        addNotesToCell(cells[i]);
    }
}

// ---- Resume and removal ----

bool GameStateManager::getCanResumeGame() const {
    return readBool(Keys::KEY_RESUME_GAME, false);
}

bool GameStateManager::setCanResumeGame(bool canResume) {
    // The flag is switched off before the data goes, so a removal that stops halfway does not
    // leave a game still marked as resumable. Passing true changes the flag alone.
    const bool ok = writeBool(Keys::KEY_RESUME_GAME, canResume);
    return canResume ? ok : removeSavedGame() && ok;
}

// The pro-mode records go with the game they describe: reading them no longer consumes
// them, so they would otherwise be handed to the next game's board.
bool GameStateManager::removeSavedGame() {
    // The board goes first: getGameLevel looks for it before anything else, so once it is gone the
    // leftovers of an interrupted removal are not resumed. Each call stands before "&& ok", so one
    // failure does not stop the later removals but still makes the result false.
    bool ok = removeSavedLevel();
    ok = removeSavedSolution() && ok;
    ok = removeSavedScore() && ok;
    ok = removeSavedMultiplier() && ok;
    ok = removeSavedWrongAttempts() && ok;
    ok = removeSavedElapsedTime() && ok;
    ok = removeSavedNotes() && ok;
    return clearProModeSavedState() && ok;
}

bool GameStateManager::removeSavedLevel() {
    // Removing means writing the marker for an invalid value over the entry, not deleting its key.
    // The other removals below do the same, the counters with the integer marker.
    return writeString(Keys::KEY_GAME_LEVEL, Keys::INVALID_VALUE_STRING);
}
bool GameStateManager::removeSavedSolution() {
    return writeString(Keys::KEY_GAME_SOLUTION, Keys::INVALID_VALUE_STRING);
}
bool GameStateManager::removeSavedScore() {
    return writeInt(Keys::KEY_SCORE, Keys::INVALID_VALUE_INT);
}
bool GameStateManager::removeSavedMultiplier() {
    return writeInt(Keys::KEY_MULTIPLIER, Keys::INVALID_VALUE_INT);
}
bool GameStateManager::removeSavedWrongAttempts() {
    return writeInt(Keys::KEY_WRONG_ATTEMPTS, Keys::INVALID_VALUE_INT);
}
bool GameStateManager::removeSavedElapsedTime() {
    return writeInt(Keys::KEY_ELAPSED_TIME, Keys::INVALID_VALUE_INT);
}
bool GameStateManager::removeSavedNotes() {
    bool ok = true;
    for (int index = 0; index < CELL_COUNT; ++index) {
        // Only cells with stored notes are written, which spares most of the 81 writes on a board
        // with few notes.
        if (getSavedNotes(index, nullptr)) {
            ok = removeNote(index) && ok;
        }
    }
    return ok;
}
bool GameStateManager::removeNote(int index) {
    return writeString(notesKey(index), Keys::INVALID_VALUE_STRING);
}

// ---- Counters of the game in progress ----

int GameStateManager::getScore() const {
    // The range is enforced on reading, while setScore stores what it is given: a stored negative
    // score reads as 0, one above the limit as the limit. The other counters follow the same
    // pattern.
    return clampTo(readValidInt(Keys::KEY_SCORE, 0), 0, limits::SCORE);
}
bool GameStateManager::setScore(int score) {
    return writeInt(Keys::KEY_SCORE, score);
}
int GameStateManager::getMultiplier(GAME_MODE mode) const {
    // Without a stored value the default of the given difficulty applies, so the caller has to
    // pass the mode of the game being played. The lower bound is 1, so a stored 0 reads as 1.
    return clampTo(readValidInt(Keys::KEY_MULTIPLIER, getDefaultMultiplier(mode)), 1,
                   limits::MULTIPLIER);
}
bool GameStateManager::setMultiplier(int multiplier) {
    return writeInt(Keys::KEY_MULTIPLIER, multiplier);
}
int GameStateManager::getWrongAttempts() const {
    return clampTo(readValidInt(Keys::KEY_WRONG_ATTEMPTS, 0), 0, limits::COUNT);
}
bool GameStateManager::setWrongAttempts(int wrongAttempts) {
    return writeInt(Keys::KEY_WRONG_ATTEMPTS, wrongAttempts);
}
int GameStateManager::getElapsedTime() const {
    return clampTo(readValidInt(Keys::KEY_ELAPSED_TIME, 0), 0, limits::SECONDS);
}
bool GameStateManager::setElapsedTime(int seconds) {
    return tallyInt(Keys::KEY_ELAPSED_TIME, seconds);
}
std::string GameStateManager::getAutoFillNotes() const {
    // The log's format is not checked or interpreted here; it comes back as text for the caller to
    // read.
    return readValidString(Keys::KEY_AUTO_FILL_NOTES, "");
}
bool GameStateManager::setAutoFillNotes(std::string_view noteLog) {
    return writeString(Keys::KEY_AUTO_FILL_NOTES, noteLog);
}

// ---- Pro-mode records ----

// A history with a damaged record is dropped whole: replaying the records around a gap
// would put back digits the player had since changed.
HistoryRecords GameStateManager::readHistory(std::string_view key) const {
    // The empty default decodes to an empty history, so a game without any records is not reported
    // as damaged.
    const std::string value = readValidString(key, "");
    std::string problem;
    std::optional<HistoryRecords> records = decodeHistory(value, &problem);
    if (!records) {
        report(std::string(key) + ": " + problem + "; the undo history is dropped");
        return {};
    }
    // Without the move the list would be copied, because returning the content of an optional does
    // not move it by itself.
    return std::move(*records);
}

bool GameStateManager::writeHistory(std::string_view key, const HistoryRecords& records) {
    // The whole text is built before the write, so a refused list leaves the history stored
    // earlier in place.
    const std::optional<std::string> text = encodeHistory(records);
    if (!text) {
        report("refused to store " + std::string(key) +
               ": a record has a code outside -81..161 or a text with '_' or '#'");
        return false;
    }
    return writeString(key, *text);
}

bool GameStateManager::setWrongAttemptCellsData(const HistoryRecords& records) {
    return writeHistory(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA, records);
}
HistoryRecords GameStateManager::getWrongAttemptCellData() const {
    return readHistory(Keys::KEY_WRONG_ATTEMPT_CELLS_DATA);
}
// Same format as the wrong-attempt records but under its own key, so damage to one history does
// not drop the other.
bool GameStateManager::setRedoCellsData(const HistoryRecords& records) {
    return writeHistory(Keys::KEY_REDO_CELLS_DATA, records);
}
HistoryRecords GameStateManager::getRedoCellsData() const {
    return readHistory(Keys::KEY_REDO_CELLS_DATA);
}

bool GameStateManager::setNumberofLevelFilledCells(const std::vector<Cell>& cells) {
    // The index is stored with every digit because the list covers only some of the cells; a
    // digit's place in the text says nothing about its cell.
    const std::optional<std::string> text = encodeGivenCells(cells);
    if (!text) {
        report("refused to store the given cells: a cell is outside the board or has no digit");
        return false;
    }
    return writeString(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, *text);
}

// Records are fixed-width: when the length is not a whole number of records nothing can be
// trusted and the list is dropped; otherwise only the records that do not decode are.
std::vector<Cell> GameStateManager::getNumberofLevelFilledCells() const {
    const std::string value = readValidString(Keys::KEY_NUMBER_OF_lEVEL_FILLED_CELLS, "");
    std::vector<Cell> cells;
    // "075801" is two records: a 5 in cell 7 and a 1 in cell 80. With a character lost, the place
    // of the gap is unknown and every record behind it would be read shifted, perhaps as a valid
    // but wrong cell.
    if (value.size() % 3 != 0) {
        report("the saved given cells are damaged (length " + std::to_string(value.size()) +
               "); they are dropped");
        return cells;
    }
    int skipped = 0;
    for (std::size_t i = 0; i < value.size(); i += 3) {
        const std::string_view record = std::string_view(value).substr(i, 3);
        // The digit tests come before twoDigitValue, which relies on them. "815" fails because 81
        // is past the last cell, and "070" because a given cell cannot hold 0.
        const bool good = isDigit(record[0]) && isDigit(record[1]) && record[2] >= '1' &&
                          record[2] <= '9' && isCellIndex(twoDigitValue(record));
        if (!good) {
            // Counted here and reported once after the loop, so a badly damaged list does not
            // produce a message for each record.
            ++skipped;
            continue;
        }
        // makeCell splits the index back into row and column: 80 gives row 8 and column 8, both
        // counted from 0.
        cells.push_back(makeCell(twoDigitValue(record), record[2] - '0'));
    }
    if (skipped > 0) {
        report(std::to_string(skipped) + " damaged given-cell records dropped");
    }
    return cells;
}

bool GameStateManager::setCorrectAttemptIndexs(const std::vector<int>& indexes) {
    // As with the given cells, one bad index refuses the whole list before the store is touched.
    const std::optional<std::string> text = encodeCellIndexes(indexes);
    if (!text) {
        report("refused to store the correct-attempt cells: an index is outside 0..80");
        return false;
    }
    return writeString(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS, *text);
}

std::vector<int> GameStateManager::getcorrectAttemptIndexs() const {
    const std::string value = readValidString(Keys::KEY_CORRECT_ATTEMPT_CELL_INDEXS, "");
    std::vector<int> indexes;
    // Two characters a record here, so an odd length means that the boundaries are lost and the
    // list is dropped whole.
    if (value.size() % 2 != 0) {
        report("the saved correct-attempt cells are damaged (length " +
               std::to_string(value.size()) + "); they are dropped");
        return indexes;
    }
    int skipped = 0;
    for (std::size_t i = 0; i < value.size(); i += 2) {
        const std::string_view record = std::string_view(value).substr(i, 2);
        // The short circuit keeps twoDigitValue away from non-digits. "80" is the last index
        // accepted; "81" is skipped and the records after it are still read.
        if (!isDigit(record[0]) || !isDigit(record[1]) || !isCellIndex(twoDigitValue(record))) {
            ++skipped;
            continue;
        }
        indexes.push_back(twoDigitValue(record));
    }
    if (skipped > 0) {
        report(std::to_string(skipped) + " damaged correct-attempt records dropped");
    }
    return indexes;
}

}  // namespace core
