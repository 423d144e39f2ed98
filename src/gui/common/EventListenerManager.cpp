// EventListenerManager: named events to member handlers, bound to the screen's life.
#include "gui/common/EventListenerManager.h"

#include <iostream>

#include "engine/Director.h"

namespace gui {

EventListenerManager::~EventListenerManager() {
    removeListeners();
}

void EventListenerManager::initListeners(engine::Node* target,
                                         engine::EventDispatcher* dispatcher) {
    removeListeners();
    m_target = target;
    if (!dispatcher) {
        engine::Director* d = engine::Director::getInstance();
        dispatcher = d ? d->getEventDispatcher() : nullptr;
    }
    m_dispatcher = dispatcher;
    m_eventStrings.clear();
    m_eventHandlers.clear();
    initEventStrings();
    initEventHandlers();
    if (m_eventStrings.size() != m_eventHandlers.size()) {
        std::cerr << "events: " << m_eventStrings.size() << " event names but "
                  << m_eventHandlers.size() << " handlers; the extra ones are not bound\n";
    }
    initEventListeners();
    initEventDispatcher();
}

void EventListenerManager::initEventListeners() {
    m_pending.clear();
    std::size_t n = std::min(m_eventStrings.size(), m_eventHandlers.size());
    for (std::size_t i = 0; i < n; ++i) {
        Handler handler = m_eventHandlers[i];
        engine::NodeHandle target = m_target;
        m_pending.push_back({m_eventStrings[i], [handler, target](engine::EventCustom* event) {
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
    m_listeners.clear();
}

}  // namespace gui
