// Timed call-backs on the frame clock: per-frame and interval, bound to a node (paused while
// it is not running, gone with it) or to nothing, keyed by name.
#pragma once

#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = Node::REPEAT_FOREVER;

    explicit Scheduler(const Clock* clock = nullptr) : clock_(clock) {}
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // interval 0 = every frame. Runs 1 + `repeat` times (REPEAT_FOREVER: no end); the first
    // call comes after `delay` when it is positive, else after `interval`. A call-back gets
    // the time since its previous call (or since it was scheduled). Scheduling an existing
    // (target, key) replaces it. `target` may be null: such schedules never pause.
    void schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                  std::string_view key);
    void unschedule(std::string_view key, const Node* target);
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    bool isScheduled(std::string_view key, const Node* target) const;

    // `dt` runs from the previous frame's start to this one's, `frameStart` (on the clock):
    // a schedule made after that point (during this frame, say by a scene built before the
    // timers run) is owed the rest of the frame rather than credited all of it, so an
    // interval never fires ahead of the clock it is read against.
    void update(float dt, double frameStart);

    // Whether a per-frame call-back of a running (or no) target exists.
    bool hasPerFrameCallbacks() const;
    // Seconds until the next interval call-back is due, or +infinity when there is none.
    double timeUntilNextCall() const;
    std::size_t size() const;

  private:
    struct Entry {
        Callback cb;
        NodeHandle target;
        const Node* key_target;  // identity, compared only
        bool hasTarget;
        std::string key;
        float interval;
        unsigned repeat;
        float delay;
        float elapsed = 0;
        unsigned calls = 0;
        bool useDelay = false;
        double addedAt = 0;
        bool fresh = true;  // not stepped yet
        bool dead = false;
    };
    bool activeTarget(const Entry& e) const;
    void compact();
    double now() const { return clock_ ? clock_->now() : 0; }

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;
    const Clock* clock_;
    bool updating_ = false;
    double lastUpdate_ = 0;
};

}  // namespace engine
