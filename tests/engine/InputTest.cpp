// Touch and key routing: what is drawn on top hears first, swallowing, hidden and removed
// nodes, buttons (ended inside, cancelled outside, disabled), list views taking a drag over.
#include <gtest/gtest.h>

#include <functional>

#include "EngineTestSupport.h"
#include "engine/Button.h"
#include "engine/DrawNode.h"
#include "engine/InputDispatcher.h"
#include "engine/ListView.h"
#include "engine/base/EventDispatcher.h"

using namespace engine;

namespace {

// Sends touches, keys and mouse events into a headless director and checks which listeners react,
// and in what order. The helpers put listening nodes and buttons into one scene, and their
// callbacks append short strings to a shared log, so most tests are a sequence of input calls
// followed by a comparison of the whole log. An exact match also proves that nobody else heard the
// event. Tests with several stages clear the log between them, because entries otherwise pile up.
class InputTest : public enginetest::HeadlessTest {
  protected:
    // The base fixture has to run first, since it creates the director that showEmpty uses.
    void SetUp() override {
        HeadlessTest::SetUp();
        scene_ = showEmpty();
    }
    // A 100 x 100 node at `pos` whose listener logs its name and claims when asked to.
    Node* listening(Node* parent, const std::string& name, Vec2 pos, bool claim, bool swallow,
                    int z = 0) {
        auto n = Node::create();
        n->setContentSize({100, 100});
        n->setPosition(pos);
        // The parent takes ownership here, so the node is reached through the returned raw pointer
        // from now on.
        Node* raw = parent->addChild(std::move(n), z, name);
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The returned value decides whether this listener owns the touch: after false it gets no
        // ended call, whatever its swallow setting.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log_.push_back(name + ":began");
            return claim;
        };
        l->onTouchEnded = [this, name](Touch*, Event*) { log_.push_back(name + ":ended"); };
        director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(l, raw);
        // Overwritten by each call, so it refers to the listener made last; a test relying on it
        // must mind the order of its calls.
        lastListener_ = l;
        return raw;
    }
    // Press and release share finger 0 and one point, with no frame advanced in between.
    void tap(Vec2 p) {
        director_->handleTouchBegan(0, p);
        director_->handleTouchEnded(0, p);
    }
    Button* button(Node* parent, const std::string& name, Vec2 pos) {
        auto b = Button::create();
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({80, 40});
        b->setPosition(pos);
        b->addTouchEventListener([this, name](Node*, Widget::TouchEventType t) {
            // Indexed by the enum's numeric value, so the strings must stay in the order of
            // TouchEventType, and a new value there needs an entry here.
            static const char* kinds[] = {"began", "moved", "ended", "canceled"};
            log_.push_back(name + ":" + kinds[static_cast<int>(t)]);
        });
        // Logged apart from the touch events, so tests can tell a release from a click: a good
        // press gives began, ended, click.
        b->addClickEventListener([this, name](Node*) { log_.push_back(name + ":click"); });
        return parent->addChild(std::move(b), 0, name);
    }

    // Borrowed: the director owns the scene, so this pointer is good only while that scene is
    // kept.
    Scene* scene_ = nullptr;
    std::vector<std::string> log_;
    std::shared_ptr<EventListenerTouchOneByOne> lastListener_;
};

using Log = std::vector<std::string>;

TEST_F(InputTest, TheTopmostListenerHearsFirstAndSwallowingStopsTheRest) {
    listening(scene_, "scene", {0, 0}, true, true, -10);
    listening(scene_, "low", {0, 0}, true, false, 0);
    listening(scene_, "high", {0, 0}, true, true, 1);
    tap({50, 50});
    EXPECT_EQ(log_, (Log{"high:began", "high:ended"}));

    log_.clear();
    // At -20 it lies even below "scene" at -10, whose swallowing listener ends the routing before
    // "high" is reached.
    scene_->getChildByName("high")->setLocalZOrder(-20);  // now drawn first, heard last
    tap({50, 50});
    // low claims without swallowing, so the scene's listener still hears the touch.
    EXPECT_EQ(log_, (Log{"low:began", "scene:began", "low:ended", "scene:ended"}));
}

