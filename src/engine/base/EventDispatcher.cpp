// Named custom event delivery; see the header for the rules that hold during delivery.
#include "engine/base/EventDispatcher.h"

#include <algorithm>

namespace engine {

// Delivers named events to the listeners registered under that name, in the order they were added.
// Listeners sit in one bucket per name, and removal only marks an entry dead, so that a callback
// may add or remove listeners while a delivery is walking the bucket. Dead entries and empty
// buckets are swept by compactIfIdle once depth_ shows that no delivery is running.
ListenerId EventDispatcher::addCustomEventListener(std::string_view name, Callback callback,
                                                   const void* target) {
    if (!callback) {
        return INVALID_LISTENER;
    }
    const ListenerId id = nextId_++;
    auto it = buckets_.find(name);
    if (it == buckets_.end()) {
        it = buckets_.emplace(std::string(name), Bucket{}).first;
    }
    it->second.push_back(Entry{id, target, std::make_shared<Callback>(std::move(callback)), true});
    return id;
}

void EventDispatcher::removeEventListener(ListenerId id) {
    for (auto& [name, bucket] : buckets_) {
        for (auto& e : bucket) {
            if (e.id == id && e.alive) {
                e.alive = false;
                hasDead_ = true;
                compactIfIdle();
                return;
            }
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(const void* target) {
    // Null marks a listener without an owner, so it must not match all of those at once.
    if (target == nullptr) {
        return;
    }
    for (auto& [name, bucket] : buckets_) {
        for (auto& e : bucket) {
            if (e.target == target && e.alive) {
                e.alive = false;
                hasDead_ = true;
            }
        }
    }
    compactIfIdle();
}

void EventDispatcher::removeCustomEventListeners(std::string_view name) {
    auto it = buckets_.find(name);
    if (it == buckets_.end()) {
        return;
    }
    for (auto& e : it->second) {
        e.alive = false;
    }
    hasDead_ = true;
    compactIfIdle();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [name, bucket] : buckets_) {
        for (auto& e : bucket) {
            e.alive = false;
        }
    }
    hasDead_ = true;
    compactIfIdle();
}

void EventDispatcher::dispatchEvent(EventCustom* event) {
    // A null event, or a name without a bucket, is ignored.
    if (event == nullptr) {
        return;
    }
    auto it = buckets_.find(event->getEventName());
    if (it == buckets_.end()) {
        return;
    }
    ++depth_;
    // Index-based walk: listeners added meanwhile are appended past `count` and the bucket
    // may reallocate, so neither iterators nor references survive a callback.
    Bucket& bucket = it->second;  // buckets are only erased when no delivery runs
    const std::size_t count = bucket.size();
    // A listener added during delivery first hears the next event, while one removed before its
    // turn is skipped by the alive check.
    for (std::size_t i = 0; i < count && !event->isStopped(); ++i) {
        if (!bucket[i].alive) {
            continue;
        }
        // This shared copy keeps the callable in place while it runs, even if its bucket
        // reallocates.
        std::shared_ptr<Callback> cb = bucket[i].callback;
        (*cb)(event);
    }
    --depth_;
    // After a nested dispatch depth_ is still above 0, so the sweep waits for the outermost one to
    // finish.
    compactIfIdle();
}

void EventDispatcher::dispatchCustomEvent(std::string_view name, void* userData) {
    // The event lives on the stack, so listeners must not keep its pointer after they return.
    EventCustom event{std::string(name), userData};
    dispatchEvent(&event);
}

std::size_t EventDispatcher::listenerCount(std::string_view name) const {
    auto it = buckets_.find(name);
    if (it == buckets_.end()) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(it->second.begin(), it->second.end(),
                                                  [](const Entry& e) { return e.alive; }));
}

bool EventDispatcher::hasListener(ListenerId id) const {
    for (const auto& [name, bucket] : buckets_) {
        for (const auto& e : bucket) {
            if (e.id == id) {
                // An entry removed but not yet swept answers false, as if already gone.
                return e.alive;
            }
        }
    }
    return false;
}

void EventDispatcher::compactIfIdle() {
    if (depth_ > 0 || !hasDead_) {
        return;
    }
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        auto& bucket = it->second;
        bucket.erase(
            std::remove_if(bucket.begin(), bucket.end(), [](const Entry& e) { return !e.alive; }),
            bucket.end());
        // Erasing yields the next iterator, so the loop advances in the body and not in its
        // header.
        it = bucket.empty() ? buckets_.erase(it) : std::next(it);
    }
    hasDead_ = false;
}

}  // namespace engine
