// The players-data text of the leaderboard answers: parsing it into records and cutting the
// five-entry window around the player.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gui::rank {

// Records in answer order, as three lists of equal length.
struct PlayersData {
    std::vector<std::string> ranks;
    std::vector<std::string> names;
    std::vector<std::string> scores;

    std::size_t size() const { return names.size(); }
    bool empty() const { return names.empty(); }
};

// Records end at "#", fields at "_": "1_Alpha_5400_#2_Beta_5100_#". A field counts only when
// a "_" follows it and a fourth field is ignored, as is text after the last "#". A record
// without a name (fewer than two fields) is dropped with a message; one without a score keeps
// an empty score, so the lists stay aligned and no score is shown beside another's name.
PlayersData separatePlayersData(std::string_view text);

// One record written back in the players-data format ("rank_name_score_#").
std::string formatRecord(const std::string& rank, const std::string& name,
                         const std::string& score);

struct RankWindow {
    std::string text;       // the window in the players-data format; empty when not found
    std::size_t index = 0;  // the player's record, 0 when not found
    bool found = false;
};

inline constexpr std::size_t WINDOW_ROWS = 5;

// The records from two before the player's first record to two after it; near the top the
// window starts at the first record and keeps five, past the end records are left out.
RankWindow windowAround(const PlayersData& data, std::string_view playerName);

}  // namespace gui::rank