TEST_F(InputTest, FixedPrioritiesGoAroundTheSceneGraphAndLaterListenersOnANodeComeFirst) {
    auto fixed = [this](const std::string& name, int priority) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log_.push_back(name);
            return true;
        };
        director_->getInputDispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    // Registered in the opposite order to the expected one, so the result must come from the
    // priority: negative before the scene graph, positive after it.
    fixed("after", 1);
    fixed("before", -1);
    Node* n = listening(scene_, "first", {0, 0}, true, false);
    auto second = EventListenerTouchOneByOne::create();
    second->onTouchBegan = [this](Touch*, Event*) {
        log_.push_back("second");
        return true;
    };
    // Same node as "first", so drawing order cannot separate the two; the one added later hears
    // first.
    director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(second, n);
    director_->handleTouchBegan(0, {10, 10});
    EXPECT_EQ(log_, (Log{"before", "second", "first:began", "after"}));
    // Ends the touch begun above, so finger 0 is not left down.
    director_->handleTouchCancelled(0);
}

TEST_F(InputTest, ChildrenAreAboveTheirParentAndAListenerThatDeclinesPassesTheTouchOn) {
    Node* parent = listening(scene_, "parent", {0, 0}, true, true);
    // The child is set to swallow but does not claim. Swallowing takes effect only together with a
    // claim, so the parent still gets the touch, and the child hears no release.
    listening(parent, "child", {0, 0}, false, true);
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"child:began", "parent:began", "parent:ended"}));
}

TEST_F(InputTest, HiddenNodesAndHiddenAncestorsDoNotHear) {
    Node* parent = listening(scene_, "parent", {0, 0}, true, true);
    Node* child = listening(parent, "child", {0, 0}, true, true);
    child->setVisible(false);
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"parent:began", "parent:ended"}));
    log_.clear();
    // The child's own flag is on again, so the silence that follows can come only from its hidden
    // parent.
    child->setVisible(true);
    parent->setVisible(false);
    tap({10, 10});
    EXPECT_TRUE(log_.empty());
}

