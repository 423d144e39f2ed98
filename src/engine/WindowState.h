// The window's size, position and fullscreen kept in the settings store between runs.
#pragma once

#include <SDL.h>

namespace engine {

class SettingsStore;

struct WindowSize {
    int width;
    int height;
};

// Store keys (ints; fullscreen 0 or 1).
inline constexpr const char* KEY_WINDOW_WIDTH = "DESKTOP_WINDOW_WIDTH";
inline constexpr const char* KEY_WINDOW_HEIGHT = "DESKTOP_WINDOW_HEIGHT";
inline constexpr const char* KEY_WINDOW_X = "DESKTOP_WINDOW_X";
inline constexpr const char* KEY_WINDOW_Y = "DESKTOP_WINDOW_Y";
inline constexpr const char* KEY_WINDOW_FULLSCREEN = "DESKTOP_WINDOW_FULLSCREEN";

// The size to open with: the stored one when it is sensible (160 to 16384 on each side),
// else `fallback`.
WindowSize storedWindowSize(const SettingsStore* store, WindowSize fallback);
// Puts the new window where it was, when that place is still on a display, and back to
// fullscreen when it was.
void restoreWindowPlace(SDL_Window* window, const SettingsStore* store);
// Keeps the window's state for the next run. A fullscreen window keeps the windowed size
// and place stored before.
void saveWindowState(SDL_Window* window, SettingsStore* store);

}  // namespace engine
