// Actions and the action manager.
#include "engine/Action.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
// Runs timed and instant changes on nodes: moves, scales, turns, fades, tints, call-backs, and the
// sequences, spawns, repeats and easings that wrap them. ActionManager::update starts an action on
// its first frame and then feeds it time through step(), which turns elapsed time into a fraction
// t and passes it to update(t). Wrappers drive a Sequence, Spawn, Repeat or EaseAction child by
// calling its update() directly. startWithTarget must come before update, because it records the
// node and the starting values that update works from. While the manager updates, additions wait
// in pending_ and removals just mark entries dead.
constexpr float kPi = 3.14159265358979f;
// Blends two colour or opacity channels. The clamp matters because an eased t can leave the range
// 0 to 1: from 200 to 250 at t = 1.2 gives 260, which is held at 255 instead of wrapping round in
// eight bits.
std::uint8_t lerp8(std::uint8_t a, std::uint8_t b, float t) {
    float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
}  // namespace

// The node is kept as a handle, so the update methods ask getTarget() afresh and do nothing when
// it yields null.
void Action::startWithTarget(Node* target) {
    target_ = NodeHandle(target);
}

// The cast is unchecked, so clone() of a class derived from FiniteTimeAction must itself return a
// FiniteTimeAction.
std::unique_ptr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    return std::unique_ptr<FiniteTimeAction>(static_cast<FiniteTimeAction*>(clone().release()));
}

// Ownership leaves r after the cast has succeeded, so a failed cast still frees what reverse()
// returned. An action whose reverse() gives null or something not finite is replaced by a plain
// copy, which keeps a reversed Sequence at its full number of children.
std::unique_ptr<FiniteTimeAction> FiniteTimeAction::reverseFinite() const {
    auto r = reverse();
    if (auto* f = dynamic_cast<FiniteTimeAction*>(r.get())) {
        r.release();
        return std::unique_ptr<FiniteTimeAction>(f);
    }
    return cloneFinite();
}

// ---- base steppers

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that a restarted instant action, for example inside RepeatForever,
    // fires again.
    done_ = false;
}

// Fires on the first step after a start and reports itself finished at once. Wrappers that call
// update(1) directly bypass done_, so they have to keep count of their own.
bool ActionInstant::step(float) {
    if (!done_) {
        done_ = true;
        update(1);
    }
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

// Adds the frame time, with a negative dt counted as zero, and sends update a fraction of the
// duration. A zero duration meets the end test on the first step, so the division below is not
// reached with a zero divisor.
bool ActionInterval::step(float dt) {
    elapsed_ += std::max(0.0f, dt);
    // A hair under the end (rounding of summed frame times) counts as the end.
    if (elapsed_ >= duration_ - 1e-6f) {
        // Lifts a total that stopped a hair short up to the duration, so getElapsed() does not
        // read less than the duration once the action is over.
        elapsed_ = std::max(elapsed_, duration_);
        update(1);
        return true;
    }
    update(elapsed_ / duration_);
    return false;
}

// ---- instant

std::unique_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::unique_ptr<CallFunc>(new CallFunc(std::move(fn)));
}
void CallFunc::update(float) {
    if (fn_) {
        auto fn = fn_;  // the call may stop this action
        fn();
    }
}
std::unique_ptr<Action> CallFunc::clone() const {
    return create(fn_);
}

std::unique_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::unique_ptr<CallFuncN>(new CallFuncN(std::move(fn)));
}
void CallFuncN::update(float) {
    if (fn_) {
        // Called through a copy, as in CallFunc::update, so the function object outlives a change
        // to this action during the call.
        auto fn = fn_;
        fn(getTarget());
    }
}
std::unique_ptr<Action> CallFuncN::clone() const {
    return create(fn_);
}

std::unique_ptr<Show> Show::create() {
    return std::unique_ptr<Show>(new Show());
}
void Show::update(float) {
    if (Node* t = getTarget()) {
        t->setVisible(true);
    }
}
std::unique_ptr<Action> Show::clone() const {
    return create();
}
std::unique_ptr<Action> Show::reverse() const {
    return Hide::create();
}

