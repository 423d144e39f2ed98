// Mix-in that binds a screen's named custom events to its handlers, for as long as the screen
// is part of the running scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/base/EventDispatcher.h"

namespace gui {

class EventListenerManager {
  public:
    using Handler = std::function<void(engine::EventCustom*)>;

    virtual ~EventListenerManager();

    // Stores the target, fills the names then the handlers, makes one listener per pair and
    // registers them. A listener only calls its handler while the target is running, and
    // all of them go away with the target (or with removeListeners). `dispatcher` defaults
    // to the director's.
    void initListeners(engine::Node* target, engine::EventDispatcher* dispatcher = nullptr);
    // Drops every listener made by initListeners (screens do this when they exit).
    void removeListeners();

    const std::vector<std::string>& eventNames() const { return m_eventStrings; }
    std::size_t listenerCount() const { return m_listeners.size(); }

  protected:
    // Append this screen's event names, then its handlers in the same order.
    virtual void initEventStrings() {}
    virtual void initEventHandlers() {}
    void initEventListeners();
    void initEventDispatcher();

    std::vector<Handler> m_eventHandlers;
    std::vector<std::string> m_eventStrings;

  private:
    struct Pending {
        std::string name;
        engine::EventDispatcher::Callback callback;
    };
    std::vector<Pending> m_pending;
    std::vector<engine::ListenerId> m_listeners;
    engine::NodeHandle m_target;
    engine::EventDispatcher* m_dispatcher = nullptr;
};

}  // namespace gui
