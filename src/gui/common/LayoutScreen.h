// What every screen shares: its description (reader, layout, sheets, stand-in, back target,
// buttons and events, written once per screen), the three callback look-ups, the button map,
// the screen's reader, loading its sprite sheets, and loading its layout into a scene.
#pragma once

#include <functional>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Widget.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/Navigator.h"
#include "gui/common/PlaceholderScreen.h"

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

// Node name → handler, filled from the (name, handler) pairs of a screen's description.
class ButtonCallbackMap {
  public:
    using Handler = std::function<void(engine::Node* sender)>;

    // A later pair of the same name replaces an earlier one.
    void fill(std::vector<std::pair<std::string, Handler>> buttons);
    // Binds each described button to `owner`'s handler.
    template <class T, class Buttons>
    void bind(T& owner, const Buttons& buttons) {
        std::vector<std::pair<std::string, Handler>> bound;
        bound.reserve(buttons.size());
        for (const auto& button : buttons) {
            // Captured by copy of the pair's member: not every compiler captures a binding.
            auto handler = button.second;
            bound.emplace_back(button.first,
                               [&owner, handler](engine::Node* sender) { handler(owner, sender); });
        }
        fill(std::move(bound));
    }
    // Calls the handler of the sender's name; false when the name has none.
    bool dispatch(engine::Node* sender) const;
    bool contains(std::string_view name) const { return map_.find(name) != map_.end(); }
    void clear() { map_.clear(); }

  private:
    std::map<std::string, Handler, std::less<>> map_;
};

inline constexpr std::string_view kBrokenScreenNote =
    "This screen could not be loaded. Reinstalling the game should mend it.";

// How one screen is made and wired, written once per screen (`static const
// ScreenDescription<T>& description()`): its layout reader and file, the sprite sheets it
// loads on entering, the stand-in shown when its layout is broken, where its back button
// and back key lead, and its buttons and named events as name → handler pairs.
template <class T>
struct ScreenDescription {
    using Button = std::function<void(T&, engine::Node* sender)>;
    using Event = std::function<void(T&, engine::EventCustom* event)>;

    ScreenId id = ScreenId::MainMenu;
    // The reader's registered name and the layout file; both empty for a code-built screen.
    std::string_view reader{};
    std::string_view layout{};
    // Loaded (after emptying the frame cache) when the screen enters.
    std::vector<std::string_view> sheets{};
    // The layout names frames of those sheets, so they are added before it is read too.
    bool sheetsBeforeLayout = false;
    // The stand-in for a broken layout: its title and note (its node takes the screen's name),
    // or, when `standIn` is set, the root that makes instead.
    std::string_view standInTitle{};
    std::string_view standInNote = kBrokenScreenNote;
    std::function<std::unique_ptr<engine::Node>()> standIn{};
    ScreenId back = ScreenId::MainMenu;
    std::vector<std::pair<std::string, Button>> buttons{};
    std::vector<std::pair<std::string, Event>> events{};
};

// The described events bound to `owner`, for EventListenerManager::initListeners.
template <class T>
std::vector<EventBinding> bindEvents(T& owner, const ScreenDescription<T>& description) {
    std::vector<EventBinding> bound;
    bound.reserve(description.events.size());
    for (const auto& event : description.events) {
        auto handler = event.second;
        bound.push_back(
            {event.first, [&owner, handler](engine::EventCustom* e) { handler(owner, e); }});
    }
    return bound;
}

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
void loadScreenSheets(const std::vector<std::string_view>& sheets);

// Starts decoding the board sheet of the theme in use on a worker thread, for a screen the
// board is likely to follow: the board then opens without waiting for its pictures. Does
// nothing when no game runs.
void prefetchBoardSheet();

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

// The stand-in of a described screen whose layout is broken: its title and note, and a way
// back to the described back target.
template <class T>
std::unique_ptr<engine::Node> makeStandIn(const ScreenDescription<T>& d) {
    if (d.standIn) {
        return d.standIn();
    }
    std::string name(d.layout.substr(0, d.layout.rfind('.')));
    const ScreenId back = d.back;
    return PlaceholderScreen::create(
        std::move(name), std::string(d.standInTitle), [back] { return navigator().make(back); }, {},
        std::string(d.standInNote));
}

// A new scene of a described layout screen: the sheets first when the layout needs them,
// then the layout through the screen's reader, or the stand-in when the layout is broken.
template <class T>
std::unique_ptr<engine::Scene> loadDescribedScene(const ScreenDescription<T>& d) {
    if (d.sheetsBeforeLayout) {
        if (auto* frames = engine::SpriteFrameCache::getInstance()) {
            for (std::string_view sheet : d.sheets) {
                frames->addSpriteFramesWithFile(sheet);
            }
        }
    }
    return loadScreenScene<ScreenReader<T>>(d.reader, d.layout, [&d] { return makeStandIn(d); });
}

}  // namespace gui