std::unique_ptr<Hide> Hide::create() {
    return std::unique_ptr<Hide>(new Hide());
}
void Hide::update(float) {
    if (Node* t = getTarget()) {
        t->setVisible(false);
    }
}
std::unique_ptr<Action> Hide::clone() const {
    return create();
}
std::unique_ptr<Action> Hide::reverse() const {
    return Show::create();
}

std::unique_ptr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return std::unique_ptr<RemoveSelf>(new RemoveSelf(cleanup));
}
void RemoveSelf::update(float) {
    if (Node* t = getTarget()) {
        t->removeFromParentAndCleanup(cleanup_);
    }
}
std::unique_ptr<Action> RemoveSelf::clone() const {
    return create(cleanup_);
}

std::unique_ptr<Place> Place::create(Vec2 p) {
    return std::unique_ptr<Place>(new Place(p));
}
void Place::update(float) {
    if (Node* t = getTarget()) {
        t->setPosition(pos_);
    }
}
std::unique_ptr<Action> Place::clone() const {
    return create(pos_);
}

// ---- interval

std::unique_ptr<DelayTime> DelayTime::create(float d) {
    return std::unique_ptr<DelayTime>(new DelayTime(d));
}
std::unique_ptr<Action> DelayTime::clone() const {
    return create(duration_);
}

std::unique_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    return std::unique_ptr<MoveBy>(new MoveBy(d, delta));
}
// Reads the node's position at start time, not at creation, so inside a Sequence the move begins
// where the previous child left the node.
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getPosition() : Vec2();
}
void MoveBy::update(float t) {
    if (Node* n = getTarget()) {
        // Computed from start_ on each call instead of added to the current position, so rounding
        // does not build up. It also overwrites the position other code set since the last frame,
        // so two moves running on one node do not add up.
        n->setPosition(start_ + delta_ * t);
    }
}
std::unique_ptr<Action> MoveBy::clone() const {
    return create(duration_, delta_);
}
std::unique_ptr<Action> MoveBy::reverse() const {
    return create(duration_, -delta_);
}

std::unique_ptr<MoveTo> MoveTo::create(float d, Vec2 p) {
    return std::unique_ptr<MoveTo>(new MoveTo(d, p));
}
// Turns the fixed end point into an offset from the current position, then leaves the motion to
// MoveBy. The base call must come first because it fills start_. From (10, 0) to (30, 0) the
// offset is (20, 0); a repeat that starts at the end point gets an offset of zero.
void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    delta_ = end_ - start_;
}
std::unique_ptr<Action> MoveTo::clone() const {
    return create(duration_, end_);
}

std::unique_ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return create(d, s, s);
}
std::unique_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleTo>(new ScaleTo(d, sx, sy));
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target ? target->getScaleX() : 1;
    startY_ = target ? target->getScaleY() : 1;
}
void ScaleTo::update(float t) {
    if (Node* n = getTarget()) {
        n->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}
std::unique_ptr<Action> ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

std::unique_ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return create(d, s, s);
}
std::unique_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return std::unique_ptr<ScaleBy>(new ScaleBy(d, sx, sy));
}
// Multiplies the scale found at start, so the base call has to run before the end values are
// worked out. A node at scale 2 with a factor of 1.5 ends at 3, and a second run would take it
// from 3 to 4.5.
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
std::unique_ptr<Action> ScaleBy::clone() const {
    return create(duration_, byX_, byY_);
}
std::unique_ptr<Action> ScaleBy::reverse() const {
    // Undoes the factor by its inverse, so 2 becomes 0.5. A factor of 0 has no inverse and stays
    // 0, which avoids a division by zero.
    return create(duration_, byX_ != 0 ? 1 / byX_ : 0, byY_ != 0 ? 1 / byY_ : 0);
}

