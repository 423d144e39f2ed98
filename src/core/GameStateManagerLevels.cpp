// GameStateManager: puzzle files, the choice of a new game's puzzle and the level counters.
#include <array>

#include "core/GameStateManager.h"
#include "core/GameStateManagerInternal.h"

namespace core {

using gsm::report;
using gsm::slot;

namespace {

// Lines end at a line feed; a last line without one counts, and a final line feed does
// not start an empty line.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// 81 digits 1-9 with every row, column and block holding each digit once.
bool isSolvedGrid(std::string_view s) {
    if (s.size() != 81 || !gsm::isDigitString(s, '1')) {
        return false;
    }
    for (int unit = 0; unit < 9; ++unit) {
        std::array<bool, 10> row{}, column{}, block{};
        for (int k = 0; k < 9; ++k) {
            const int r = s[static_cast<std::size_t>(unit * 9 + k)] - '0';
            const int c = s[static_cast<std::size_t>(k * 9 + unit)] - '0';
            const int b =
                s[static_cast<std::size_t>((unit / 3 * 3 + k / 3) * 9 + unit % 3 * 3 + k % 3)] -
                '0';
            if (row[r] || column[c] || block[b]) {
                return false;
            }
            row[r] = column[c] = block[b] = true;
        }
    }
    return true;
}

// Why line `lineIndex` of the two files cannot be played, or "" when it can.
std::string pairProblem(std::string_view levelFile, std::string_view puzzle,
                        std::string_view solutionFile, const std::string_view* solution,
                        std::size_t lineIndex) {
    const std::string line = " line " + std::to_string(lineIndex + 1);
    if (!gsm::isBoardString(puzzle)) {
        return std::string(levelFile) + line + " is not 81 digits (" +
               std::to_string(puzzle.size()) + " characters)";
    }
    if (solution == nullptr) {
        return std::string(solutionFile) + " has no" + line;
    }
    if (!isSolvedGrid(*solution)) {
        return std::string(solutionFile) + line + " is not a solved grid";
    }
    for (std::size_t i = 0; i < 81; ++i) {
        if (puzzle[i] != '0' && puzzle[i] != (*solution)[i]) {
            return std::string(solutionFile) + line + " does not solve " + std::string(levelFile) +
                   line;
        }
    }
    return {};
}

}  // namespace

std::string GameStateManager::getRawLevel(std::string_view fileName, int index) const {
    const std::optional<std::string> text = files_.getStringFromFile(fileName);
    if (!text) {
        report(std::string(fileName) + " is missing");
        return {};
    }
    const std::vector<std::string_view> lines = splitLines(*text);
    if (lines.empty()) {
        report(std::string(fileName) + " has no line");
        return {};
    }
    return std::string(lines[static_cast<unsigned>(index) % lines.size()]);
}

// A counter past the end wraps around the file. A line that cannot be played (not 81
// digits, no matching solution line, a solution that is not solved or does not fit its
// puzzle) is reported and the next playable line is taken; with none at all the built-in
// puzzle is played. Puzzle and solution always come from the same line.
std::pair<std::string, std::string> GameStateManager::chooseLevelPair(GAME_MODE mode,
                                                                      int index) const {
    const std::string_view levelFile = getLevelFileName(mode);
    const std::string_view solutionFile = getSolutionFileName(mode);
    const std::pair<std::string, std::string> fallback{std::string(Config::FALLBACK_LEVEL),
                                                       std::string(Config::FALLBACK_SOLUTION)};
    const std::optional<std::string> levelText = files_.getStringFromFile(levelFile);
    const std::optional<std::string> solutionText = files_.getStringFromFile(solutionFile);
    if (!levelText || !solutionText) {
        report(std::string(levelText ? solutionFile : levelFile) +
               " is missing; playing the built-in puzzle");
        return fallback;
    }
    const std::vector<std::string_view> puzzles = splitLines(*levelText);
    const std::vector<std::string_view> solutions = splitLines(*solutionText);
    if (puzzles.empty()) {
        report(std::string(levelFile) + " has no line; playing the built-in puzzle");
        return fallback;
    }
    const std::size_t count = puzzles.size();
    const std::size_t first = static_cast<unsigned>(index) % count;
    std::string firstProblem;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t line = (first + k) % count;
        const std::string_view* solution = line < solutions.size() ? &solutions[line] : nullptr;
        std::string problem = pairProblem(levelFile, puzzles[line], solutionFile, solution, line);
        if (problem.empty()) {
            if (k > 0) {
                report(firstProblem + "; playing line " + std::to_string(line + 1) + " instead");
            }
            return {std::string(puzzles[line]), std::string(*solution)};
        }
        if (k == 0) {
            firstProblem = std::move(problem);
        }
    }
    report(firstProblem + "; no line of " + std::string(levelFile) +
           " can be played, playing the built-in puzzle");
    return fallback;
}

