// The board in every look and in the states a player meets (a selection, nine notes, a
// wrong digit, a hint, the pro controls, the floating keys, the completed-set spin halfway
// and after it, the result with a rank), drawn headless and compared with the pictures in
// docs/screenshots/, which are both the docs' screenshots and the references.
//
// A pixel counts as changed only when no reference pixel within one pixel of it is close in
// colour, so antialiasing that moves an edge by a pixel passes; a picture fails when more
// than a few hundred pixels changed. To accept a change on purpose, run
// scripts/refresh-board-screenshots (it sets BOARD_REFERENCE_UPDATE=1 and writes the
// pictures instead of comparing). A failing case leaves its picture and a diff map in
// $BOARD_REFERENCE_OUT (default: the test's temporary folder, printed).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "BoardFixture.h"
#include "ExplainBoards.h"
#include "core/Events.h"
#include "platform/bridge/FakeHost.h"

namespace {

using boardtest::Board;
using gui::GameplayScene;

const char* kLookNames[] = {"tiles",  "metal", "wood",      "chalkboard",
                            "fabric", "glass", "nightmode", "coffee"};
const int kLooks[] = {0, 1, 2, 3, 4, 6, 7};
const char* kStates[] = {"select",   "notes",    "wrong",  "hint",    "pro",          "floating",
                         "spin-mid", "spin-end", "result", "explain", "explain-notes"};

constexpr int kChannelTolerance = 40;
constexpr int kChangedPixelsAllowed = 300;  // of 384,000

struct Pixels {
    int w = 0;
    int h = 0;
    std::vector<std::uint32_t> rgba;  // SDL_PIXELFORMAT_RGBA32 words
};

Pixels load(const std::filesystem::path& path) {
    Pixels out;
    SDL_Surface* raw = IMG_Load(path.string().c_str());
    if (!raw) {
        return out;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) {
        return out;
    }
    out.w = s->w;
    out.h = s->h;
    out.rgba.resize(static_cast<std::size_t>(s->w * s->h));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = reinterpret_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        std::memcpy(&out.rgba[static_cast<std::size_t>(y * s->w)], row,
                    static_cast<std::size_t>(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

bool close(std::uint32_t a, std::uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        if (d > kChannelTolerance || d < -kChannelTolerance) {
            return false;
        }
    }
    return true;
}

// Changed pixels of `shot` against `ref`, marked in `diff` (red on a faded copy).
int changedPixels(const Pixels& shot, const Pixels& ref, Pixels& diff) {
    diff = shot;
    int changed = 0;
    for (int y = 0; y < shot.h; ++y) {
        for (int x = 0; x < shot.w; ++x) {
            std::uint32_t p = shot.rgba[static_cast<std::size_t>(y * shot.w + x)];
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    int rx = x + dx;
                    int ry = y + dy;
                    if (rx >= 0 && ry >= 0 && rx < ref.w && ry < ref.h) {
                        matched = close(p, ref.rgba[static_cast<std::size_t>(ry * ref.w + rx)]);
                    }
                }
            }
            std::uint32_t& d = diff.rgba[static_cast<std::size_t>(y * shot.w + x)];
            if (matched) {
                d = 0xff000000u | ((d >> 2) & 0x003f3f3fu) | 0x00808080u;  // faded
            } else {
                d = 0xff0000ffu;  // red in RGBA32 words (little-endian: R first)
                ++changed;
            }
        }
    }
    return changed;
}

void save(const Pixels& p, const std::filesystem::path& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(p.rgba.data()), p.w, p.h, 32, p.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (s) {
        IMG_SavePNG(s, path.string().c_str());
        SDL_FreeSurface(s);
    }
}

class Reference : public Board, public ::testing::WithParamInterface<std::tuple<int, const char*>> {
  public:
    std::vector<int> emptyCells() {
        std::vector<int> out;
        for (const auto& c : board()->gameManager().getGridState()) {
            if (c.getNumber() == 0) {
                out.push_back(c.getIndex());
            }
        }
        return out;
    }
    void select(int i) { ASSERT_TRUE(tap(cellName("cellEmpty", i / 9, i % 9))) << i; }
    // The row with the fewest empty cells, all but its last one filled in.
    int prepareRow() {
        auto& game = board()->gameManager();
        int best = fewestEmptyRow();
        int last = -1;
        for (int c = 0; c < 9; ++c) {
            if (game.getCell(best, c).getNumber() == 0) {
                if (last >= 0) {
                    playRight(last);
                    advance(1.0);
                }
                last = best * 9 + c;
            }
        }
        return last;
    }
    void playToTheEnd() {
        for (int i = 0; i < 81; ++i) {
            if (board()->gameManager().getCell(i / 9, i % 9).getNumber() == 0) {
                playRight(i);
                if (board()->isAnimating()) {
                    advance(1.0);
                }
            }
        }
    }
};

TEST_P(Reference, BoardLooksAsItsReference) {
    auto [look, what] = GetParam();
    const std::string stateName = what;
    platform::resetHostGlobals();
    platform::FakeHost host;
    platform::googleSignInSuccess = true;
    state->setSelectedTheme(static_cast<core::THEME_TYPE>(look));
    state->setHighlightNotes(true);
    if (stateName == "pro") {
        state->SetProModeOpned(true);
    }
    if (stateName == "floating") {
        state->setFloatingKeysBtn(true);
    }
    if (stateName == "hint") {
        state->setHints(1);  // the last one: the box then shows the countdown
    }
    if (stateName == "explain-notes") {
        state->setGameMode(core::GAME_MODE::HARD);  // a puzzle that needs more than singles
    }
    GameplayScene* b = open();
    ASSERT_NE(b, nullptr);
    // The signed-in player's rank beside its button.
    host.fireLeaderBoardRank("You");
    advance(10.1);
    host.firePlayersData(
        "1259_Ana_1900_#1260_Ben_1880_#1261_You_1870_#1262_Cas_1850_#1263_Dee_1840_#");
    advance(1.1);
    std::vector<int> empty = emptyCells();
    ASSERT_GE(empty.size(), 30u);
    // A few of the player's digits in every picture, so entries and givens both show.
    if (stateName != "spin-mid" && stateName != "spin-end" && stateName != "result" &&
        stateName != "explain-notes") {
        for (int i : {empty[3], empty[9], empty[15]}) {
            playRight(i);
        }
    }
    if (stateName == "select") {
        select(empty[2]);
    } else if (stateName == "notes") {
        ASSERT_TRUE(tap("btnPencil"));
        for (int i : {empty[0], empty[1]}) {
            select(i);
            for (int d = 1; d <= 9; ++d) {
                if (b->gameManager()
                        .notAllowingNotes(b->gameManager().getSelectedCell(), d)
                        .getNumber() == -1) {
                    ASSERT_TRUE(tap("btnNoteOn" + std::to_string(d)));
                }
            }
        }
        core::Cell nine = b->gameManager().getCell(empty[4] / 9, empty[4] % 9);
        nine.setNotes({1, 2, 3, 4, 5, 6, 7, 8, 9});
        std::vector<core::Cell> cells{nine};
        director->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_NOTES_AUTO_REMOVED,
                                                            &cells);
        select(empty[1]);
    } else if (stateName == "wrong") {
        select(empty[20]);
        ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(empty[20]) % 9 + 1)));
        advance(0.1);
    } else if (stateName == "hint") {
        select(empty[20]);
        ASSERT_TRUE(tap("btnHintBox"));
        advance(1.0);
    } else if (stateName == "pro") {
        select(empty[20]);
        ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(empty[20]) % 9 + 1)));
        select(empty[21]);
    } else if (stateName == "floating") {
        select(empty[20]);
    } else if (stateName == "spin-mid" || stateName == "spin-end") {
        int last = prepareRow();
        select(last);
        ASSERT_TRUE(tap("footerBlock" + std::to_string(solution(last))));
        advance(stateName == "spin-mid" ? 0.3 : 1.5);
    } else if (stateName == "explain") {
        // A single to place, with notes in a cell of its row.
        ASSERT_TRUE(tap("btnPencil"));
        select(empty[0]);
        for (int d = 1; d <= 9; ++d) {
            if (b->gameManager()
                    .notAllowingNotes(b->gameManager().getSelectedCell(), d)
                    .getNumber() == -1) {
                ASSERT_TRUE(tap("btnNoteOn" + std::to_string(d)));
            }
        }
        ASSERT_TRUE(tap("btnPen"));
        ASSERT_TRUE(automation->execute("press e"));
        ASSERT_TRUE(b->isExplaining());
    } else if (stateName == "explain-notes") {
        // Candidates to remove, and a candidate of the pattern missing from the notes.
        ASSERT_TRUE(boardtest::playSinglesUntilElimination(*b));
        puzzles::Explanation step = b->session().explain();
        ASSERT_FALSE(step.pattern.empty());
        auto [cell, mask] = step.pattern.front();
        boardtest::noteCandidates(*b, {{cell, puzzles::lowDigit(mask)}});
        ASSERT_TRUE(automation->execute("press e"));
        ASSERT_TRUE(b->isExplaining());
    } else if (stateName == "result") {
        playToTheEnd();
        advance(4.0);  // the panel in, the burst and the score counted up
    }
    if (stateName != "spin-mid") {
        advance(0.5);
    }

    namespace fs = std::filesystem;
    const std::string file = std::string("board-") + kLookNames[look] + "-" + stateName + ".png";
    const fs::path refDir = fs::path(SUDOKU_SOURCE_ROOT) / "docs" / "screenshots";
    std::string err;
    if (std::getenv("BOARD_REFERENCE_UPDATE")) {
        ASSERT_TRUE(director->saveScreenshot((refDir / file).string(), &err)) << err;
        platform::resetHostGlobals();
        return;
    }
    const char* outEnv = std::getenv("BOARD_REFERENCE_OUT");
    fs::path outDir = outEnv ? fs::path(outEnv) : dataDir.path();
    fs::create_directories(outDir);
    ASSERT_TRUE(director->saveScreenshot((outDir / file).string(), &err)) << err;
    Pixels shot = load(outDir / file);
    Pixels ref = load(refDir / file);
    ASSERT_FALSE(ref.rgba.empty())
        << file << " has no reference; run scripts/refresh-board-screenshots";
    ASSERT_EQ(shot.w, ref.w);
    ASSERT_EQ(shot.h, ref.h);
    Pixels diff;
    int changed = changedPixels(shot, ref, diff);
    if (changed > kChangedPixelsAllowed) {
        save(diff, outDir / ("diff-" + file));
    }
    EXPECT_LE(changed, kChangedPixelsAllowed)
        << file << " differs from its reference; see " << (outDir / ("diff-" + file)).string()
        << " (if the change is meant, run scripts/refresh-board-screenshots)";
    platform::resetHostGlobals();
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<int, const char*>>& info) {
    std::string name =
        std::string(kLookNames[std::get<0>(info.param)]) + "_" + std::get<1>(info.param);
    for (char& c : name) {
        if (c == '-') {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Looks, Reference,
                         ::testing::Combine(::testing::ValuesIn(kLooks),
                                            ::testing::ValuesIn(kStates)),
                         caseName);

}  // namespace
