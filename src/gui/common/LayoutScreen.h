// What every layout-loaded screen shares: the three callback look-ups, the button map, the
// screen's reader, loading its sprite sheets, and loading its layout into a scene.
#pragma once

#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Widget.h"
#include "engine/layout/LayoutLoader.h"

namespace gui {

// Screen T built on the running game's settings store and resources, or null with a message
// naming `what` when the game has neither (never the case once the app has started).
template <class T>
std::unique_ptr<T> createOnGameState(const char* what) {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        std::cerr << what << ": no settings store or resources; not shown\n";
        return nullptr;
    }
    return std::make_unique<T>(*d->getSettingsStore(), *d->getFileSource());
}

// Writes a line for the screens' diagnostic callbacks when $SUDOKU_LOG is set (quiet by
// default: touches come often).
void screenLog(std::string_view line);

// The look-ups of the layout loader: "onTouch", "onClick" and "onEvent" (exactly) bind to
// the screen's handlers; any other name leaves the widget without one.
class LayoutCallbacks : public engine::LayoutCallbackHandler {
  public:
    TouchCallback onLocateTouchCallback(const std::string& callbackName) override;
    ClickCallback onLocateClickCallback(const std::string& callbackName) override;
    EventCallback onLocateEventCallback(const std::string& callbackName) override;

  protected:
    virtual void onTouch(engine::Node* sender, engine::Widget::TouchEventType type);
    // The screen's one dispatcher of button presses.
    virtual void onClick(engine::Node* sender) = 0;
    virtual void onEvent(engine::Node* sender, int eventKind);
};

// Node name → handler, filled from two parallel lists when the screen enters.
class ButtonCallbackMap {
  public:
    using Handler = std::function<void(engine::Node* sender)>;

    // Pairs names[i] with handlers[i]; a surplus on either side is reported and dropped.
    void fill(const std::vector<std::string>& names, const std::vector<Handler>& handlers);
    // Calls the handler of the sender's name; false when the name has none.
    bool dispatch(engine::Node* sender) const;
    bool contains(std::string_view name) const { return map_.find(name) != map_.end(); }
    void clear() { map_.clear(); }

  private:
    std::map<std::string, Handler, std::less<>> map_;
};

// The layout reader of screen class T: one process-wide instance (made on first use,
// destroyed by purge) whose node is T::create(); the loader then applies the file's
// properties and builds the children.
template <class T>
class ScreenReader : public engine::NodeReader {
  public:
    static ScreenReader* getInstance() {
        if (!instance()) {
            instance() = std::make_unique<ScreenReader>();
        }
        return instance().get();
    }
    static void purge() { instance().reset(); }

    std::unique_ptr<engine::Node> createNode(const engine::layout::NodeRecord&) override {
        return T::create();
    }

  private:
    static std::unique_ptr<ScreenReader>& instance() {
        static std::unique_ptr<ScreenReader> reader;
        return reader;
    }
};

// Empties the sprite-frame cache, then loads `sheets` in order (a frame name found in two
// sheets keeps the later one). Screens do this on entering, so that frames of the screen
// before do not pile up. Does nothing when no director runs.
void loadScreenSheets(std::initializer_list<std::string_view> sheets);

// Registers Reader under `readerName` and loads `layoutFile` into a new scene. When the
// layout cannot be built (the loader has said why), `fallback` makes the root in code so
// the game still goes on; with no fallback the scene stays empty.
template <class Reader>
std::unique_ptr<engine::Scene> loadScreenScene(
    std::string_view readerName, std::string_view layoutFile,
    std::function<std::unique_ptr<engine::Node>()> fallback = {}) {
    auto scene = engine::Scene::create();
    auto& loader = engine::LayoutLoader::getInstance();
    loader.registReaderObject(readerName, [] { return Reader::getInstance(); });
    std::unique_ptr<engine::Node> root = loader.createNode(layoutFile);
    if (!root && fallback) {
        root = fallback();
    }
    if (root) {
        scene->addChild(std::move(root));
    }
    return scene;
}

}  // namespace gui
