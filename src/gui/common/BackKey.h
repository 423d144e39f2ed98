// The back key of a screen: Escape on the desktop, the device's back button elsewhere.
#pragma once

#include <functional>
#include <memory>

#include "engine/EventListener.h"
#include "engine/Node.h"

namespace gui {

// Binds to `owner` a keyboard listener that, when the back key is released, plays the button
// sound and calls `onBack` (other keys are ignored). It is bound by scene-graph priority, so
// it hears the key only while `owner` is running and visible, after the listeners of whatever
// is drawn above it (a dialog's own listener hears first); it does not stop the key for those
// below. It goes away with `owner`.
//
// Answers the listener, or null when no director runs (nothing is bound then). Keep it and
// hand it to removeBackKeyListener when the screen exits, and call this only while holding
// none, or a second listener would call `onBack` again on the same key.
std::shared_ptr<engine::EventListenerKeyboard> addBackKeyListener(engine::Node& owner,
                                                                  std::function<void()> onBack);

// Takes the listener off the running director's input dispatcher and drops it; a null
// listener is left as it is.
void removeBackKeyListener(std::shared_ptr<engine::EventListenerKeyboard>& listener);

}  // namespace gui
