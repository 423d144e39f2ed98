// The back-key listener every screen binds to itself.
#include "gui/common/BackKey.h"

#include <utility>

#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

// Registers a key-release listener with the director's input dispatcher and takes it off again;
// the caller holds the shared pointer between the two calls.
std::shared_ptr<engine::EventListenerKeyboard> addBackKeyListener(engine::Node& owner,
                                                                  std::function<void()> onBack) {
    engine::Director* d = engine::Director::getInstance();
    if (!d) {
        return nullptr;
    }
    auto listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [onBack = std::move(onBack)](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::KEY_BACK) {
            return;
        }
        SoundUtils::getInstance()->playEfxBtnTouched();
        // Calling an empty std::function would throw; without a callback the key still plays its
        // sound.
        if (onBack) {
            onBack();
        }
    };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(listener, &owner);
    return listener;
}

void removeBackKeyListener(std::shared_ptr<engine::EventListenerKeyboard>& listener) {
    if (!listener) {
        return;
    }
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getInputDispatcher()->removeEventListener(listener.get());
    }
    // Done even when no director runs, so the caller's pointer ends null and a new listener can be
    // bound.
    listener.reset();
}

}  // namespace gui