// The drawing order is ranked again only when the tree changed since the last event: each
// change below, made between two taps (or by the first tap's own handler), must bring the
// lower group on top for the second tap.
TEST_F(InputTest, TheOrderFollowsEveryTreeChangeBetweenTwoEvents) {
    struct Case {
        const char* what;
        // Receives both groups and the node inside the upper group that carries the listener, so a
        // case can alter either level of the tree.
        std::function<void(Node* low, Node* high, Node* highListener)> change;
    };
    const Case cases[] = {
        {"the upper group moved under", [](Node*, Node* high, Node*) { high->setLocalZOrder(-1); }},
        {"the lower group raised", [](Node* low, Node*, Node*) { low->setLocalZOrder(5); }},
        {"the upper group hidden", [](Node*, Node* high, Node*) { high->setVisible(false); }},
        {"the upper listener's node hidden (a leaf)",
         [](Node*, Node*, Node* listener) { listener->setVisible(false); }},
        {"the upper listener disabled",
         [this](Node*, Node*, Node*) { lastListener_->setEnabled(false); }},
        {"the upper listener's node removed",
         [](Node*, Node*, Node* listener) { listener->removeFromParent(); }},
        {"the lower group moved to the end (added again)",
         [](Node* low, Node*, Node*) {
             // The parent is looked up before detaching, while the node still has one. Adding it
             // again puts it last among siblings of equal z, hence on top.
             Node* parent = low->getParent();
             parent->addChild(parent->detachChild(low));
         }},
        {"a deeper node over the upper group's listener",
         [](Node*, Node* high, Node* listener) {
             // Drawn above the listener inside its group, but it does not listen: the
             // listener still hears first. Then the groups swap.
             high->addChild(Node::create(), 10);
             // Local order ranks siblings only, so -3 moves the listener within its own group and
             // cannot put it under "low". The -1 given to the whole group does that.
             listener->setLocalZOrder(-3);
             high->setLocalZOrder(-1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty scene, with the nodes of the previous case removed and
        // the log cleared.
        scene_->removeAllChildren();
        director_->drainReleased();
        log_.clear();
        Node* low = scene_->addChild(Node::create());
        Node* high = scene_->addChild(Node::create());  // on top: added later
        // "low" must be made before "high": the case that disables a listener uses lastListener_,
        // which has to be the upper one here.
        listening(low, "low", {0, 0}, true, true);
        Node* highListener = listening(high, "high", {0, 0}, true, true);
        tap({10, 10});
        // A further event with the tree unchanged, so the change below meets an order that has
        // already been used more than once. It adds nothing to the log.
        director_->handleMouseMove({20, 20});
        EXPECT_EQ(log_, (Log{"high:began", "high:ended"}));
        log_.clear();
        c.change(low, high, highListener);
        // Both listeners swallow, so this log also shows that "high" stayed silent, whether it was
        // moved below, hidden, disabled or removed.
        tap({10, 10});
        EXPECT_EQ(log_, (Log{"low:began", "low:ended"}));
    }
}

// The routing is kept between events while neither the listeners nor any listener's place
// changed; showing or hiding a bare leaf nobody listens on does not count as a change.
TEST_F(InputTest, KeptRoutingFollowsListenersAddedReenabledOrOnNodesShownBeforeTheyListened) {
    listening(scene_, "low", {0, 0}, true, true);
    auto late = Node::create();
    late->setContentSize({100, 100});
    // Hidden and without a listener during the first tap, so the routing worked out then has no
    // place for it although it lies above "low".
    late->setVisible(false);
    Node* lateNode = scene_->addChild(std::move(late), 5);
    Node* marker = scene_->addChild(Node::create(), 6);
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"low:began", "low:ended"}));

    // Shown while a bare leaf (no re-ranking for that), then given a listener.
    log_.clear();
    // Neither node listens yet, so these two changes alone need no new ranking. Adding the
    // listener afterwards must still find the node visible and at its place above "low".
    marker->setVisible(false);
    lateNode->setVisible(true);
    auto l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch*, Event*) {
        log_.push_back("late:began");
        return true;
    };
    director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(l, lateNode);
    tap({10, 10});
    // There is no ended entry because this listener sets no onTouchEnded; "low" is missing because
    // the touch was swallowed.
    EXPECT_EQ(log_, (Log{"late:began"}));

    // Disabled, then enabled again with nothing else changed.
    log_.clear();
    l->setEnabled(false);
    // This tap makes the routing settle without the listener, so enabling it again has to be
    // noticed by itself.
    tap({10, 10});
    l->setEnabled(true);
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"low:began", "low:ended", "late:began"}));

    // A leaf that listens, hidden: it no longer hears.
    log_.clear();
    lateNode->setVisible(false);
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"low:began", "low:ended"}));

    // Ready ahead (as the window's loop does before it sleeps): the same routing.
    log_.clear();
    lateNode->setVisible(true);
    // Called after the node is shown again, so the routing made ready here must already include
    // it.
    director_->prepareInput();
    tap({10, 10});
    EXPECT_EQ(log_, (Log{"late:began"}));
}

TEST_F(InputTest, AChangeMadeByATouchHandlerCountsForTheNextTouch) {
    listening(scene_, "low", {0, 0}, true, true, 0);
    Node* high = listening(scene_, "high", {0, 0}, true, true, 1);
    auto l = EventListenerTouchOneByOne::create();
    // The fixed priority of -1 makes this run before the scene graph listeners, and returning
    // false lets the touch go on to them.
    l->onTouchBegan = [this, high](Touch*, Event*) {
        log_.push_back("sink");
        high->setLocalZOrder(-1);  // from inside the routing of this touch
        return false;
    };
    director_->getInputDispatcher()->addEventListenerWithFixedPriority(l, -1);
    tap({10, 10});
    tap({10, 10});
    // The first touch still reaches "high", by the order in force when it began. The second
    // follows the new order, where "high" at -1 lies under "low" at 0.
    EXPECT_EQ(log_, (Log{"sink", "high:began", "high:ended", "sink", "low:began", "low:ended"}));
}

