// The desktop host's engine side: toasts drawn over the running scene, the clipboard, and
// posting host answers to the next frame.
#pragma once

#include <functional>
#include <string>

#include "engine/Types.h"

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace platform::desktop {

// The toast's node name, so tests and automation can find it.
inline constexpr const char* TOAST_NODE_NAME = "desktopToast";
inline constexpr float TOAST_SHOW_SECONDS = 2.5f;
inline constexpr float TOAST_FADE_SECONDS = 0.5f;

// Puts a toast with `text` on the scene the player is in (replacing one still shown): a
// dark box with white text that stays a moment and fades out. It sits as low as it can
// without covering a control (a visible, enabled touch widget), and takes no touches.
// Answers the toast node, or null when there is no scene.
engine::Node* showToast(engine::Director& director, const std::string& text);

// Where a toast box of `box` size goes on `scene` (its bottom edge, centred across): the
// lowest place clear of every control, else the one covering the least of them.
float toastBottomFor(const engine::Scene& scene, engine::Size screen, engine::Size box);

// Runs `task` once at the next frame of the director's scheduler.
void postToNextFrame(engine::Director& director, std::function<void()> task);

// The system clipboard; false when the video driver has none (headless).
bool setClipboardText(const std::string& text);

}  // namespace platform::desktop
