// What the dialogs and the result layer share: their state gateway, event publishing, the
// modal touch barrier, the scale-in, and sizing loose pictures drawn at twice the design size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/GameStateManager.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Widget.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"

namespace gui::dialogs {

// A core::GameStateManager over the running director's store and files. Without a director
// (or one not given a store) it works on an empty in-memory store, so a dialog made that way
// still shows defaults instead of failing; that is reported once on stderr.
class DialogState {
  public:
    DialogState();
    DialogState(const DialogState&) = delete;
    DialogState& operator=(const DialogState&) = delete;

    core::GameStateManager& get() { return *state_; }
    const core::GameStateManager& get() const { return *state_; }

  private:
    std::unique_ptr<engine::MemorySettingsStore> ownStore_;
    std::unique_ptr<engine::MemoryFileSource> ownFiles_;
    std::unique_ptr<core::GameStateManager> state_;
};

// Publishes a named event without payload on the director's dispatcher (nothing without a
// director).
void publish(std::string_view eventName);

// A one-by-one listener on `node` that claims and swallows every touch, so nothing drawn
// under it can be touched; the node's own widgets, drawn above it, still hear theirs.
std::shared_ptr<engine::EventListenerTouchOneByOne> swallowTouches(engine::Node* node);

// Scales `node` from `from` times its present scale (1, or what screen fitting gave it) back
// to that scale over `seconds`, and fades `mask` (if any) in from 0 to the opacity it has now
// (the layout's) over the same time.
enum class EaseStyle { Out, Bounce };
void scaleIn(engine::Node* node, float from, float seconds, engine::Node* mask = nullptr,
             EaseStyle ease = EaseStyle::Out);

// Fits the dialog's direct children to the frame's shape (SudokuUtils::scaleFactor: the
// design area is stretched to the window) so panels keep their proportions.
void fitScreen(engine::Node* dialog);

// Loose pictures in res/ are drawn at 2 pixels per design unit but load at 1; this gives the
// widget (button or image view) its design size, stretching the picture down to it.
void useDesignSize(engine::Widget* widget);
inline constexpr float LOOSE_PICTURE_SCALE = 2.0f;

// The label or button title of a node, set to `text` (other kinds of node are left alone).
// Returns whether the node could show it.
bool setNodeText(engine::Node* node, const std::string& text);

// The localised text of `key`, or `fallback` when the language file has none.
std::string localized(const std::string& key, std::string_view fallback = {});

}  // namespace gui::dialogs
