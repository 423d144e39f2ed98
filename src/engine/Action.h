// Actions: small steppers that change a node over time (move, scale, rotate, fade, tint,
// delay, call-back, sequence, spawn, repeat, easing). They hold their node by handle.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {

// An action is started on a target, then stepped by the frame clock until step() answers
// true. A node that disappears while its action runs simply ends the action.
class Action {
  public:
    // Tag an action carries until setTag() is called. A caller's own tags should differ from -1,
    // or a tagged action cannot be told from an untagged one.
    static constexpr int INVALID_TAG = -1;

    // Actions are owned and destroyed through base pointers such as std::unique_ptr<Action>, so
    // the destructor must be virtual for members like stored call-backs and inner actions to be
    // released.
    virtual ~Action() = default;
    // Copying through the base would lose the concrete type. clone() is the way to duplicate an
    // action, and its result belongs to the caller.
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;

    virtual void startWithTarget(Node* target);
    // Advances by dt seconds; true when finished.
    virtual bool step(float dt) = 0;
    // Does nothing by default. Actions that wrap others, such as Sequence, Spawn, Repeat and
    // EaseAction, override it, because whoever stops the wrapper does not know the inner actions.
    virtual void stop() {}
    virtual bool isDone() const = 0;
    virtual std::unique_ptr<Action> clone() const = 0;
    // The action that undoes this one (for "To" actions, which have no natural opposite,
    // a copy).
    virtual std::unique_ptr<Action> reverse() const = 0;

    // Looked up through the handle on every call, so the result may be null once the node is gone.
    // Check it at each use rather than keeping the pointer between frames.
    Node* getTarget() const { return target_.get(); }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;

  private:
    NodeHandle target_;
    int tag_ = INVALID_TAG;
};

// An action with a known duration (0 for instant ones); `update(t)` sets the state at
// progress t in [0, 1] (easing may pass values slightly outside).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    virtual void update(float t) = 0;
    // clone() and reverse() return the plain Action type. These two give the same results typed as
    // FiniteTimeAction, which is what the wrapping actions store.
    std::unique_ptr<FiniteTimeAction> cloneFinite() const;
    std::unique_ptr<FiniteTimeAction> reverseFinite() const;

  protected:
    // A negative duration becomes 0, so -0.5 acts like an instant action and elapsed time has no
    // negative end to compare with.
    explicit FiniteTimeAction(float duration) : duration_(duration < 0 ? 0 : duration) {}
    float duration_;
};

class ActionInstant : public FiniteTimeAction {
  public:
    bool step(float dt) override;
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

  protected:
    // Instant actions pass a duration of 0, so they add no time to a sequence that holds them.
    ActionInstant() : FiniteTimeAction(0) {}
    bool done_ = false;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    bool step(float dt) override;
    // started_ matters for zero-length intervals: with duration_ 0 the test 0 >= 0 already holds
    // before the start, and the action would look finished without having run. With a duration of
    // 2, elapsed_ 1.5 is not done and 2.0 is.
    bool isDone() const override { return elapsed_ >= duration_ && started_; }
    float getElapsed() const { return elapsed_; }

  protected:
    explicit ActionInterval(float duration) : FiniteTimeAction(duration) {}
    float elapsed_ = 0;
    bool started_ = false;
};

// ---- instant
class CallFunc final : public ActionInstant {
  public:
    static std::unique_ptr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    // A call has no opposite, so a reversed sequence still makes the same call, just at its
    // mirrored place.
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    // Taken by value and moved, so a call-back with large captured state is not copied a second
    // time on its way into the action.
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    std::function<void()> fn_;
};

// Like CallFunc, handing the call-back the action's target (null when it is gone).
class CallFuncN final : public ActionInstant {
  public:
    static std::unique_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    std::function<void(Node*)> fn_;
};

class Show final : public ActionInstant {
  public:
    static std::unique_ptr<Show> create();
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;
};

class Hide final : public ActionInstant {
  public:
    static std::unique_ptr<Hide> create();
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;
};

class RemoveSelf final : public ActionInstant {
  public:
    static std::unique_ptr<RemoveSelf> create(bool cleanup = true);
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    bool cleanup_;
};

class Place final : public ActionInstant {
  public:
    static std::unique_ptr<Place> create(Vec2 pos);
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    // The node's earlier position is not stored, so there is nothing to go back to; the reverse
    // places the node at the same pos_ again.
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    explicit Place(Vec2 p) : pos_(p) {}
    Vec2 pos_;
};