TEST_F(InputTest, ListenersGoWithTheirNodeEvenInTheMiddleOfATouch) {
    Node* n = listening(scene_, "n", {0, 0}, true, true);
    director_->handleTouchBegan(0, {10, 10});
    // Removed between press and release: the claimed touch must not call back into the removed
    // node.
    n->removeFromParent();
    director_->handleTouchEnded(0, {10, 10});
    EXPECT_EQ(log_, (Log{"n:began"}));
    // Read before any drainReleased call, so the listener has to leave the dispatcher as part of
    // the removal, not at a later cleanup.
    EXPECT_EQ(director_->getInputDispatcher()->size(), 0u);

    // Custom events bound to a node go with it too.
    Node* m = scene_->addChild(Node::create());
    int heard = 0;
    director_->getEventDispatcher()->addCustomEventListener(
        "EVENT_X", [&](EventCustom*) { ++heard; }, m);
    director_->getEventDispatcher()->dispatchCustomEvent("EVENT_X");
    m->removeFromParent();
    director_->drainReleased();
    director_->getEventDispatcher()->dispatchCustomEvent("EVENT_X");
    // The one count comes from the dispatch made while the node was in the scene; 2 would mean the
    // listener outlived it.
    EXPECT_EQ(heard, 1);
}

TEST_F(InputTest, AButtonClicksWhenReleasedInsideAndCancelsWhenReleasedOutside) {
    Button* b = button(scene_, "ok", {240, 400});
    b->setPressedActionEnabled(true);
    b->setZoomScale(-0.05f);
    director_->handleTouchBegan(0, {240, 400});
    EXPECT_TRUE(b->isHighlighted());
    // Released a little away from the press but still on the button, which is enough for a click.
    director_->handleTouchEnded(0, {250, 405});
    EXPECT_EQ(log_, (Log{"ok:began", "ok:ended", "ok:click"}));

    log_.clear();
    director_->handleTouchBegan(0, {240, 400});
    director_->handleTouchMoved(0, {400, 700});
    // Leaving the button drops the highlight at once, before the finger is lifted; the release
    // outside then reports canceled instead of ended, and no click.
    EXPECT_FALSE(b->isHighlighted());
    director_->handleTouchEnded(0, {400, 700});
    EXPECT_EQ(log_, (Log{"ok:began", "ok:moved", "ok:canceled"}));

    log_.clear();
    b->setEnabled(false);
    tap({240, 400});
    EXPECT_TRUE(log_.empty());
    // Enabled again before hiding, so the second silence is due to visibility alone.
    b->setEnabled(true);
    b->setVisible(false);
    tap({240, 400});
    EXPECT_TRUE(log_.empty());
}

TEST_F(InputTest, AClickHandlerMayRemoveItsOwnDialog) {
    Node* dialog = scene_->addChild(Node::create(), 10, "dialog");
    Button* close = button(dialog, "close", {240, 400});
    // The click arrives while the button is still handling its release, and the handler removes
    // the dialog that contains this very button. The rest of that handling must cope with a button
    // no longer in the scene.
    close->addClickEventListener([dialog](Node*) { dialog->removeFromParent(); });
    tap({240, 400});
    EXPECT_EQ(scene_->getChildByName("dialog"), nullptr);
}

TEST_F(InputTest, ATouchOnTheSwallowingSceneListenerBelowButtonsReachesOnlyTheButton) {
    // At z -1 and enlarged to 480 x 800 it lies behind the whole screen, so only the button's own
    // swallowing keeps the first tap from it. The tap at {20, 20} misses the button and falls
    // through.
    listening(scene_, "scene", {0, 0}, true, true, -1)->setContentSize({480, 800});
    button(scene_, "btn", {240, 400});
    tap({240, 400});
    EXPECT_EQ(log_, (Log{"btn:began", "btn:ended", "btn:click"}));
    log_.clear();
    tap({20, 20});
    EXPECT_EQ(log_, (Log{"scene:began", "scene:ended"}));
}

