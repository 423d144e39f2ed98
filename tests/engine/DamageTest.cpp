// Joining changed rectangles: the bands of a selection stay bands, near pieces become one, and
// the quick search joins exactly what a search started over after every join would.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "engine/Damage.h"

using engine::joinDamage;

namespace {

using Box = std::array<int, 4>;  // x, y, w, h: compared and printed as numbers
// Checks joinDamage two ways: against a hand-written table of small layouts, and against
// joinPlainly, a slow reference that applies the same rule by brute force. Both work on lists of
// rectangles changed in place, and boxes turns the results into plain number arrays so that gtest
// can compare and print them. The comparison is by position, so joinDamage must leave the
// survivors in the same order as the reference, not merely produce the same set.
std::vector<Box> boxes(const std::vector<SDL_Rect>& rects) {
    std::vector<Box> out;
    for (const SDL_Rect& r : rects) {
        out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// The rule written plainly: join the first joinable pair, start over, until none is left;
// then the least wasteful pairs while more than 12 remain.
void joinPlainly(std::vector<SDL_Rect>& rects) {
    // Counts the pixels of the bounding rectangle that neither input covers; the overlap is added
    // back because it was subtracted twice. The crossing bands below give 384000 - 24000 - 40000 +
    // 2500 = 322500, far over the 4096 limit, so they stay two.
    auto waste = [](const SDL_Rect& a, const SDL_Rect& b) {
        SDL_Rect u, both;
        SDL_UnionRect(&a, &b, &u);
        long long shared =
            SDL_IntersectRect(&a, &b, &both) ? static_cast<long long>(both.w) * both.h : 0;
        return static_cast<long long>(u.w) * u.h - static_cast<long long>(a.w) * a.h -
               static_cast<long long>(b.w) * b.h + shared;
    };
    // True when the gap is under 16 px on both axes, overlap included. The comparison is strict: a
    // gap of exactly 16 does not count.
    auto near = [](const SDL_Rect& a, const SDL_Rect& b) {
        return a.x - 16 < b.x + b.w && b.x - 16 < a.x + a.w && a.y - 16 < b.y + b.h &&
               b.y - 16 < a.y + a.h;
    };
    // Needs a < b: the union is kept in slot a, and erasing b then leaves that index valid.
    auto join = [&rects](std::size_t a, std::size_t b) {
        SDL_UnionRect(&rects[a], &rects[b], &rects[a]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(b));
    };
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t a = 0; a < rects.size() && !joined; ++a) {
            for (std::size_t b = a + 1; b < rects.size() && !joined; ++b) {
                if (near(rects[a], rects[b]) && waste(rects[a], rects[b]) <= 4096) {
                    join(a, b);
                    joined = true;
                }
            }
        }
    }
    while (rects.size() > 12) {
        std::size_t bestA = 0, bestB = 1;
        // Waste is never negative, so -1 can mark that no pair has been measured yet. The strict
        // comparison below keeps the earliest pair on a tie, which decides the order of the
        // result.
        long long best = -1;
        for (std::size_t a = 0; a < rects.size(); ++a) {
            for (std::size_t b = a + 1; b < rects.size(); ++b) {
                if (best < 0 || waste(rects[a], rects[b]) < best) {
                    best = waste(rects[a], rects[b]);
                    bestA = a;
                    bestB = b;
                }
            }
        }
        join(bestA, bestB);
    }
}

using Rects = std::vector<SDL_Rect>;

TEST(DamageTest, BandsStayApartNearPiecesJoinAndTooManyAreJoinedDownToTwelve) {
    struct Case {
        const char* what;
        Rects in;
        Rects out;
    };
    const Case cases[] = {
        {"a row and a column crossing",
         {{0, 300, 480, 50}, {200, 0, 50, 800}},
         {{0, 300, 480, 50}, {200, 0, 50, 800}}},
        {"two cells 10 px apart", {{0, 0, 50, 50}, {60, 0, 50, 50}}, {{0, 0, 110, 50}}},
        {"two cells 20 px apart",
         {{0, 0, 50, 50}, {70, 0, 50, 50}},
         {{0, 0, 50, 50}, {70, 0, 50, 50}}},
        {"one inside another", {{10, 10, 5, 5}, {0, 0, 100, 100}}, {{0, 0, 100, 100}}},
        {"a chain joined from its far end",
         {{0, 0, 40, 40}, {100, 0, 40, 40}, {50, 0, 40, 40}},
         {{0, 0, 140, 40}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rects r = c.in;
        joinDamage(r);
        EXPECT_EQ(boxes(r), boxes(c.out));
    }
    // These are too far apart to be near, so only the limit of 12 can join them.
    Rects scattered;
    for (int i = 0; i < 20; ++i) {
        scattered.push_back({(i % 5) * 100, (i / 5) * 200, 10, 10});
    }
    joinDamage(scattered);
    EXPECT_EQ(scattered.size(), 12u);
}

TEST(DamageTest, JoinsWhatASearchStartedOverAfterEveryJoinWould) {
    // The fixed seed repeats the same layouts on each run, so a reported round can be replayed.
    std::mt19937 rng(7);
    for (int round = 0; round < 400; ++round) {
        std::uniform_int_distribution<int> count(0, 80), x(-20, 480), y(-20, 800);
        std::uniform_int_distribution<int> small(1, 60), band(1, 480);
        Rects in;
        for (int n = count(rng); n > 0; --n) {
            // One rectangle in seven may be up to 480 wide, mixing bands among the small pieces.
            const bool wide = n % 7 == 0;
            in.push_back({x(rng), y(rng), wide ? band(rng) : small(rng), small(rng)});
        }
        Rects quick = in, plain = in;
        joinDamage(quick);
        joinPlainly(plain);
        ASSERT_EQ(boxes(quick), boxes(plain)) << "round " << round;
    }
}

}  // namespace