std::unique_ptr<RotateTo> RotateTo::create(float d, float deg) {
    return std::unique_ptr<RotateTo>(new RotateTo(d, deg));
}
std::unique_ptr<RotateTo> RotateTo::spin(float d, float deg, int turns) {
    // At least one turn is forced because startWithTarget reads turns_ > 0 as the sign of a spin;
    // a zero here would turn it into an ordinary shortest-way rotation.
    return std::unique_ptr<RotateTo>(new RotateTo(d, deg, std::max(1, turns)));
}
// Works out the signed angle to travel from the rotation at start. fmod keeps the sign of the
// difference and drops whole turns, leaving a value strictly between -360 and 360. From 350 to 10
// the difference is -340, which the shorter way turns into +20.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0;
    float diff = std::fmod(end_ - start_, 360.0f);
    if (turns_ > 0) {
        // A spin runs towards larger angles, so a negative difference is lifted by a full turn.
        // From 350 to 10 with two turns, -340 becomes 20 and the total is 20 + 360 = 380 degrees.
        if (diff < 0) {
            diff += 360;
        }
        // The part-turn still to go counts as one of the turns.
        delta_ = diff + 360.0f * static_cast<float>(diff > 1e-3f ? turns_ - 1 : turns_);
        return;
    }
    // The shorter way round.
    if (diff > 180) {
        diff -= 360;
    } else if (diff < -180) {
        diff += 360;
    }
    delta_ = diff;
}
void RotateTo::update(float t) {
    if (Node* n = getTarget()) {
        // A spin lands on the angle itself, not on start + whole turns with rounding.
        n->setRotation(turns_ > 0 && t >= 1 ? end_ : start_ + delta_ * t);
    }
}
std::unique_ptr<Action> RotateTo::clone() const {
    // Uses the constructor because create() takes no turn count, and a copy of a spin must keep
    // its own.
    return std::unique_ptr<RotateTo>(new RotateTo(duration_, end_, turns_));
}

std::unique_ptr<RotateBy> RotateBy::create(float d, float deg) {
    return std::unique_ptr<RotateBy>(new RotateBy(d, deg));
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getRotation() : 0;
    // Takes the angle as given, without the reduction in RotateTo::startWithTarget, so a request
    // for 720 degrees stays 720.
    delta_ = by_;
}
std::unique_ptr<Action> RotateBy::clone() const {
    return create(duration_, by_);
}
std::unique_ptr<Action> RotateBy::reverse() const {
    return create(duration_, -by_);
}

std::unique_ptr<FadeTo> FadeTo::create(float d, std::uint8_t o) {
    return std::unique_ptr<FadeTo>(new FadeTo(d, o));
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getOpacity() : 255;
}
void FadeTo::update(float t) {
    if (Node* n = getTarget()) {
        n->setOpacity(lerp8(start_, end_, t));
    }
}
std::unique_ptr<Action> FadeTo::clone() const {
    return create(duration_, end_);
}

std::unique_ptr<FadeIn> FadeIn::create(float d) {
    return std::unique_ptr<FadeIn>(new FadeIn(d));
}
std::unique_ptr<Action> FadeIn::clone() const {
    return create(duration_);
}
std::unique_ptr<Action> FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

std::unique_ptr<FadeOut> FadeOut::create(float d) {
    return std::unique_ptr<FadeOut>(new FadeOut(d));
}
std::unique_ptr<Action> FadeOut::clone() const {
    return create(duration_);
}
std::unique_ptr<Action> FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

std::unique_ptr<TintTo> TintTo::create(float d, Color3B c) {
    return std::unique_ptr<TintTo>(new TintTo(d, c));
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getColor() : Color3B::WHITE;
}
void TintTo::update(float t) {
    if (Node* n = getTarget()) {
        n->setColor(
            {lerp8(start_.r, end_.r, t), lerp8(start_.g, end_.g, t), lerp8(start_.b, end_.b, t)});
    }
}
std::unique_ptr<Action> TintTo::clone() const {
    return create(duration_, end_);
}

std::unique_ptr<TintBy> TintBy::create(float d, int dr, int dg, int db) {
    return std::unique_ptr<TintBy>(new TintBy(d, dr, dg, db));
}
void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target ? target->getColor() : Color3B::WHITE;
}
// Offsets are applied to the colour read at start, and just the result is clamped. A channel at
// 250 with an offset of 20 comes to 260 at t = 0.5 and is held at 255; since start_ is untouched,
// the clamping does not carry into the next frame.
void TintBy::update(float t) {
    auto ch = [t](std::uint8_t s, int d) {
        return static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(std::lround(s + d * t)), 0, 255));
    };
    if (Node* n = getTarget()) {
        n->setColor({ch(start_.r, dr_), ch(start_.g, dg_), ch(start_.b, db_)});
    }
}
std::unique_ptr<Action> TintBy::clone() const {
    return create(duration_, dr_, dg_, db_);
}
std::unique_ptr<Action> TintBy::reverse() const {
    return create(duration_, -dr_, -dg_, -db_);
}

