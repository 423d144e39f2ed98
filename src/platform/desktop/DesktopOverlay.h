// The desktop host's engine side: toasts drawn over the running scene, the clipboard, and
// posting host answers to the next frame.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Director;
class Node;
}  // namespace engine

namespace platform::desktop {

// The toast's node name, so tests and automation can find it.
inline constexpr const char* TOAST_NODE_NAME = "desktopToast";
inline constexpr float TOAST_SHOW_SECONDS = 2.5f;
inline constexpr float TOAST_FADE_SECONDS = 0.5f;

// Puts a toast with `text` on the scene the player is in (replacing one still shown): a
// dark rounded box near the bottom that stays a moment and fades out. Answers the toast
// node, or null when there is no scene.
engine::Node* showToast(engine::Director& director, const std::string& text);

// Runs `task` once at the next frame of the director's scheduler.
void postToNextFrame(engine::Director& director, std::function<void()> task);

// The system clipboard; false when the video driver has none (headless).
bool setClipboardText(const std::string& text);

}  // namespace platform::desktop
