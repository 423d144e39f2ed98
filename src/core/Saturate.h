// Counters and totals saturate instead of overflowing: a damaged store may hold any int.
#pragma once

#include <climits>

namespace core {

// a + b, held at INT_MAX / INT_MIN instead of wrapping.
constexpr int saturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > INT_MAX) {
        return INT_MAX;
    }
    if (sum < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(sum);
}

}  // namespace core
