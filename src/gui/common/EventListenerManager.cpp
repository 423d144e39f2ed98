// EventListenerManager: named events to member handlers, bound to the screen's life.
#include "gui/common/EventListenerManager.h"

#include <iostream>
#include <utility>

#include "engine/Director.h"

namespace gui {

// Turns (name, handler) pairs into dispatcher listeners in two steps: initEventListeners wraps
// each handler in a check of the target and queues it in m_pending, then initEventDispatcher
// registers the queue and keeps the ids. removeListeners uses those ids, and both the destructor
// and a new initListeners call it first.
EventListenerManager::~EventListenerManager() {
    removeListeners();
}

void EventListenerManager::initListeners(engine::Node* target, std::vector<EventBinding> events,
                                         engine::EventDispatcher* dispatcher) {
    // Must run while m_dispatcher is still the one that gave out the ids.
    removeListeners();
    m_target = target;
    if (!dispatcher) {
        engine::Director* d = engine::Director::getInstance();
        dispatcher = d ? d->getEventDispatcher() : nullptr;
    }
    m_dispatcher = dispatcher;
    initEventListeners(std::move(events));
    initEventDispatcher();
}

void EventListenerManager::initEventListeners(std::vector<EventBinding> events) {
    m_pending.clear();
    m_eventNames.clear();
    for (EventBinding& e : events) {
        Handler handler = std::move(e.handler);
        // The callback keeps its own copy of the handle and does not reach through the manager.
        engine::NodeHandle target = m_target;
        // Copied before the next statement moves the name away.
        m_eventNames.push_back(e.name);
        m_pending.push_back({std::move(e.name), [handler, target](engine::EventCustom* event) {
                                 // Only while the screen is part of the running scene.
                                 if (target && target->isRunning() && handler) {
                                     handler(event);
                                 }
                             }});
    }
}

void EventListenerManager::initEventDispatcher() {
    if (!m_dispatcher) {
        std::cerr << "events: no event dispatcher; " << m_pending.size()
                  << " listeners not registered\n";
        m_pending.clear();
        return;
    }
    const void* key = m_target.get();
    for (Pending& p : m_pending) {
        m_listeners.push_back(
            m_dispatcher->addCustomEventListener(p.name, std::move(p.callback), key));
    }
    m_pending.clear();
}

void EventListenerManager::removeListeners() {
    if (m_dispatcher) {
        for (engine::ListenerId id : m_listeners) {
            m_dispatcher->removeEventListener(id);
        }
    }
    // With the ids gone, a second call, such as the destructor's after an exit, removes nothing
    // twice.
    m_listeners.clear();
}

}  // namespace gui
