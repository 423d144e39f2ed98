// Named custom events: listeners registered under a name, delivered synchronously in
// registration order before the publishing call returns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// One published event. The payload pointer belongs to the publisher and is only valid
// during delivery: listeners copy what they need and never keep it.
class EventCustom {
  public:
    explicit EventCustom(std::string name, void* userData = nullptr)
        : name_(std::move(name)), userData_(userData) {}

    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }

    // Stops delivery to the listeners registered after the current one.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

  private:
    std::string name_;
    void* userData_;
    bool stopped_ = false;
};

using ListenerId = std::uint64_t;
inline constexpr ListenerId INVALID_LISTENER = 0;

// Delivery rules, which also hold while an event is being delivered:
// - listeners of a name are called in the order they were added;
// - a listener added during delivery first hears the next event of that name;
// - a listener removed during delivery is not called again, not even later in the
//   same delivery; the callback that is running stays alive until it returns;
// - an event published from inside a listener is delivered at once (nested).
class EventDispatcher {
  public:
    using Callback = std::function<void(EventCustom*)>;

    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // `target` (optional) groups listeners, e.g. by the node that owns them, so that
    // removeEventListenersForTarget can drop them together.
    ListenerId addCustomEventListener(std::string_view name, Callback callback,
                                      const void* target = nullptr);

    void removeEventListener(ListenerId id);
    void removeEventListenersForTarget(const void* target);
    void removeCustomEventListeners(std::string_view name);
    void removeAllEventListeners();

    void dispatchEvent(EventCustom* event);
    void dispatchCustomEvent(std::string_view name, void* userData = nullptr);

    std::size_t listenerCount(std::string_view name) const;
    bool hasListener(ListenerId id) const;

  private:
    struct Entry {
        ListenerId id;
        const void* target;
        std::shared_ptr<Callback> callback;  // shared so a running callback outlives removal
        bool alive;
    };
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept {
            return std::hash<std::string_view>{}(s);
        }
    };
    using Bucket = std::vector<Entry>;

    void compactIfIdle();

    std::unordered_map<std::string, Bucket, StringHash, std::equal_to<>> buckets_;
    ListenerId nextId_ = 1;
    int depth_ = 0;         // nesting level of dispatchEvent
    bool hasDead_ = false;  // entries marked dead wait for the outermost delivery to end
};

}  // namespace engine
