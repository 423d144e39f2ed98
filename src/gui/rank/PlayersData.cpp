// Parsing the players-data text and the window around the player.
#include "gui/rank/PlayersData.h"

#include <algorithm>
#include <iostream>

namespace gui::rank {

// Turns the leaderboard text into three parallel lists and cuts out the rows around one player.
// separatePlayersData walks from one "#" to the next and splits each record at "_"; windowAround
// finds the player's name and has formatRecord write the chosen rows back in the same format, so
// the result can be parsed again later.
PlayersData separatePlayersData(std::string_view text) {
    PlayersData out;
    std::size_t start = 0;
    std::size_t dropped = 0;
    for (std::size_t hash = text.find('#'); hash != std::string_view::npos;
         hash = text.find('#', start)) {
        const std::string_view record = text.substr(start, hash - start);
        start = hash + 1;
        std::vector<std::string> fields;
        std::size_t from = 0;
        for (std::size_t sep = record.find('_'); sep != std::string_view::npos && fields.size() < 3;
             sep = record.find('_', from)) {
            fields.emplace_back(record.substr(from, sep - from));
            from = sep + 1;
        }
        if (fields.size() < 2) {
            ++dropped;
            continue;
        }
        out.ranks.push_back(fields[0]);
        out.names.push_back(fields[1]);
        out.scores.push_back(fields.size() > 2 ? fields[2] : std::string());
    }
    if (dropped > 0) {
        std::cerr << "rank: " << dropped << " leaderboard record(s) without a name ignored\n";
    }
    return out;
}

std::string formatRecord(const std::string& rank, const std::string& name,
                         const std::string& score) {
    return rank + "_" + name + "_" + score + "_#";
}

RankWindow windowAround(const PlayersData& data, std::string_view playerName) {
    RankWindow w;
    const auto it = std::find(data.names.begin(), data.names.end(), playerName);
    if (it == data.names.end()) {
        return w;
    }
    w.found = true;
    w.index = static_cast<std::size_t>(it - data.names.begin());
    // The index is unsigned, so the test keeps the subtraction from wrapping. With ten records,
    // index 6 gives records 4 to 8, index 1 gives 0 to 4, and index 9 gives only 7 to 9.
    const std::size_t first = w.index >= 2 ? w.index - 2 : 0;
    const std::size_t last = std::min(data.size(), first + WINDOW_ROWS);
    for (std::size_t i = first; i < last; ++i) {
        w.text += formatRecord(data.ranks[i], data.names[i], data.scores[i]);
    }
    return w;
}

}  // namespace gui::rank