// ---- sequence: children run one after the other on the sequence's own time line.

namespace {
float sumDurations(const std::vector<std::unique_ptr<FiniteTimeAction>>& v) {
    float d = 0;
    for (const auto& a : v) {
        d += a ? a->getDuration() : 0;
    }
    return d;
}
float maxDuration(const std::vector<std::unique_ptr<FiniteTimeAction>>& v) {
    float d = 0;
    for (const auto& a : v) {
        d = std::max(d, a ? a->getDuration() : 0);
    }
    return d;
}
// Removes null entries before durations are measured, so the Sequence and Spawn constructors and
// their loops can use each child without a null check.
std::vector<std::unique_ptr<FiniteTimeAction>> dropNulls(
    std::vector<std::unique_ptr<FiniteTimeAction>> v) {
    v.erase(std::remove(v.begin(), v.end(), nullptr), v.end());
    return v;
}
}  // namespace

std::unique_ptr<Sequence> Sequence::create(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
    actions = dropNulls(std::move(actions));
    // Measured in its own statement because the order in which call arguments are evaluated is not
    // fixed, and the list is moved away in the next one. Spawn::create does the same.
    float d = sumDurations(actions);
    return std::unique_ptr<Sequence>(new Sequence(std::move(actions), d));
}

// Records when each child begins on the shared time line, as a running sum. Children lasting 1, 0
// and 2 seconds get the starts 0, 1 and 1. The loop reads actions_ because the parameter has
// already been moved from.
Sequence::Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)) {
    float at = 0;
    for (const auto& a : actions_) {
        starts_.push_back(at);
        at += a->getDuration();
    }
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

// Turns t into seconds and walks forward through the children. With lengths 1, 0 and 2, t = 0.5 is
// 1.5 seconds: the first child is finished, the second is started and finished, and the third gets
// 0.25. current_ moves forward until the next start, so a smaller t later on does not replay a
// finished child.
void Sequence::update(float t) {
    Node* target = getTarget();
    if (!target) {
        return;
    }
    bool atEnd = t >= 1;
    float now = t * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_].get();
        // A child is started when its turn comes, not with the sequence, so that it reads the node
        // as the earlier children left it. A child that a long frame skips right over is still
        // started and given its final update.
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        float d = a->getDuration();
        float end = starts_[current_] + d;
        // atEnd finishes the remaining children whatever rounding did to the summed start times;
        // without it the last one could miss its final update.
        if (atEnd || now >= end) {
            a->update(1);
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // The lower bound of zero covers an easing curve that dips below its start, which would
        // otherwise hand the child a negative fraction.
        a->update(d > 0 ? std::max(0.0f, now - starts_[current_]) / d : 1.0f);
        break;
    }
}

// Passes the stop on to the child in progress. Children already finished and those not yet started
// are left alone.
void Sequence::stop() {
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
}

std::unique_ptr<Action> Sequence::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    for (const auto& a : actions_) {
        v.push_back(a->cloneFinite());
    }
    return create(std::move(v));
}

// Reverses both the order and each child, so move then fade becomes fade back then move back.
// Children without a reverse of their own are copied by reverseFinite.
std::unique_ptr<Action> Sequence::reverse() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        v.push_back((*it)->reverseFinite());
    }
    return create(std::move(v));
}

// ---- spawn: children run together; the spawn lasts as long as the longest.

std::unique_ptr<Spawn> Spawn::create(std::vector<std::unique_ptr<FiniteTimeAction>> actions) {
    actions = dropNulls(std::move(actions));
    float d = maxDuration(actions);
    return std::unique_ptr<Spawn>(new Spawn(std::move(actions), d));
}

Spawn::Spawn(std::vector<std::unique_ptr<FiniteTimeAction>> actions, float duration)
    : ActionInterval(duration), actions_(std::move(actions)), finished_(actions_.size(), false) {}

// Starts the children together, before the first update, so their starting values are read from
// the node before a sibling has changed it through update.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        actions_[i]->startWithTarget(target);
        finished_[i] = false;
    }
}