TEST_F(InputTest, DraggingAListTakesTheTouchOverFromItsItemAndScrolls) {
    auto list = ListView::create();
    list->setContentSize({200, 300});
    list->setPosition(100, 100);
    list->setItemsMargin(10);
    ListView* lv = scene_->addChild(std::move(list));
    for (int i = 0; i < 10; ++i) {
        auto item = Button::create();
        item->ignoreContentAdaptWithSize(false);
        item->setContentSize({200, 90});
        item->setName("item" + std::to_string(i));
        item->addClickEventListener(
            [this, i](Node*) { log_.push_back("click" + std::to_string(i)); });
        lv->pushBackCustomItem(std::move(item));
    }
    // Lets the list lay out its items before the scroll range is read: ten items of 90 and nine
    // gaps of 10 make 990, less the visible 300 leaves 690.
    director_->advance(0);
    EXPECT_FLOAT_EQ(lv->getMaxScroll(), 10 * 90 + 9 * 10 - 300);

    // A plain tap on the first item clicks it.
    tap({200, 350});
    EXPECT_EQ(log_, (Log{"click0"}));

    // A drag upward scrolls instead and the item under the finger does not click.
    log_.clear();
    director_->handleTouchBegan(0, {200, 350});
    // Ten steps of 10 px, the last ones past the list's top edge at 400. The list keeps following
    // the finger out there, which gives the full offset of 100.
    for (int y = 360; y <= 450; y += 10) {
        director_->handleTouchMoved(0, {200, static_cast<float>(y)});
    }
    director_->handleTouchEnded(0, {200, 450});
    EXPECT_TRUE(log_.empty());
    EXPECT_NEAR(lv->getScrollOffset(), 100, 1);

    // Items scrolled out of the view are clipped away and cannot be touched there.
    lv->jumpToItem(5);
    EXPECT_NEAR(lv->getScrollOffset(), 500, 1);
    Node* item0 = lv->getItem(0);
    // The middle of a 200 x 90 item. It was at y 355 before scrolling and is near 855 now, so item
    // 5 fills the place where item 0 was tapped earlier.
    Vec2 c0 = item0->convertToWorldSpace({100, 45});
    EXPECT_GT(c0.y, 400);  // above the list's top edge
    log_.clear();
    tap({200, 350});
    EXPECT_EQ(log_, (Log{"click5"}));
}

TEST_F(InputTest, TheBackKeyReachesKeyboardListenersOnRelease) {
    int released = 0;
    auto l = EventListenerKeyboard::create();
    // Other keys add nothing, so the count stands for releases of this one key.
    l->onKeyReleased = [&](KeyCode k, Event*) { released += k == KeyCode::KEY_BACK ? 1 : 0; };
    director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(l, scene_);
    director_->handleKey(KeyCode::KEY_BACK, true);
    EXPECT_EQ(released, 0);
    director_->handleKey(KeyCode::KEY_BACK, false);
    EXPECT_EQ(released, 1);
}

TEST_F(InputTest, KeysCarryTheirModifiersAndKeyNamesParseAsTheKeyboardSendsThem) {
    struct Case {
        const char* name;
        KeyCode key;
        unsigned mods;
    };
    const Case cases[] = {
        {"5", KeyCode::KEY_5, KEY_MOD_NONE},
        {"Escape", KeyCode::KEY_BACK, KEY_MOD_NONE},
        {"ctrl+z", KeyCode::KEY_Z, KEY_MOD_CTRL},
        {"shift+ctrl+Z", KeyCode::KEY_Z, KEY_MOD_CTRL | KEY_MOD_SHIFT},
        {"alt+enter", KeyCode::KEY_ENTER, KEY_MOD_ALT},
        {"backspace", KeyCode::KEY_BACKSPACE, KEY_MOD_NONE},
    };
    std::vector<std::pair<KeyCode, unsigned>> heard;
    auto l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event* e) { heard.emplace_back(k, e->getModifiers()); };
    director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(l, scene_);
    for (const Case& c : cases) {
        std::optional<KeyStroke> k = parseKeyName(c.name);
        // Stops the test here on a name that does not parse, because the result is dereferenced
        // just below.
        ASSERT_TRUE(k) << c.name;
        director_->handleKey(k->key, true, k->modifiers);
        ASSERT_FALSE(heard.empty());
        // The list is never cleared, but neighbouring cases differ in key or modifiers, so an
        // entry left from the case before could not pass for this one.
        EXPECT_EQ(heard.back(), std::make_pair(c.key, c.mods)) << c.name;
    }
    // In turn: nothing at all, a modifier without a key, a letter with no key of its own here, two
    // digits, and a modifier where the key should be.
    for (const char* bad : {"", "ctrl+", "q", "10", "ctrl+ctrl"}) {
        EXPECT_FALSE(parseKeyName(bad)) << bad;
    }
    EXPECT_EQ(keyDigit(KeyCode::KEY_9), 9);
    // A key that is not a digit answers -1, which cannot be confused with the digit 0.
    EXPECT_EQ(keyDigit(KeyCode::KEY_H), -1);
}

