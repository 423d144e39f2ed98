// Window state in the store: read before the window opens, written when the run ends.
#include "engine/WindowState.h"

#include "engine/base/SettingsStore.h"

namespace engine {

namespace {
// Carries a window's size, place and fullscreen flag between runs as integers in a settings store.
// Sizes are range-checked both when saved and when read, and a place is used only if it falls on a
// connected display. Without a store, the fallback size is used and nothing is restored or saved.
constexpr int kMinSide = 160;
constexpr int kMaxSide = 16384;
// Lies below kMinSide, so an absent key fails sensible() and leads to the fallback.
constexpr int kMissing = -1;

bool sensible(int side) {
    return side >= kMinSide && side <= kMaxSide;
}

bool onSomeDisplay(int x, int y) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        // Tests a point 80 pixels in from the top-left corner: a window at (-50, 0) is tested at
        // (30, 80) and still counts as on a display starting at (0, 0).
        SDL_Point p{x + kMinSide / 2, y + kMinSide / 2};  // a good part of the title bar
        if (SDL_GetDisplayBounds(i, &r) == 0 && SDL_PointInRect(&p, &r)) {
            return true;
        }
    }
    return false;
}
}  // namespace

WindowSize storedWindowSize(const SettingsStore* store, WindowSize fallback) {
    if (!store) {
        return fallback;
    }
    int w = store->getIntegerForKey(KEY_WINDOW_WIDTH, kMissing);
    int h = store->getIntegerForKey(KEY_WINDOW_HEIGHT, kMissing);
    if (!sensible(w) || !sensible(h)) {
        return fallback;
    }
    return {w, h};
}

void restoreWindowPlace(SDL_Window* window, const SettingsStore* store) {
    if (!window || !store) {
        return;
    }
    // Asks hasKey because no number can mean "absent": displays left of or above the main one have
    // negative coordinates.
    if (store->hasKey(KEY_WINDOW_X) && store->hasKey(KEY_WINDOW_Y)) {
        int x = store->getIntegerForKey(KEY_WINDOW_X, 0);
        int y = store->getIntegerForKey(KEY_WINDOW_Y, 0);
        if (onSomeDisplay(x, y)) {
            SDL_SetWindowPosition(window, x, y);
        }
    }
    if (store->getIntegerForKey(KEY_WINDOW_FULLSCREEN, 0) == 1) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void saveWindowState(SDL_Window* window, SettingsStore* store) {
    if (!window || !store) {
        return;
    }
    Uint32 flags = SDL_GetWindowFlags(window);
    bool full = (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    store->setIntegerForKey(KEY_WINDOW_FULLSCREEN, full ? 1 : 0);
    // A minimised window also keeps its earlier size and place; the fullscreen flag is already
    // stored by now.
    if (full || (flags & SDL_WINDOW_MINIMIZED)) {
        return;
    }
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowPosition(window, &x, &y);
    if (sensible(w) && sensible(h)) {
        store->setIntegerForKey(KEY_WINDOW_WIDTH, w);
        store->setIntegerForKey(KEY_WINDOW_HEIGHT, h);
    }
    store->setIntegerForKey(KEY_WINDOW_X, x);
    store->setIntegerForKey(KEY_WINDOW_Y, y);
}

}  // namespace engine
