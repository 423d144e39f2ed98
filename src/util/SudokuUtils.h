// Number and time formatting shared by every screen (screen fitting joins it elsewhere).
#pragma once

#include <string>
#include <string_view>

// A class of static helpers rather than a namespace, so that the screen-fitting helpers can
// be declared in it next to these.
class SudokuUtils {
  public:
    // Decimal text, with a leading "-" for negative values.
    static std::string to_string(int value);
    // The leading decimal integer of the text: leading blanks and a sign accepted, 0 when
    // there is no number. Values beyond the int range saturate instead of overflowing.
    static int to_int(std::string_view text);
    static int convertStringToInteger(std::string_view text);
    // "HH:MM:SS"; hours above 99 print in full. Negative input counts as 0.
    static std::string formatTime(int seconds);
};
