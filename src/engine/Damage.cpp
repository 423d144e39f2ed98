// The joining of changed rectangles. The greedy rule (first joinable pair in order) is kept,
// but the search is not started over after each join: the pairs already refused stay refused,
// and only those with the grown rectangle are tried again. Started over, the board's
// selection frames (a hundred-odd rectangles) spent more here than in the walk.
#include "engine/Damage.h"

#include <algorithm>
#include <cstddef>

namespace engine {

namespace {

constexpr int MERGE_GAP = 16;
constexpr long long JOIN_WASTE = 4096;
constexpr std::size_t MAX_RECTS = 12;

long long area(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

bool near(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x - MERGE_GAP < b.x + b.w && b.x - MERGE_GAP < a.x + a.w &&
           a.y - MERGE_GAP < b.y + b.h && b.y - MERGE_GAP < a.y + a.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Pixels of the union that neither covers.
long long waste(const SDL_Rect& a, const SDL_Rect& b) {
    const long long w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const long long h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    const long long shared = w > 0 && h > 0 ? w * h : 0;
    return area(unite(a, b)) - area(a) - area(b) + shared;
}

}  // namespace

void joinDamage(std::vector<SDL_Rect>& rects) {
    auto joinable = [&rects](std::size_t a, std::size_t b) {
        return near(rects[a], rects[b]) && waste(rects[a], rects[b]) <= JOIN_WASTE;
    };
    auto join = [&rects](std::size_t a, std::size_t b) {
        rects[a] = unite(rects[a], rects[b]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
    };
    // No pair (x, y) with x < a joins.
    std::size_t a = 0;
    while (a < rects.size()) {
        std::size_t b = a + 1;
        while (b < rects.size() && !joinable(a, b)) {
            ++b;
        }
        if (b == rects.size()) {
            ++a;
            continue;
        }
        join(a, b);
        // Of the pairs before row a only those with the grown rects[a] may join now; the
        // first of them is the one a search from the start would find.
        for (std::size_t x = 0; x < a;) {
            if (joinable(x, a)) {
                join(x, a);
                a = x;
                x = 0;
            } else {
                ++x;
            }
        }
    }
    while (rects.size() > MAX_RECTS) {
        std::size_t bestA = 0, bestB = 1;
        long long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long long w = waste(rects[i], rects[j]);
                if (best < 0 || w < best) {
                    best = w;
                    bestA = i;
                    bestB = j;
                }
            }
        }
        join(bestA, bestB);
    }
}

}  // namespace engine
