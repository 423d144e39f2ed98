// The players-data text: parsing its records and the window around the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/rank/PlayersData.h"

namespace {

using gui::rank::PlayersData;
using gui::rank::separatePlayersData;
using gui::rank::windowAround;

// Checks a text format in which an underscore closes each field and # closes each record. A table
// of texts goes through separatePlayersData, and the three lists it returns are compared with the
// expected ones. The window tests parse a ten-record text and ask windowAround for the part near
// one player. That part is again text in the same format, so it is parsed once more to read its
// ranks.
struct ParseCase {
    const char* what;
    std::string text;
    // Entry i of all three lists belongs to the same record, so a missing score has to appear as
    // an empty string; leaving it out would shift later scores onto the wrong names.
    std::vector<std::string> ranks, names, scores;
};

TEST(PlayersData, ParsesRecordsAndKeepsTheListsAligned) {
    const std::vector<ParseCase> cases = {
        {"two records",
         "1_Alpha_5400_#2_Beta_5100_#",
         {"1", "2"},
         {"Alpha", "Beta"},
         {"5400", "5100"}},
        {"text after the last # is ignored",
         "1_Alpha_5400_#2_Beta_5100_",
         {"1"},
         {"Alpha"},
         {"5400"}},
        {"a score without its _ is no score, and the next record keeps its own",
         "1_Alpha_5400#2_Beta_5100_#",
         {"1", "2"},
         {"Alpha", "Beta"},
         {"", "5100"}},
        {"a fourth field is ignored", "3_Gamma_99_extra_#", {"3"}, {"Gamma"}, {"99"}},
        {"a record without a name is dropped", "7_#1_Alpha_5400_##", {"1"}, {"Alpha"}, {"5400"}},
        {"nothing", "", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlayersData d = separatePlayersData(c.text);
        EXPECT_EQ(d.ranks, c.ranks);
        EXPECT_EQ(d.names, c.names);
        EXPECT_EQ(d.scores, c.scores);
    }
}

// Ranks 1 to 10 with scores 999 down to 990, so rank n sits at index n - 1.
PlayersData tenPlayers() {
    std::string text;
    for (int i = 1; i <= 10; ++i) {
        text +=
            std::to_string(i) + "_P" + std::to_string(i) + "_" + std::to_string(1000 - i) + "_#";
    }
    return separatePlayersData(text);
}

TEST(PlayersData, WindowAroundThePlayer) {
    struct Case {
        const char* player;
        std::vector<std::string> ranks;  // of the window, in order
        // Position in the full data, not in the window: P6 is third of its five records but has
        // index 5.
        std::size_t index;
    };
    const std::vector<Case> cases = {
        {"P2", {"1", "2", "3", "4", "5"}, 1},  // near the top: still five, from the first
        {"P1", {"1", "2", "3", "4", "5"}, 0},
        {"P6", {"4", "5", "6", "7", "8"}, 5},  // two either side
        {"P10", {"8", "9", "10"}, 9},          // past the end is left out
    };
    const PlayersData data = tenPlayers();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        auto w = windowAround(data, c.player);
        EXPECT_TRUE(w.found);
        EXPECT_EQ(w.index, c.index);
        EXPECT_EQ(separatePlayersData(w.text).ranks, c.ranks);
    }
}

TEST(PlayersData, WindowIsEmptyWhenThePlayerIsNotListed) {
    auto w = windowAround(tenPlayers(), "Stranger");
    EXPECT_FALSE(w.found);
    // Zero is also the index of the first player, so only found tells the two apart.
    EXPECT_EQ(w.index, 0u);
    EXPECT_EQ(w.text, "");
}

TEST(PlayersData, WindowTextReadsBackAsTheSameRecords) {
    auto w = windowAround(separatePlayersData("1_Alpha_5400_#2_Beta_5100_#"), "Beta");
    EXPECT_EQ(w.text, "1_Alpha_5400_#2_Beta_5100_#");
}

}  // namespace