std::vector<Cell> GameStateManager::parseLevel(std::string_view puzzle) {
    std::vector<Cell> cells;
    cells.reserve(puzzle.size());
    for (std::size_t i = 0; i < puzzle.size(); ++i) {
        const char c = puzzle[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
        cells.push_back(makeCell(static_cast<int>(i), digit));
    }
    return cells;
}

Cell GameStateManager::makeCell(int index, int digit) {
    Cell cell;
    cell.setRowId(index / GRID_SIZE);
    cell.setColumnId(index % GRID_SIZE);
    cell.setNumber(digit);
    return cell;
}

int GameStateManager::newGameIndex(GAME_MODE mode) const {
    return isLevelPackOpned() ? getGameCurrentLevel() : getCurrentLevel(mode);
}

std::vector<Cell> GameStateManager::getGameLevel(GAME_MODE mode, std::string* resumedBoard) {
    std::string saved;
    if (getValidValue(Keys::KEY_GAME_LEVEL, &saved)) {
        std::string solution;
        const bool hasSolution = getValidValue(Keys::KEY_GAME_SOLUTION, &solution);
        if (!gsm::isBoardString(saved)) {
            report("the saved board is damaged; starting a new game");
        } else if (hasSolution && !isSolvedGrid(solution)) {
            report("the saved solution is damaged; starting a new game");
        } else {
            if (resumedBoard != nullptr) {
                *resumedBoard = saved;
            }
            return getSavedGameLevel(saved);
        }
        // The rest of that game cannot be trusted either, and a kept solution would be
        // handed out with the new puzzle.
        removeSavedGame();
    }
    return getNewGameLevel(mode);
}

// The puzzle's own solution is stored with it, before it: a solution left behind by an
// earlier game (a removal cut short by a crash or a full disk) would otherwise be handed
// out with the new puzzle, and a crash between the two writes leaves no board, so the next
// visit starts over.
std::vector<Cell> GameStateManager::startNewGame(GAME_MODE mode, int index) {
    const auto [puzzle, solution] = chooseLevelPair(mode, index);
    if (saveSolution(solution)) {
        saveLevel(puzzle);
    }
    return parseLevel(puzzle);
}

std::vector<Cell> GameStateManager::getNewGameLevel(GAME_MODE mode) {
    return startNewGame(mode, newGameIndex(mode));
}

std::vector<Cell> GameStateManager::getSavedGameLevel(std::string_view level) const {
    std::vector<Cell> cells = parseLevel(level);
    addNotesToSavedLevel(cells);
    return cells;
}

std::vector<Cell> GameStateManager::getGameSolution(GAME_MODE mode) {
    std::string saved;
    if (getValidValue(Keys::KEY_GAME_SOLUTION, &saved)) {
        if (isSolvedGrid(saved)) {
            return parseLevel(saved);
        }
        report("the saved solution is damaged; taking the solution from the level file");
    }
    return getNewGameSolution(mode);
}

std::vector<Cell> GameStateManager::getNewGameSolution(GAME_MODE mode) {
    const std::string solution = chooseLevelPair(mode, newGameIndex(mode)).second;
    saveSolution(solution);
    return parseLevel(solution);
}

std::vector<Cell> GameStateManager::getTempGameLevel(GAME_MODE mode, int index) {
    return startNewGame(mode, index);
}

std::string GameStateManager::getEmptyCellsData(std::string_view fileName) const {
    std::optional<std::string> text = files_.getStringFromFile(fileName);
    if (!text) {
        report(std::string(fileName) + " is missing");
        return {};
    }
    return std::move(*text);
}

GAME_MODE GameStateManager::getGameMode() const {
    const int mode = readValidInt(Keys::KEY_GAME_MODE, 0);
    if (!isGameMode(mode)) {
        report("stored difficulty " + std::to_string(mode) + " is unknown; using flash");
        return GAME_MODE::FLASH;
    }
    return static_cast<GAME_MODE>(mode);
}

bool GameStateManager::setGameMode(GAME_MODE mode) {
    return writeInt(Keys::KEY_GAME_MODE, static_cast<int>(slot(mode)));
}

int GameStateManager::getCurrentLevel(GAME_MODE mode) const {
    return gsm::clampTo(
        store_.getIntegerForKey(Config::LEVEL_INDEX_KEYS[slot(mode)], Config::LEVEL_INDEX_DEFAULT),
        0, gsm::limits::LEVEL);
}

bool GameStateManager::setCurrentLevel(GAME_MODE mode, int level) {
    const bool ok = writeInt(Config::LEVEL_INDEX_KEYS[slot(mode)], level);
    return setUserRankData(level - 1, mode) && ok;
}

bool GameStateManager::incrementLevelCounter(GAME_MODE mode) {
    if (isLevelPackOpned()) {
        return incrementProModeLevelCounter();
    }
    return setCurrentLevel(mode, gsm::saturatingAdd(getCurrentLevel(mode), 1));
}

bool GameStateManager::incrementProModeLevelCounter() {
    const GAME_MODE mode = getGameMode();
    int level = getGameCurrentLevel();
    bool ok = setUserRankData(level, mode);
    if (level < 0) {
        report("stored level-pack level " + std::to_string(level) + " is out of range");
        level = 0;
    } else if (level < Config::LEVELS_PER_PACK - 1) {
        ++level;
    } else {
        // The pack is finished: go on with the first level of the next difficulty, after
        // expert back to flash.
        const int next = (toIndex(mode) + 1) % GAME_MODE_COUNT;
        ok = setGameMode(static_cast<GAME_MODE>(next)) && ok;
        level = 0;
    }
    return setGameCurrentLevel(level) && ok;
}

bool GameStateManager::isLevelPackOpned() const {
    return readBool(Keys::KEY_LEVELPACK_OPENED, false);
}
bool GameStateManager::setLevelPackOpened(bool opened) {
    return writeBool(Keys::KEY_LEVELPACK_OPENED, opened);
}
int GameStateManager::getGameCurrentLevel() const {
    return store_.getIntegerForKey(Keys::KEY_CURRENT_GAME_LEVEL, 0);
}
bool GameStateManager::setGameCurrentLevel(int level) {
    return writeInt(Keys::KEY_CURRENT_GAME_LEVEL, level);
}

}  // namespace core
