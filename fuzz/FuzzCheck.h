// Shared by the fuzz targets: a broken property stops the run like a crash, with the input.
#pragma once

#include <cstdlib>
#include <vector>

#include "core/Cell.h"

namespace fuzzcheck {

inline void check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// A board handed to the game: none, or 81 cells of digits 0-9.
inline void boardIsSane(const std::vector<core::Cell>& cells) {
    check(cells.empty() || cells.size() == 81);
    for (const core::Cell& c : cells) {
        check(c.getNumber() >= 0 && c.getNumber() <= 9);
    }
}

}  // namespace fuzzcheck
