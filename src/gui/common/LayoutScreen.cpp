// Callback look-ups, button maps and sheet loading shared by the layout-loaded screens.
#include "gui/common/LayoutScreen.h"

#include <cstdlib>
#include <iostream>

#include "core/Config.h"
#include "core/GameStateManager.h"
#include "engine/Texture.h"

namespace gui {

// Gives the screens their shared plumbing: diagnostic output, sprite sheets, and the way from a
// callback name or a pressed node to a handler. A layout's "onClick" is bound to the screen's
// onClick, which can pass the sender to ButtonCallbackMap::dispatch to find the handler by node
// name. The environment variable is read once, on the first log line, so setting it later has no
// effect.
void screenLog(std::string_view line) {
    static const bool enabled = std::getenv("SUDOKU_LOG") != nullptr;
    if (enabled) {
        std::cerr << line << "\n";
    }
}

void loadScreenSheets(std::initializer_list<std::string_view> sheets) {
    // The explicit vector selects the other overload; passing the list on as it is would call this
    // function again.
    loadScreenSheets(std::vector<std::string_view>(sheets));
}

void loadScreenSheets(const std::vector<std::string_view>& sheets) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (!frames) {
        return;
    }
    frames->removeSpriteFrames();
    for (std::string_view sheet : sheets) {
        frames->addSpriteFramesWithFile(sheet);
    }
}

void prefetchBoardSheet() {
    engine::Director* d = engine::Director::getInstance();
    // The state manager needs both the settings and the files to find the chosen theme, so both
    // are tested before it is built. It is a local that lasts for this look-up.
    if (d && d->getSettingsStore() && d->getFileSource()) {
        core::GameStateManager state(*d->getSettingsStore(), *d->getFileSource());
        d->getSpriteFrameCache()->prefetchSpriteFrames(
            core::Config::boardSheet(state.getSelectedTheme()));
    }
}

LayoutCallbacks::TouchCallback LayoutCallbacks::onLocateTouchCallback(
    const std::string& callbackName) {
    // The match is exact and case-sensitive: "ontouch" gets an empty callback.
    if (callbackName == "onTouch") {
        return [this](engine::Node* sender, engine::Widget::TouchEventType type) {
            onTouch(sender, type);
        };
    }
    return {};
}

LayoutCallbacks::ClickCallback LayoutCallbacks::onLocateClickCallback(
    const std::string& callbackName) {
    if (callbackName == "onClick") {
        return [this](engine::Node* sender) { onClick(sender); };
    }
    return {};
}

LayoutCallbacks::EventCallback LayoutCallbacks::onLocateEventCallback(
    const std::string& callbackName) {
    if (callbackName == "onEvent") {
        return [this](engine::Node* sender, int kind) { onEvent(sender, kind); };
    }
    return {};
}

void LayoutCallbacks::onTouch(engine::Node*, engine::Widget::TouchEventType) {
    screenLog("onTouch");
}

void LayoutCallbacks::onEvent(engine::Node*, int) {
    screenLog("onEvent");
}

void ButtonCallbackMap::fill(std::vector<std::pair<std::string, Handler>> buttons) {
    for (auto& [name, handler] : buttons) {
        // Overwrites on a repeated name, where emplace would keep the first handler; names not in
        // the list stay, so callers clear first for a fresh map.
        map_.insert_or_assign(std::move(name), std::move(handler));
    }
}

bool ButtonCallbackMap::dispatch(engine::Node* sender) const {
    if (!sender) {
        return false;
    }
    auto it = map_.find(sender->getName());
    // An empty handler counts as none, since calling it would throw.
    if (it == map_.end() || !it->second) {
        return false;
    }
    it->second(sender);
    return true;
}

}  // namespace gui
