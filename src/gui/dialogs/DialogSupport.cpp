// Shared pieces of the dialogs: state over the director's store, publishing, touch barrier,
// scale-in and loose-picture sizing.
#include "gui/dialogs/DialogSupport.h"

#include <cstdio>

#include "core/EventUtils.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ImageView.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "platform/localization/LocManager.h"
#include "util/SudokuUtils.h"

namespace gui::dialogs {

// The store and the file source fall back separately: a director with a store but no files still
// gives the real store, paired with an empty file source.
DialogState::DialogState() {
    engine::Director* d = engine::Director::getInstance();
    engine::SettingsStore* store = d ? d->getSettingsStore() : nullptr;
    const engine::FileSource* files = d ? d->getFileSource() : nullptr;
    if (!store) {
        // Static, so the message appears once per run however many dialogs are made.
        static bool reported = false;
        if (!reported) {
            std::fprintf(stderr, "dialogs: no settings store; showing defaults\n");
            reported = true;
        }
        ownStore_ = std::make_unique<engine::MemorySettingsStore>();
        store = ownStore_.get();
    }
    if (!files) {
        ownFiles_ = std::make_unique<engine::MemoryFileSource>();
        files = ownFiles_.get();
    }
    // The manager is given references, possibly to the fallbacks above. state_ is declared after
    // them in the class, so it is destroyed first, while they still exist.
    state_ = std::make_unique<core::GameStateManager>(*store, *files);
}

void publish(std::string_view eventName) {
    if (engine::Director* d = engine::Director::getInstance()) {
        core::EventUtils::dispatchEvent(*d->getEventDispatcher(), eventName);
    }
}

std::shared_ptr<engine::EventListenerTouchOneByOne> swallowTouches(engine::Node* node) {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !node) {
        return nullptr;
    }
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Swallowing applies to claimed touches, so this has to return true for the barrier to hold.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

void scaleIn(engine::Node* node, float from, float seconds, engine::Node* mask, EaseStyle ease) {
    if (node) {
        // Towards the scale the node has now (the screen fitting's), not a plain 1.
        const float sx = node->getScaleX();
        const float sy = node->getScaleY();
        // The target scale was read first because this line overwrites it. With `from` 0.5 and a
        // fitted scale of 1.2, the node starts at 0.6 and grows back to 1.2. For the same reason,
        // screen fitting belongs before this call, and a second call during the growth would take
        // a half-grown scale as its target.
        node->setScale(from * sx, from * sy);
        auto grow = engine::ScaleTo::create(seconds, sx, sy);
        if (ease == EaseStyle::Bounce) {
            node->runAction(engine::EaseBounceOut::create(std::move(grow)));
        } else {
            node->runAction(engine::EaseOut::create(std::move(grow), 3.0f));
        }
    }
    if (mask) {
        // Read before it is zeroed, so a half-transparent mask fades back to its own opacity and
        // not to full.
        const std::uint8_t maskOpacity = mask->getOpacity();
        mask->setOpacity(0);
        mask->runAction(engine::FadeTo::create(seconds, maskOpacity));
    }
}

void useDesignSize(engine::Widget* widget) {
    if (!widget) {
        return;
    }
    const engine::Size pixels = widget->getContentSize();
    // Halves the present size: 200 x 80 pixels become 100 x 40 units. The size is read afresh on
    // each call, so call this once per widget.
    const engine::Size design = pixels * (1.0f / LOOSE_PICTURE_SCALE);
    if (auto* button = dynamic_cast<engine::Button*>(widget)) {
        // Has to be off before the size is set below, or the widget would go on taking its size
        // from the picture.
        button->ignoreContentAdaptWithSize(false);
    } else if (auto* image = dynamic_cast<engine::ImageView*>(widget)) {
        image->ignoreContentAdaptWithSize(false);
    }
    widget->setContentSize(design);
}

void fitScreen(engine::Node* dialog) {
    if (dialog && engine::Director::getInstance()) {
        SudokuUtils::scaleFactor(dialog);
    }
}

bool setNodeText(engine::Node* node, const std::string& text) {
    // A null node fails both casts and ends in false, so callers may pass the result of a lookup
    // directly.
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->setString(text);
        return true;
    }
    if (auto* button = dynamic_cast<engine::Button*>(node)) {
        button->setTitleText(text);
        return true;
    }
    return false;
}

std::string localized(const std::string& key, std::string_view fallback) {
    std::string text = platform::LocManager::GetInstance()->GetString(key);
    // An empty translation counts as missing, so a key cannot be used to blank out a text that has
    // a fallback.
    if (text.empty()) {
        return std::string(fallback);
    }
    return text;
}

}  // namespace gui::dialogs
