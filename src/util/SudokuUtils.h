// Number and time formatting shared by every screen (screen fitting joins it elsewhere).
#pragma once

#include <memory>
#include <string>
#include <string_view>

// Screen fitting works on engine nodes; only declared here so the formatting part builds
// without SDL (defined in SudokuUtilsScreen.cpp, library sudoku_util_screen).
namespace engine {
class Node;
class Scene;
struct Size;
}  // namespace engine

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
    // The one number format of each interface language, used by every screen: digits in
    // groups of three, with "," in English (6,111), a no-break space in French (6 111) and
    // "." in German, Spanish, Italian and Portuguese (6.111). `language` is the language
    // name or its file ("french", "french.plist"); any other name formats as English.
    static std::string formatNumber(int value, std::string_view language = "english");
    static std::string_view groupSeparator(std::string_view language);
    // "HH:MM:SS"; hours above 99 print in full. Negative input counts as 0.
    static std::string formatTime(int seconds);

    // ---- Screen fitting (sudoku_util_screen). The design area is stretched to the frame;
    // these undo the stretch on a screen's direct children, except its backgrounds.
    // With the director's frame size:
    static void scaleFactor(engine::Node* node);
    static void scaleFactor(engine::Node* node, const engine::Size& frameSize);
    static void scaleFactorX(engine::Node* node, const engine::Size& frameSize);
    static void scaleFactorY(engine::Node* node, const engine::Size& frameSize);
    // Replace the running scene, the new one sliding in from the right / left.
    static void transitionFromRight(std::unique_ptr<engine::Scene> scene);
    static void transitionFromLeft(std::unique_ptr<engine::Scene> scene);
};