void Spawn::update(float t) {
    float now = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i] || !getTarget()) {
            continue;
        }
        float d = actions_[i]->getDuration();
        if (d <= 0 || now >= d || t >= 1) {
            // Marked before the update, so if that update leads to stop() on this spawn, the child
            // is already treated as finished.
            finished_[i] = true;
            actions_[i]->update(1);
        } else {
            actions_[i]->update(now / d);
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            actions_[i]->stop();
        }
    }
}

std::unique_ptr<Action> Spawn::clone() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    for (const auto& a : actions_) {
        v.push_back(a->cloneFinite());
    }
    return create(std::move(v));
}

std::unique_ptr<Action> Spawn::reverse() const {
    std::vector<std::unique_ptr<FiniteTimeAction>> v;
    for (const auto& a : actions_) {
        v.push_back(a->reverseFinite());
    }
    return create(std::move(v));
}

// ---- repeat

std::unique_ptr<Repeat> Repeat::create(std::unique_ptr<FiniteTimeAction> action, unsigned times) {
    if (!action) {
        action = DelayTime::create(0);
    }
    return std::unique_ptr<Repeat>(new Repeat(std::move(action), times));
}

// The base class is built first, so the duration is read from action before inner_ takes it over.
Repeat::Repeat(std::unique_ptr<FiniteTimeAction> action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)),
      inner_(std::move(action)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    // With zero repeats the inner action is not started, and update and stop leave it alone too.
    if (times_ > 0) {
        inner_->startWithTarget(target);
    }
}

// Finishes the runs that are over by now and then places the inner action inside the current one.
// With an inner length of 0.5 and three runs, t = 0.4 is 0.6 seconds: one whole run is over and
// the second gets (0.6 - 0.5) / 0.5 = 0.2.
void Repeat::update(float t) {
    if (times_ == 0 || !getTarget()) {
        return;
    }
    float d = inner_->getDuration();
    // How many whole runs are over at this time (all of them at the end).
    unsigned whole = t >= 1   ? times_
                     : d <= 0 ? 0
                              : std::min(times_, static_cast<unsigned>(t * duration_ / d));
    while (done_ < whole) {
        inner_->update(1);
        ++done_;
        // Restarted between runs so that relative actions pick up from the new state of the node.
        // After the last run there is no restart, which would leave the inner action begun but not
        // finished.
        if (done_ < times_) {
            inner_->startWithTarget(getTarget());
        }
    }
    if (done_ < times_ && d > 0) {
        float local = (t * duration_ - static_cast<float>(done_) * d) / d;
        inner_->update(std::clamp(local, 0.0f, 1.0f));
    }
}

void Repeat::stop() {
    // Holds while a run is still open; it is false after the last run and when times_ is 0.
    if (done_ < times_) {
        inner_->stop();
    }
}

std::unique_ptr<Action> Repeat::clone() const {
    return create(inner_->cloneFinite(), times_);
}
std::unique_ptr<Action> Repeat::reverse() const {
    return create(inner_->reverseFinite(), times_);
}

