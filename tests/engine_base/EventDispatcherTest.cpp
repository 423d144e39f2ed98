// Delivery order and the rules that hold while listeners change during delivery.
#include "engine/base/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::EventCustom;
using engine::EventDispatcher;

// Checks the dispatcher through listeners that record into captured locals, which can be inspected
// right after a dispatch because delivery is synchronous. The first tests cover names, order,
// payload and owners. The later ones change the listeners from inside a running callback, dispatch
// from within one, or stop the delivery. Together they fix the rule that an addition waits for the
// next event while a removal counts at once.
TEST(EventDispatcher, DeliversToListenersOfTheNameInRegistrationOrderBeforeReturning) {
    EventDispatcher d;
    std::vector<std::string> heard;
    d.addCustomEventListener("A", [&](EventCustom*) { heard.push_back("a1"); });
    d.addCustomEventListener("B", [&](EventCustom*) { heard.push_back("b"); });
    d.addCustomEventListener("A", [&](EventCustom* e) {
        heard.push_back("a2:" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    // The payload travels as an untyped pointer, so the listener must cast it to the type sent; a
    // local is enough because it outlives the dispatch.
    int payload = 7;
    d.dispatchCustomEvent("A", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "a2:7"}));
    d.dispatchCustomEvent("nobody");  // no listener: nothing happens
    EXPECT_EQ(heard.size(), 2u);
}

TEST(EventDispatcher, RemovingByTargetDropsOnlyThatTargetsListeners) {
    EventDispatcher d;
    // Only the addresses of these ints matter: they serve as the owners' identities.
    int owner1 = 0, owner2 = 0;
    int calls = 0;
    d.addCustomEventListener(
        "A", [&](EventCustom*) { ++calls; }, &owner1);
    d.addCustomEventListener(
        "B", [&](EventCustom*) { ++calls; }, &owner1);
    // Adding 10 instead of 1 shows who ran: a total of 11 would mean that one of the first owner's
    // listeners had survived.
    d.addCustomEventListener(
        "A", [&](EventCustom*) { calls += 10; }, &owner2);
    d.removeEventListenersForTarget(&owner1);
    d.dispatchCustomEvent("A");
    d.dispatchCustomEvent("B");
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(d.listenerCount("A"), 1u);
    EXPECT_EQ(d.listenerCount("B"), 0u);
}

TEST(EventDispatcher, ListenerAddedDuringDeliveryHearsOnlyTheNextEvent) {
    EventDispatcher d;
    int late = 0;
    bool added = false;
    d.addCustomEventListener("A", [&](EventCustom*) {
        // The flag limits the additions to the first delivery, so the second one runs over a
        // settled set of 65 listeners.
        if (!added) {
            added = true;
            // Many additions force the bucket to reallocate under the running loop.
            for (int i = 0; i < 64; ++i) {
                d.addCustomEventListener("A", [&](EventCustom*) { ++late; });
            }
        }
    });
    d.dispatchCustomEvent("A");
    EXPECT_EQ(late, 0);
    d.dispatchCustomEvent("A");
    EXPECT_EQ(late, 64);
}

TEST(EventDispatcher, ListenerRemovedDuringDeliveryIsNotCalledLaterInIt) {
    EventDispatcher d;
    std::vector<int> heard;
    // Declared ahead of the first listener, which captures it by reference and so reads the id
    // assigned after its own registration.
    engine::ListenerId second = 0;
    d.addCustomEventListener("A", [&](EventCustom*) {
        heard.push_back(1);
        // The second dispatch repeats this call with an id already removed, which must do no harm.
        d.removeEventListener(second);
    });
    second = d.addCustomEventListener("A", [&](EventCustom*) { heard.push_back(2); });
    d.dispatchCustomEvent("A");
    d.dispatchCustomEvent("A");
    EXPECT_EQ(heard, (std::vector<int>{1, 1}));
    EXPECT_FALSE(d.hasListener(second));
}

TEST(EventDispatcher, ListenerMayRemoveItselfAndEveryoneWhileRunning) {
    EventDispatcher d;
    int owner = 0;
    // Captured by copy, so it lives inside the callback; reading it after the removal works only
    // if the dispatcher keeps the running callback alive.
    std::string captured = "kept alive";
    std::string seen;
    d.addCustomEventListener(
        "A",
        [&, captured](EventCustom*) {
            d.removeAllEventListeners();
            seen = captured;  // the running callback's captures stay valid after removal
        },
        &owner);
    // If this listener ran it would overwrite the text, so the one check on it covers both rules.
    d.addCustomEventListener("A", [&](EventCustom*) { seen = "must not run"; });
    d.dispatchCustomEvent("A");
    EXPECT_EQ(seen, "kept alive");
    EXPECT_EQ(d.listenerCount("A"), 0u);
}

TEST(EventDispatcher, NestedDeliveryIsImmediateAndOrdered) {
    EventDispatcher d;
    std::vector<std::string> order;
    d.addCustomEventListener("outer", [&](EventCustom*) {
        order.push_back("outer-begin");
        // A queued delivery would give outer-begin, outer-end, inner instead.
        d.dispatchCustomEvent("inner");
        order.push_back("outer-end");
    });
    d.addCustomEventListener("inner", [&](EventCustom*) { order.push_back("inner"); });
    d.dispatchCustomEvent("outer");
    EXPECT_EQ(order, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST(EventDispatcher, StopPropagationEndsDeliveryAndEmptyCallbacksAreRefused) {
    EventDispatcher d;
    int calls = 0;
    d.addCustomEventListener("A", [&](EventCustom* e) {
        ++calls;
        // Ends this delivery before the second listener, so the count is 1, not 2.
        e->stopPropagation();
    });
    d.addCustomEventListener("A", [&](EventCustom*) { ++calls; });
    d.dispatchCustomEvent("A");
    EXPECT_EQ(calls, 1);
    // An empty callback gets the invalid id back, so a caller can tell that nothing was
    // registered.
    EXPECT_EQ(d.addCustomEventListener("A", nullptr), engine::INVALID_LISTENER);
    d.dispatchEvent(nullptr);  // ignored
}

}  // namespace
