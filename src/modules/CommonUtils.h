// Process-wide defaults of the widget helpers.
#pragma once

#include <string>

namespace CommonUtils {

struct CConfig {
    // Default font of the widget helpers; the app replaces it with the game's font at start.
    static inline std::string FONT_FILE = "Arial.ttf";
};

}  // namespace CommonUtils

// How the frame's shape differs from the design's, chosen once at start: 0 the design aspect
// ratio (or a 480-wide frame), 1 relatively wider, 2 relatively taller. Screens that adjust
// their layout to the frame read it.
inline int scaleFactor = 0;