std::unique_ptr<RepeatForever> RepeatForever::create(std::unique_ptr<FiniteTimeAction> action) {
    if (!action) {
        action = DelayTime::create(0);
    }
    return std::unique_ptr<RepeatForever>(new RepeatForever(std::move(action)));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

// Drives the inner action through step() and restarts it whenever a run is over. It returns true,
// ending the action, when the target is gone; otherwise it has to be removed from outside.
bool RepeatForever::step(float dt) {
    Node* target = getTarget();
    if (!target) {
        return true;
    }
    auto* interval = dynamic_cast<ActionInterval*>(inner_.get());
    float d = inner_->getDuration();
    if (!interval || d <= 0) {
        // An instant inner action runs once per frame, never in a loop.
        inner_->step(dt);
        inner_->startWithTarget(target);
        return false;
    }
    // Carry the overshoot into the next run so the rhythm does not drift.
    float remaining = std::max(0.0f, dt);
    // With a length of 1 and 0.9 elapsed, a frame of 0.25 spends 0.1 on finishing the run and 0.15
    // on the next one. The limit of 1000 runs bounds the work when a tiny duration meets a long
    // frame; time left over after that is dropped.
    for (int guard = 0; guard < 1000; ++guard) {
        float left = d - interval->getElapsed();
        if (remaining < left) {
            inner_->step(remaining);
            break;
        }
        inner_->step(left);
        remaining -= left;
        inner_->startWithTarget(target);
        if (remaining <= 0) {
            break;
        }
    }
    return false;
}

std::unique_ptr<Action> RepeatForever::clone() const {
    return create(inner_->cloneFinite());
}
std::unique_ptr<Action> RepeatForever::reverse() const {
    return create(inner_->reverseFinite());
}

// ---- easing

float easeValue(EaseKind kind, float t, float rate) {
    // Four parabolas joined end to end, each reaching 1 at its joins. At x = 1 / 2.75 the first
    // gives 7.5625 / 7.5625 = 1, and the following arcs dip to 0.75, 0.9375 and 0.984375 before
    // they return.
    auto bounceOut = [](float x) {
        if (x < 1 / 2.75f) {
            return 7.5625f * x * x;
        }
        if (x < 2 / 2.75f) {
            x -= 1.5f / 2.75f;
            return 7.5625f * x * x + 0.75f;
        }
        if (x < 2.5f / 2.75f) {
            x -= 2.25f / 2.75f;
            return 7.5625f * x * x + 0.9375f;
        }
        x -= 2.625f / 2.75f;
        return 7.5625f * x * x + 0.984375f;
    };
    const float back = 1.70158f;
    // An elastic period must be positive because it is used as a divisor, so other rates fall back
    // to 0.3.
    float period = rate > 0 ? rate : 0.3f;
    switch (kind) {
        case EaseKind::In:
            return std::pow(t, rate);
        case EaseKind::Out:
            return std::pow(t, 1 / rate);
        case EaseKind::InOut: {
            float x = t * 2;
            // Two power curves of half height meet at 0.5. With rate 2, t = 0.25 gives 0.5 * 0.5 *
            // 0.5 = 0.125.
            return x < 1 ? 0.5f * std::pow(x, rate) : 1 - 0.5f * std::pow(2 - x, rate);
        }
        case EaseKind::SineIn:
            return 1 - std::cos(t * kPi / 2);
        case EaseKind::SineOut:
            return std::sin(t * kPi / 2);
        case EaseKind::SineInOut:
            return -0.5f * (std::cos(kPi * t) - 1);
        case EaseKind::BackIn:
            return t * t * ((back + 1) * t - back);
        case EaseKind::BackOut: {
            float x = t - 1;
            return x * x * ((back + 1) * x + back) + 1;
        }
        case EaseKind::BackInOut: {
            const float b = back * 1.525f;
            float x = t * 2;
            if (x < 1) {
                return (x * x * ((b + 1) * x - b)) / 2;
            }
            x -= 2;
            return (x * x * ((b + 1) * x + b)) / 2 + 1;
        }
        case EaseKind::ElasticIn: {
            if (t <= 0 || t >= 1) {
                return t <= 0 ? 0.0f : 1.0f;
            }
            float s = period / 4;
            float x = t - 1;
            return -std::pow(2.0f, 10 * x) * std::sin((x - s) * kPi * 2 / period);
        }
        case EaseKind::ElasticOut: {
            // The ends are pinned because the decaying wave does not quite die out: at t = 1 the
            // formula can still be off by up to 2 to the power -10, about 0.001.
            if (t <= 0 || t >= 1) {
                return t <= 0 ? 0.0f : 1.0f;
            }
            // A shift of a quarter period makes the sine -1 at t = 0, so the curve starts at -1 +
            // 1 = 0 without a jump.
            float s = period / 4;
            return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / period) + 1;
        }
        case EaseKind::ElasticInOut: {
            if (t <= 0 || t >= 1) {
                return t <= 0 ? 0.0f : 1.0f;
            }
            float p = period * 1.5f;
            float s = p / 4;
            float x = t * 2 - 1;
            if (x < 0) {
                return -0.5f * std::pow(2.0f, 10 * x) * std::sin((x - s) * kPi * 2 / p);
            }
            return std::pow(2.0f, -10 * x) * std::sin((x - s) * kPi * 2 / p) * 0.5f + 1;
        }
        case EaseKind::BounceIn:
            // Plays the bounce backwards and upside down, which moves the small bounces to the
            // beginning.
            return 1 - bounceOut(1 - t);
        case EaseKind::BounceOut:
            return bounceOut(t);
        case EaseKind::BounceInOut:
            return t < 0.5f ? (1 - bounceOut(1 - t * 2)) * 0.5f
                            : bounceOut(t * 2 - 1) * 0.5f + 0.5f;
        case EaseKind::ExponentialIn:
            // Without the test for zero the curve would start slightly below 0, as 2 to the power
            // -10 is a little less than 0.001. At t = 1 the formula gives 0.999, which
            // EaseAction::update avoids by passing 1 itself.
            return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1)) - 0.001f;
        case EaseKind::ExponentialOut:
            return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case EaseKind::ExponentialInOut: {
            if (t <= 0 || t >= 1) {
                return t;
            }
            float x = t * 2;
            return x < 1 ? 0.5f * std::pow(2.0f, 10 * (x - 1))
                         : 0.5f * (2 - std::pow(2.0f, -10 * (x - 1)));
        }
    }
    // Reached for a kind that matches no case above, which then runs linearly.
    return t;
}