// ---- interval
class DelayTime final : public ActionInterval {
  public:
    static std::unique_ptr<DelayTime> create(float duration);
    // Waiting needs no work on the node. ActionInterval counts the time in elapsed_, and that
    // alone decides when the delay is over.
    void update(float) override {}
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    using ActionInterval::ActionInterval;
};

class MoveBy : public ActionInterval {
  public:
    static std::unique_ptr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    // MoveTo shares both fields: it has no update() of its own, so MoveBy::update() moves it too
    // and works from delta_ and start_ alone.
    Vec2 delta_;
    Vec2 start_;
};

class MoveTo final : public MoveBy {
  public:
    static std::unique_ptr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    // The zero delta is a placeholder. The real offset depends on where the node stands when the
    // action starts, so startWithTarget() must fill delta_ in: from (10, 0) to an end_ of (30, 0)
    // it is (20, 0).
    MoveTo(float d, Vec2 p) : MoveBy(d, Vec2()), end_(p) {}
    Vec2 end_;
};

class ScaleTo : public ActionInterval {
  public:
    static std::unique_ptr<ScaleTo> create(float duration, float s);
    static std::unique_ptr<ScaleTo> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    // For ScaleTo these are the absolute scales to reach. ScaleBy reuses them, and its
    // startWithTarget() has to replace them with values based on the node's scale.
    float endX_, endY_;
    float startX_ = 1, startY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy final : public ScaleTo {
  public:
    static std::unique_ptr<ScaleBy> create(float duration, float s);
    static std::unique_ptr<ScaleBy> create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    // The factors are stored twice on purpose. The inherited update() works toward endX_ and
    // endY_, which depend on the node, while byX_ and byY_ keep the original factors for a restart
    // or a copy. A factor of 1.5 on scale 2 ends at 3; started again from 3 it ends at 4.5.
    ScaleBy(float d, float sx, float sy) : ScaleTo(d, sx, sy), byX_(sx), byY_(sy) {}
    float byX_, byY_;
};

// Turns to an absolute angle the shorter way round; `spin` instead turns the positive way
// through `turns` whole turns (fewer when it starts part-turned) and ends exactly at the
// angle, so a spin that starts from another spin's halfway point still finishes level.
class RotateTo : public ActionInterval {
  public:
    static std::unique_ptr<RotateTo> create(float duration, float degrees);
    static std::unique_ptr<RotateTo> spin(float duration, float degrees, int turns);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  protected:
    // turns stays 0 unless given, as it does for RotateBy, whose constructor passes just the
    // angle.
    RotateTo(float d, float deg, int turns = 0) : ActionInterval(d), end_(deg), turns_(turns) {}
    float end_;
    int turns_;
    float start_ = 0;
    // Signed degrees to cover from start_. It can be settled only at the start, since the shorter
    // way depends on the node's angle: from 350 to 10 it is +20, not -340.
    float delta_ = 0;
};

class RotateBy final : public RotateTo {
  public:
    static std::unique_ptr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    // The angle given to RotateTo as its end is not an absolute target here. by_ keeps the
    // relative amount, so that startWithTarget() can work from it again at every start.
    RotateBy(float d, float deg) : RotateTo(d, deg), by_(deg) {}
    float by_;
};

class FadeTo : public ActionInterval {
  public:
    static std::unique_ptr<FadeTo> create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  protected:
    FadeTo(float d, std::uint8_t o) : ActionInterval(d), end_(o) {}
    // Opacity is a byte from 0 to 255, while easing may push t past 1. Plain interpolation from
    // 200 to 255 at t = 1.1 gives 260.5, beyond what this type can hold.
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

class FadeIn final : public FadeTo {
  public:
    static std::unique_ptr<FadeIn> create(float duration);
    // Overridden so that a copy stays a FadeIn. FadeTo's reverse() merely clones, so a copy of the
    // base type would lose the reverse() declared below.
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    // Fixes just the end opacity. There is no startWithTarget() here, so the fade begins from the
    // same opacity a FadeTo would take and does not force the node to 0 first.
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

class FadeOut final : public FadeTo {
  public:
    static std::unique_ptr<FadeOut> create(float duration);
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo final : public ActionInterval {
  public:
    static std::unique_ptr<TintTo> create(float duration, Color3B color);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override { return clone(); }

  private:
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    Color3B end_;
    Color3B start_;
};

class TintBy final : public ActionInterval {
  public:
    static std::unique_ptr<TintBy> create(float duration, int dr, int dg, int db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    TintBy(float d, int dr, int dg, int db) : ActionInterval(d), dr_(dr), dg_(dg), db_(db) {}
    // Signed changes per channel, kept as int because a byte cannot hold a darkening step such as
    // -40.
    int dr_, dg_, db_;
    Color3B start_;
};

// ---- composition
// The actions a Sequence or a Spawn is made of, from its arguments in order.
template <class... A>
std::vector<std::unique_ptr<FiniteTimeAction>> actionList(std::unique_ptr<A>... actions) {
    // Built by hand because a braced initializer list copies its elements and unique_ptr cannot be
    // copied. Each argument converts to the base pointer as it is added; a RepeatForever fails to
    // compile here, as it is not a FiniteTimeAction.
    std::vector<std::unique_ptr<FiniteTimeAction>> list;
    // The count is known from the pack, so one allocation is enough. The comma fold that follows
    // runs left to right, which keeps the actions in argument order.
    list.reserve(sizeof...(actions));
    (list.push_back(std::move(actions)), ...);
    return list;
}

class Sequence final : public ActionInterval {
  public:
    static std::unique_ptr<Sequence> create(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    template <class... A>
    static std::unique_ptr<Sequence> create(std::unique_ptr<A>... actions) {
        // Takes ownership: the caller's pointers are null afterwards. actionList() returns a
        // vector, so this picks the vector overload and does not call itself.
        return create(actionList(std::move(actions)...));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    Sequence(std::vector<std::unique_ptr<FiniteTimeAction>> actions, float duration);
    // Elements must be finite, because placing them on one timeline needs their durations and
    // driving them needs update(t).
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    std::vector<float> starts_;
    std::size_t current_ = 0;  // first action not yet finished
    // current_ alone cannot tell an action that is next in line from one already under way. An
    // inner action has to be started once before its updates; starting it again midway would
    // record a new start state.
    bool currentStarted_ = false;
};

class Spawn final : public ActionInterval {
  public:
    static std::unique_ptr<Spawn> create(std::vector<std::unique_ptr<FiniteTimeAction>> actions);
    template <class... A>
    static std::unique_ptr<Spawn> create(std::unique_ptr<A>... actions) {
        return create(actionList(std::move(actions)...));
    }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    Spawn(std::vector<std::unique_ptr<FiniteTimeAction>> actions, float duration);
    std::vector<std::unique_ptr<FiniteTimeAction>> actions_;
    // Actions of different lengths end at different times: of 1 s and 3 s run together, the first
    // is over with 2 s still to go. Note that std::vector<bool> packs its elements, so a plain
    // bool& cannot bind to one.
    std::vector<bool> finished_;
};

// Runs the inner action `times` times in a row.
class Repeat final : public ActionInterval {
  public:
    // The count is unsigned, so a negative argument converts to a huge number of runs.
    static std::unique_ptr<Repeat> create(std::unique_ptr<FiniteTimeAction> action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    // No duration is passed, so it has to come from the action and the count: 0.5 s run 4 times
    // takes 2 s. The base class is initialized before inner_, so the duration must be read there,
    // before the pointer is moved.
    Repeat(std::unique_ptr<FiniteTimeAction> action, unsigned times);
    std::unique_ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned done_ = 0;
};

// Derives from Action directly because it has no duration. The type system therefore keeps it out
// of Sequence, Spawn, Repeat and EaseAction, where an endless action would leave no room for an
// end.
class RepeatForever final : public Action {
  public:
    static std::unique_ptr<RepeatForever> create(std::unique_ptr<FiniteTimeAction> action);
    void startWithTarget(Node* target) override;
    bool step(float dt) override;
    // Stays false whatever happens, so code that waits for isDone() would wait forever; the loop
    // ends by being removed or by its target disappearing.
    bool isDone() const override { return false; }
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;

  private:
    explicit RepeatForever(std::unique_ptr<FiniteTimeAction> a) : inner_(std::move(a)) {}
    std::unique_ptr<FiniteTimeAction> inner_;
};

// ---- easing: the inner action's progress passes through a curve.
enum class EaseKind {
    In,
    Out,
    InOut,
    SineIn,
    SineOut,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
};
// The curve itself: progress t in [0, 1] to eased progress. `rate` is the power of the
// In/Out/InOut curves and the period of the elastic ones.
float easeValue(EaseKind kind, float t, float rate);

class EaseAction : public ActionInterval {
  public:
    // With the default rate, In maps progress 0.5 to 0.5 squared, 0.25. For elastic kinds the same
    // default would be taken as a period of 2, whereas the named elastic helpers below pass 0.3.
    static std::unique_ptr<EaseAction> create(EaseKind kind,
                                              std::unique_ptr<FiniteTimeAction> inner,
                                              float rate = 2.0f);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    std::unique_ptr<Action> clone() const override;
    std::unique_ptr<Action> reverse() const override;
    EaseKind getKind() const { return kind_; }

  protected:
    // The duration is that of the inner action and must be read while initializing the base,
    // before inner is moved into inner_.
    EaseAction(EaseKind kind, std::unique_ptr<FiniteTimeAction> inner, float rate);
    EaseKind kind_;
    // Owned, and driven through update() with eased progress. EaseAction keeps the step() of
    // ActionInterval, so time is counted in the wrapper and the curve changes the pace, not the
    // length.
    std::unique_ptr<FiniteTimeAction> inner_;
    float rate_;
};

// The usual names for the curves.
#define ENGINE_EASE(Name, Kind, DefaultRate)                                               \
    struct Name {                                                                          \
        static std::unique_ptr<EaseAction> create(std::unique_ptr<FiniteTimeAction> inner, \
                                                  float rate = DefaultRate) {              \
            return EaseAction::create(EaseKind::Kind, std::move(inner), rate);             \
        }                                                                                  \
    };
// Each name is a holder for create(), not a subclass: the object made is an EaseAction, so store
// it as one. A rate of 0.0f goes to the kinds for which easeValue() gives rate no stated meaning.
ENGINE_EASE(EaseIn, In, 2.0f)
ENGINE_EASE(EaseOut, Out, 2.0f)
ENGINE_EASE(EaseInOut, InOut, 2.0f)
ENGINE_EASE(EaseSineIn, SineIn, 0.0f)
ENGINE_EASE(EaseSineOut, SineOut, 0.0f)
ENGINE_EASE(EaseSineInOut, SineInOut, 0.0f)
ENGINE_EASE(EaseBackIn, BackIn, 0.0f)
ENGINE_EASE(EaseBackOut, BackOut, 0.0f)
ENGINE_EASE(EaseBackInOut, BackInOut, 0.0f)
ENGINE_EASE(EaseElasticIn, ElasticIn, 0.3f)
ENGINE_EASE(EaseElasticOut, ElasticOut, 0.3f)
ENGINE_EASE(EaseElasticInOut, ElasticInOut, 0.3f)
ENGINE_EASE(EaseBounceIn, BounceIn, 0.0f)
ENGINE_EASE(EaseBounceOut, BounceOut, 0.0f)
ENGINE_EASE(EaseBounceInOut, BounceInOut, 0.0f)
ENGINE_EASE(EaseExponentialIn, ExponentialIn, 0.0f)
ENGINE_EASE(EaseExponentialOut, ExponentialOut, 0.0f)
ENGINE_EASE(EaseExponentialInOut, ExponentialInOut, 0.0f)
#undef ENGINE_EASE

// Runs actions on their targets every frame. Actions added while stepping start stepping
// on the next frame; actions whose target is not running wait.
class ActionManager {
  public:
    // The clock is borrowed, not owned, so when given it must outlive the manager.
    explicit ActionManager(const Clock* clock = nullptr) : clock_(clock) {}
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Takes ownership. The returned pointer is for tagging or removing the action and is valid
    // only while the manager still holds it, so do not keep it past the action's end.
    Action* addAction(std::unique_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    // Tags need not be unique between nodes, so the look-up takes the target as well.
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Actions of running targets (what keeps frames coming).
    bool hasActiveActions() const;
    std::size_t size() const;

    // An action added since the last frame steps only by the time since it was added.
    void update(float dt);

  private:
    struct Entry {
        std::unique_ptr<Action> action;
        NodeHandle target;
        const Node* key;  // identity for look-ups, valid only while `target` is alive
        // Clock time of the addition, used to shorten the first step: with a frame of 0.016 s and
        // an action added 0.004 s ago, it steps by 0.004. It is a double because near 100000 s a
        // float moves in steps of about 0.008 s.
        double addedAt;
        bool started = false;
        // Marks an entry for later removal. A call-back may remove actions, even its own, during a
        // step, and erasing at once would destroy a running action and shift the entries being
        // walked.
        bool dead = false;
    };
    // Drops the dead entries. It moves elements of the vector, so it must not run while entries_
    // is being stepped through.
    void compact();

    std::vector<Entry> entries_;
    // Holds actions added during stepping. Appending straight to entries_ could reallocate it and
    // leave references used by the running loop dangling.
    std::vector<Entry> pending_;
    const Clock* clock_;
    // True while stepping, so that additions and removals made by call-backs can be told from
    // those made between frames.
    bool updating_ = false;
};

}  // namespace engine
