// Number and time formatting.
#include "util/SudokuUtils.h"

#include <climits>
#include <cstdio>

// Turns ints into text and back, and formats scores and clock times for display. Nothing here
// keeps state: formatNumber asks groupSeparator for the language's mark and puts it between groups
// of three digits, while formatTime splits seconds by division. Parsing is done by hand so that
// odd input gives a number instead of an exception or an overflow.
std::string SudokuUtils::to_string(int value) {
    return std::to_string(value);
}

int SudokuUtils::to_int(std::string_view text) {
    std::size_t i = 0;
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && blank(text[i])) {
        ++i;
    }
    bool negative = false;
    // At most one sign is taken, so "+-5" stops before its digits and gives 0.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    // INT_MIN is widened before it is negated because 2147483648 does not fit an int.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) {
            value = limit;  // keep reading digits, but never past the int range
        }
    }
    return static_cast<int>(negative ? -value : value);
}

int SudokuUtils::convertStringToInteger(std::string_view text) {
    return to_int(text);
}

std::string_view SudokuUtils::groupSeparator(std::string_view language) {
    constexpr std::string_view kSuffix = ".plist";
    // The strict comparison leaves a bare ".plist" as it is, and it then gets ",".
    if (language.size() > kSuffix.size() &&
        language.substr(language.size() - kSuffix.size()) == kSuffix) {
        language.remove_suffix(kSuffix.size());
    }
    if (language == "french") {
        return "\u00a0";
    }
    if (language == "german" || language == "spanish" || language == "italian" ||
        language == "portuguese") {
        return ".";
    }
    return ",";
}

std::string SudokuUtils::formatNumber(int value, std::string_view language) {
    std::string digits = std::to_string(value);
    std::string out;
    std::size_t start = 0;
    if (!digits.empty() && digits[0] == '-') {
        out += '-';
        start = 1;
    }
    std::string_view sep = groupSeparator(language);
    std::size_t n = digits.size() - start;
    for (std::size_t i = 0; i < n; ++i) {
        // Groups are counted from the right: "1234567" has n = 7, so separators go before i = 1
        // and i = 4, giving 1,234,567. The i > 0 test keeps "123456" from starting with one.
        if (i > 0 && (n - i) % 3 == 0) {
            out += sep;
        }
        out += digits[start + i];
    }
    return out;
}

std::string SudokuUtils::formatTime(int seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    char buffer[32];
    // 3661 seconds print as 01:01:01. The widths are minimums, and even INT_MAX seconds (596523
    // hours) fit the buffer.
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", seconds / 3600, (seconds / 60) % 60,
                  seconds % 60);
    return buffer;
}