namespace {
// Swaps the in and out form of a curve for a reversed action. The InOut kinds fall to the default
// because they are symmetric about their midpoint, so mirrored they are the same curve.
EaseKind opposite(EaseKind k) {
    switch (k) {
        case EaseKind::In:
            return EaseKind::Out;
        case EaseKind::Out:
            return EaseKind::In;
        case EaseKind::SineIn:
            return EaseKind::SineOut;
        case EaseKind::SineOut:
            return EaseKind::SineIn;
        case EaseKind::BackIn:
            return EaseKind::BackOut;
        case EaseKind::BackOut:
            return EaseKind::BackIn;
        case EaseKind::ElasticIn:
            return EaseKind::ElasticOut;
        case EaseKind::ElasticOut:
            return EaseKind::ElasticIn;
        case EaseKind::BounceIn:
            return EaseKind::BounceOut;
        case EaseKind::BounceOut:
            return EaseKind::BounceIn;
        case EaseKind::ExponentialIn:
            return EaseKind::ExponentialOut;
        case EaseKind::ExponentialOut:
            return EaseKind::ExponentialIn;
        default:
            return k;
    }
}
}  // namespace

std::unique_ptr<EaseAction> EaseAction::create(EaseKind kind,
                                               std::unique_ptr<FiniteTimeAction> inner,
                                               float rate) {
    if (!inner) {
        inner = DelayTime::create(0);
    }
    return std::unique_ptr<EaseAction>(new EaseAction(kind, std::move(inner), rate));
}

EaseAction::EaseAction(EaseKind kind, std::unique_ptr<FiniteTimeAction> inner, float rate)
    : ActionInterval(inner->getDuration()), kind_(kind), inner_(std::move(inner)), rate_(rate) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The end is passed as exactly 1 and not through the curve, since wrapped sequences, spawns and
// repeats finish their children on t >= 1. Before that the inner action may receive values below 0
// or above 1.
void EaseAction::update(float t) {
    inner_->update(t >= 1 ? 1.0f : easeValue(kind_, t, rate_));
}

void EaseAction::stop() {
    inner_->stop();
}

std::unique_ptr<Action> EaseAction::clone() const {
    return create(kind_, inner_->cloneFinite(), rate_);
}

std::unique_ptr<Action> EaseAction::reverse() const {
    float rate = rate_;
    if (kind_ == EaseKind::In || kind_ == EaseKind::Out) {
        rate = rate_;  // the power curve mirrored is the same power on the other end
    }
    return create(opposite(kind_), inner_->reverseFinite(), rate);
}

// ---- manager

Action* ActionManager::addAction(std::unique_ptr<Action> action, Node* target) {
    if (!action || !target) {
        return nullptr;
    }
    Action* raw = action.get();
    Entry e{std::move(action), NodeHandle(target), target, clock_ ? clock_->now() : 0};
    // Appending to entries_ during an update could reallocate it and invalidate the entry
    // reference that update() holds.
    if (updating_) {
        pending_.push_back(std::move(e));
    } else {
        entries_.push_back(std::move(e));
    }
    return raw;
}