TEST_F(InputTest, TheWheelScrollsTheListUnderThePointerOnly) {
    auto list = ListView::create();
    list->setContentSize({200, 200});
    list->setPosition({0, 0});
    ListView* raw = scene_->addChild(std::move(list), 0, "list");
    for (int i = 0; i < 10; ++i) {
        auto item = Widget::create();
        item->setContentSize({200, 80});
        raw->pushBackCustomItem(std::move(item));
    }
    director_->advance(0);
    // The list is 200 wide, so x = 300 is beside it although the height matches.
    director_->handleMouseScroll({300, 100}, -1);
    EXPECT_EQ(raw->getScrollOffset(), 0) << "outside the list";
    EXPECT_TRUE(director_->handleMouseScroll({100, 100}, -1));
    EXPECT_GT(raw->getScrollOffset(), 0) << "towards the player: further down the list";
    // Far more than was scrolled down, so the offset must be held at exactly 0; the opposite turn
    // below is held at the maximum in the same way.
    director_->handleMouseScroll({100, 100}, 100);
    EXPECT_EQ(raw->getScrollOffset(), 0) << "no further than the top";
    director_->handleMouseScroll({100, 100}, -100);
    EXPECT_EQ(raw->getScrollOffset(), raw->getMaxScroll());
}

TEST_F(InputTest, AKeyPressesAButtonOnlyWhenNothingIsDrawnOverIt) {
    Button* under = button(scene_, "under", {200, 200});
    EXPECT_TRUE(director_->pressNode(*under));
    EXPECT_EQ(log_, (Log{"under:began", "under:ended", "under:click"}));
    log_.clear();
    // A dialog's button over it takes the press, and must not act on it.
    button(scene_, "over", {200, 200});
    EXPECT_FALSE(director_->pressNode(*under));
    // The button on top does receive the press, but it is ended as canceled, so no click follows
    // there either.
    EXPECT_EQ(log_, (Log{"over:began", "over:canceled"}));
    log_.clear();
    under->setVisible(false);
    // "over" is still visible at this spot, yet the log stays empty: for a hidden target no press
    // is sent at all.
    EXPECT_FALSE(director_->pressNode(*under));
    EXPECT_TRUE(log_.empty());
}

TEST_F(InputTest, RightClicksAndPointerMovesReachMouseListenersTopFirst) {
    Log heard;
    for (const char* name : {"below", "above"}) {
        auto l = EventListenerMouse::create();
        l->onSecondaryClick = [&heard, name](Vec2, Event* e) {
            heard.push_back(std::string(name) + ":right");
            // Stops only the secondary click, so "below" misses that one; the move handler lets
            // its event go on and both hear it.
            e->stopPropagation();
        };
        l->onMove = [&heard, name](Vec2, Event*) { heard.push_back(std::string(name) + ":move"); };
        // No size is given, and the listeners still hear events at {10, 10}: here the drawing
        // order counts, not the node's area.
        Node* n = scene_->addChild(Node::create(), 0, name);
        director_->getInputDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    }
    EXPECT_TRUE(director_->handleSecondaryClick({10, 10}));
    EXPECT_TRUE(director_->handleMouseMove({10, 10}));
    EXPECT_EQ(heard, (Log{"above:right", "above:move", "below:move"}));
}

}  // namespace
