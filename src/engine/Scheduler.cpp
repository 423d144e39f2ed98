// The scheduler: per-frame and interval call-backs on the frame clock.
#include "engine/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Keeps timed call-backs in entries_ and runs those due from update(). Meanwhile new entries
// gather in pending_ and removals only set a dead flag, so the loop's references hold; afterwards
// the pending ones are merged and compact() erases the dead. An entry with a target waits while
// that node is not running and is erased once it is gone. Scheduling a key again for the same
// target replaces the earlier entry.
void Scheduler::schedule(Callback cb, Node* target, float interval, unsigned repeat, float delay,
                         std::string_view key) {
    if (!cb) {
        return;
    }
    unschedule(key, target);
    Entry e{std::move(cb),    NodeHandle(target),       target, target != nullptr,
            std::string(key), std::max(0.0f, interval), repeat, std::max(0.0f, delay)};
    e.useDelay = e.delay > 0;
    e.addedAt = now();
    if (updating_) {
        pending_.push_back(std::move(e));
    } else {
        entries_.push_back(std::move(e));
    }
}

void Scheduler::unschedule(std::string_view key, const Node* target) {
    for (auto* v : {&entries_, &pending_}) {
        for (auto& e : *v) {
            if (!e.dead && e.key_target == target && e.key == key) {
                e.dead = true;
            }
        }
    }
    compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    for (auto* v : {&entries_, &pending_}) {
        for (auto& e : *v) {
            if (e.key_target == target) {
                e.dead = true;
            }
        }
    }
    compact();
}

void Scheduler::unscheduleAll() {
    for (auto* v : {&entries_, &pending_}) {
        for (auto& e : *v) {
            e.dead = true;
        }
    }
    compact();
}

// A target that is not running still counts as scheduled; one that is gone does not.
bool Scheduler::isScheduled(std::string_view key, const Node* target) const {
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            if (!e.dead && e.key_target == target && e.key == key && (!e.hasTarget || e.target)) {
                return true;
            }
        }
    }
    return false;
}

bool Scheduler::activeTarget(const Entry& e) const {
    if (!e.hasTarget) {
        return true;
    }
    Node* n = e.target.get();
    return n && n->isRunning();
}

void Scheduler::compact() {
    if (updating_) {
        return;
    }
    // hasTarget tells an entry made without a target, which stays, from one whose node is gone.
    auto gone = [](const Entry& e) { return e.dead || (e.hasTarget && !e.target); };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), gone), entries_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), gone), pending_.end());
}

void Scheduler::update(float dt, double frameStart) {
    const double t = frameStart;
    lastUpdate_ = t;
    updating_ = true;
    // entries_ does not move while updating: new schedules wait in pending_, removals mark.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead || !activeTarget(e)) {
            continue;
        }
        // A new entry gets only the time since it was made, at most dt: with dt 0.016, one made
        // 0.010 before the frame's start advances by 0.010.
        float step = dt;
        if (e.fresh) {
            e.fresh = false;
            // Negative when it was made after the frame's start: the next frames' time
            // counts from the frame's start, so the difference is owed.
            step = static_cast<float>(std::min(t - e.addedAt, static_cast<double>(dt)));
        }
        if (e.interval <= 0 && !e.useDelay) {
            ++e.calls;
            // repeat counts the calls after the first: 0 gives one call, 2 gives three.
            bool last = e.repeat != REPEAT_FOREVER && e.calls > e.repeat;
            if (last) {
                e.dead = true;
            }
            auto cb = e.cb;  // the call may unschedule this entry
            cb(std::max(0.0f, step));
            continue;
        }
        // From zero, interval 0.5 and step 1.2 give two calls, each passed 0.5, and 0.2 carries
        // over to the next frame.
        e.elapsed += step;
        // Catch up on missed calls (a long frame), a bounded number of times.
        for (int guard = 0; guard < 100 && !e.dead; ++guard) {
            float due = e.useDelay ? e.delay : e.interval;
            // The small tolerance keeps rounding from putting a call off by a frame; it can leave
            // elapsed just below zero, which is reset further down.
            if (e.elapsed + 1e-5f < due) {
                break;
            }
            e.elapsed -= due;
            e.useDelay = false;
            ++e.calls;
            if (e.repeat != REPEAT_FOREVER && e.calls > e.repeat) {
                e.dead = true;
            }
            auto cb = e.cb;
            cb(due);
            if (e.interval <= 0) {
                // A delayed per-frame entry has now had its first call; from the next frame it
                // takes the branch above.
                e.elapsed = 0;
                break;
            }
            if (e.elapsed < 0) {
                e.elapsed = 0;
            }
        }
    }
    // Cleared before compact(), which does nothing while it is set.
    updating_ = false;
    for (auto& p : pending_) {
        entries_.push_back(std::move(p));
    }
    pending_.clear();
    compact();
}

bool Scheduler::hasPerFrameCallbacks() const {
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            if (!e.dead && e.interval <= 0 && !e.useDelay && activeTarget(e)) {
                return true;
            }
        }
    }
    return false;
}

// Infinity when nothing is waiting. With interval 1, elapsed 0.3 and 0.2 since the last update,
// 0.5 is left; an entry not yet updated counts from when it was made.
double Scheduler::timeUntilNextCall() const {
    double best = std::numeric_limits<double>::infinity();
    double t = now();
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            if (e.dead || !activeTarget(e)) {
                continue;
            }
            float due = e.useDelay ? e.delay : e.interval;
            double left = due - e.elapsed - (t - (e.fresh ? e.addedAt : lastUpdate_));
            best = std::min(best, std::max(0.0, left));
        }
    }
    return best;
}

std::size_t Scheduler::size() const {
    std::size_t n = 0;
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            n += e.dead ? 0 : 1;
        }
    }
    return n;
}

}  // namespace engine