namespace {
template <class V, class F>
void markEach(V& v, F&& pred) {
    for (auto& e : v) {
        if (!e.dead && pred(e)) {
            e.dead = true;
            if (e.started && e.action) {
                e.action->stop();
            }
        }
    }
}
}  // namespace

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    auto match = [action](const Entry& e) { return e.action.get() == action; };
    markEach(entries_, match);
    markEach(pending_, match);
    compact();
}

// Removes the first match, looking through running entries before waiting ones, and returns
// straight after compact() because erasing invalidates the loop's iterators.
void ActionManager::removeActionByTag(int tag, const Node* target) {
    for (auto* v : {&entries_, &pending_}) {
        for (auto& e : *v) {
            // key is the bare address the action was added with. The handle is tested as well,
            // because a new node may get the address of one that is gone, and a leftover entry
            // must not answer for it.
            if (!e.dead && e.key == target && e.action->getTag() == tag && e.target) {
                e.dead = true;
                if (e.started) {
                    e.action->stop();
                }
                compact();
                return;
            }
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, const Node* target) {
    auto match = [&](const Entry& e) { return e.key == target && e.action->getTag() == tag; };
    markEach(entries_, match);
    markEach(pending_, match);
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
    auto match = [target](const Entry& e) { return e.key == target; };
    markEach(entries_, match);
    markEach(pending_, match);
    compact();
}

void ActionManager::removeAllActions() {
    auto all = [](const Entry&) { return true; };
    markEach(entries_, all);
    markEach(pending_, all);
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            if (!e.dead && e.key == target && e.target && e.action->getTag() == tag) {
                return e.action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    std::size_t n = 0;
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            if (!e.dead && e.key == target && e.target) {
                ++n;
            }
        }
    }
    return n;
}

// Entries whose node is not running are passed over, since update() would not advance them either.
bool ActionManager::hasActiveActions() const {
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            Node* n = e.target.get();
            if (!e.dead && n && n->isRunning()) {
                return true;
            }
        }
    }
    return false;
}

// Counts by the dead mark alone, so an entry whose node has gone is included until compact() drops
// it.
std::size_t ActionManager::size() const {
    std::size_t n = 0;
    for (const auto* v : {&entries_, &pending_}) {
        for (const auto& e : *v) {
            n += e.dead ? 0 : 1;
        }
    }
    return n;
}

// Does the actual erasing, which also destroys the actions. During an update it returns at once,
// as erasing would shift the entries under the loop; update() calls it again at its end.
void ActionManager::compact() {
    if (updating_) {
        return;
    }
    auto dead = [](const Entry& e) { return e.dead || !e.target; };
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), dead), entries_.end());
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), dead), pending_.end());
}

// Advances the started actions by dt, starts new ones, then merges pending_ and clears out dead
// entries. Actions added by a call-back join after the loop and so get their first step in the
// next update.
void ActionManager::update(float dt) {
    double now = clock_ ? clock_->now() : 0;
    updating_ = true;
    // Index loop: call-backs may add (to pending_) or stop (mark dead) actions.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.dead) {
            continue;
        }
        Node* target = e.target.get();
        if (!target) {
            e.dead = true;
            continue;
        }
        // The entry stays in the list without gaining time, so an action resumes where it was once
        // its node runs again.
        if (!target->isRunning()) {
            continue;
        }
        float step = dt;
        if (!e.started) {
            e.started = true;
            e.action->startWithTarget(target);
            // Only the time since it was added, not the whole frame (or idle) before.
            step = static_cast<float>(std::clamp(now - e.addedAt, 0.0, static_cast<double>(dt)));
        }
        // entries_ does not move while updating (additions wait in pending_).
        bool done = e.action->step(step);
        // A call-back inside step() may already have removed this action, in which case markEach
        // has called stop(); the dead check prevents a second call.
        if (done && !e.dead) {
            e.dead = true;
            e.action->stop();
        }
    }
    // Must be cleared before compact(), which does nothing while the flag is set.
    updating_ = false;
    for (auto& p : pending_) {
        entries_.push_back(std::move(p));
    }
    pending_.clear();
    compact();
}

}  // namespace engine
