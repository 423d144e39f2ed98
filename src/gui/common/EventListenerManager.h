// Mix-in that binds a screen's named custom events to its handlers, for as long as the screen
// is part of the running scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/base/EventDispatcher.h"

namespace gui {

// One named event and what answers it.
struct EventBinding {
    std::string name;
    std::function<void(engine::EventCustom*)> handler;
};

class EventListenerManager {
  public:
    using Handler = std::function<void(engine::EventCustom*)>;

    virtual ~EventListenerManager();

    // Stores the target, makes one listener per (name, handler) pair and registers them. A
    // listener only calls its handler while the target is running, and all of them go away
    // with the target (or with removeListeners). `dispatcher` defaults to the director's.
    void initListeners(engine::Node* target, std::vector<EventBinding> events,
                       engine::EventDispatcher* dispatcher = nullptr);
    // Drops every listener made by initListeners (screens do this when they exit).
    void removeListeners();

    const std::vector<std::string>& eventNames() const { return m_eventNames; }
    std::size_t listenerCount() const { return m_listeners.size(); }

  private:
    void initEventListeners(std::vector<EventBinding> events);
    void initEventDispatcher();

    std::vector<std::string> m_eventNames;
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
