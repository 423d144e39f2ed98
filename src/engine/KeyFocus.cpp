// Focus candidates are found afresh at every key, so no screen has to register anything.
#include "engine/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace engine {

namespace {

// Half the content size is a point in the node's own coordinates: a 100 by 40 button gives (50,
// 20) before conversion to world space.
Vec2 centreOf(const Node& n) {
    const Size& s = n.getContentSize();
    return n.convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

// A hidden node ends the descent for its whole subtree, but the children of a disabled button are
// still searched.
void collectButtons(Node& n, std::vector<Widget*>& out) {
    for (Node* c : n.getChildren()) {
        if (!c->isVisible()) {
            continue;
        }
        if (auto* b = dynamic_cast<Button*>(c); b && b->isEnabled() && b->isTouchEnabled()) {
            out.push_back(b);
        }
        collectButtons(*c, out);
    }
}

// Reading order: rows from the top (within 10 units counts as one row), then left to right.
bool readsBefore(const Widget* a, const Widget* b) {
    Vec2 pa = centreOf(*a);
    Vec2 pb = centreOf(*b);
    if (std::fabs(pa.y - pb.y) > 10) {
        return pa.y > pb.y;
    }
    return pa.x < pb.x;
}

}  // namespace

std::vector<Widget*> KeyFocus::candidates() const {
    std::vector<Widget*> out;
    Scene* scene = director_.getRunningScene();
    if (!scene || director_.isTransitionRunning()) {
        return out;
    }
    // Centres are measured below, so pending layouts must be settled first.
    director_.flushLayouts();
    std::vector<Widget*> all;
    collectButtons(*scene, all);
    InputDispatcher* input = director_.getInputDispatcher();
    for (Widget* w : all) {
        // For a button covered at its centre, topClaimerAt() answers with another node or null,
        // and the button is left out.
        if (w->isRunning() && input->topClaimerAt(scene, centreOf(*w)) == w) {
            out.push_back(w);
        }
    }
    std::stable_sort(out.begin(), out.end(), readsBefore);
    return out;
}

// The cast holds because focus() is the only writer of focus_ and takes a Widget. A focus that
// fails these tests is withheld from callers but kept, so it shows again if the button becomes
// usable.
Widget* KeyFocus::focused() const {
    auto* w = static_cast<Widget*>(focus_.get());
    if (!w || !w->isRunning() || !w->isVisibleInTree() || !w->isEnabled()) {
        return nullptr;
    }
    return w;
}

void KeyFocus::focus(Widget* w, bool byPointer) {
    // The pointer can report the same button again and again, so a redraw is asked for only when
    // the button or the source changes; the ring is drawn differently for each source.
    if (w != focus_.get() || byPointer != byPointer_) {
        focus_ = NodeHandle(w);
        byPointer_ = byPointer;
        director_.requestRedraw();
    }
}

bool KeyFocus::onKey(KeyCode key, unsigned modifiers) {
    if (modifiers & (KEY_MOD_CTRL | KEY_MOD_ALT)) {
        return false;
    }
    // Tab and Enter leave dir alone and return before it is read. Up is +y.
    Vec2 dir;
    switch (key) {
        case KeyCode::KEY_LEFT_ARROW:
            dir = {-1, 0};
            break;
        case KeyCode::KEY_RIGHT_ARROW:
            dir = {1, 0};
            break;
        case KeyCode::KEY_UP_ARROW:
            dir = {0, 1};
            break;
        case KeyCode::KEY_DOWN_ARROW:
            dir = {0, -1};
            break;
        case KeyCode::KEY_TAB:
        case KeyCode::KEY_ENTER:
            break;
        default:
            return false;
    }
    std::vector<Widget*> all = candidates();
    if (all.empty()) {
        return false;
    }
    Widget* current = focused();
    if (current && std::find(all.begin(), all.end(), current) == all.end()) {
        current = nullptr;  // covered by a dialog since, or gone
    }
    if (key == KeyCode::KEY_ENTER) {
        Widget* target = current;
        if (!target) {
            auto def = std::find_if(all.begin(), all.end(),
                                    [](Widget* w) { return w->isDefaultAction(); });
            target = def != all.end() ? *def : nullptr;
        }
        if (!target) {
            focus(all.front(), false);  // nothing to press yet: show where Enter would act
            return true;
        }
        // Pressing may destroy the button, for instance by changing the screen, so the handle is
        // asked whether it still exists before it is focused.
        NodeHandle keep(target);
        director_.pressNode(*target);
        if (keep) {
            focus(static_cast<Widget*>(keep.get()), false);
        }
        return true;
    }
    if (key == KeyCode::KEY_TAB) {
        bool back = (modifiers & KEY_MOD_SHIFT) != 0;
        auto at = current ? std::find(all.begin(), all.end(), current) : all.end();
        std::size_t n = all.size();
        // Wraps both ways. With 5 buttons, Tab from index 4 gives (4 + 1) % 5 = 0 and Shift+Tab
        // from 0 gives (0 + 4) % 5 = 4; adding n - 1 avoids going below zero in an unsigned type.
        std::size_t i = at == all.end()
                            ? (back ? n - 1 : 0)
                            : (static_cast<std::size_t>(at - all.begin()) + (back ? n - 1 : 1)) % n;
        focus(all[i], false);
        return true;
    }
    if (!current) {
        // With nothing focused, right and down start at the first button in the list, left and up
        // at the last.
        bool forward = dir.x > 0 || dir.y < 0;
        focus(forward ? all.front() : all.back(), false);
        return true;
    }
    // The nearest button that way, preferring those in line with the focused one.
    Vec2 from = centreOf(*current);
    Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (Widget* w : all) {
        Vec2 v = centreOf(*w) - from;
        float along = v.x * dir.x + v.y * dir.y;
        // Buttons behind, or no more than 1 unit ahead, do not count as lying that way.
        if (w == current || along <= 1) {
            continue;
        }
        // Sideways distance counts double. Going right, a button at offset (100, 0) scores 100 and
        // one at (40, 50) scores 40 + 2 * 50 = 140, so the farther but aligned one wins.
        float across = std::fabs(v.x * dir.y - v.y * dir.x);
        float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    if (best) {
        focus(best, false);
    }
    // The key counts as used even when nothing lies that way; the focus then stays put.
    return true;
}

bool KeyFocus::onPointer(Vec2 at) {
    Scene* scene = director_.getRunningScene();
    if (!scene || director_.isTransitionRunning()) {
        return false;
    }
    auto* b = dynamic_cast<Button*>(director_.getInputDispatcher()->topClaimerAt(scene, at));
    bool over = b && b->isEnabled();
    if (over) {
        focus(b, true);
    } else if (byPointer_) {
        focus(nullptr, false);  // the pointer left: a focus the keys gave stays
    }
    return over;
}

void KeyFocus::draw(Renderer& renderer) const {
    Widget* w = focused();
    if (!w) {
        return;
    }
    // The button's rectangle on screen, a little outside it.
    const Rect box = w->getNodeToWorldTransform().applyToRect({Vec2::ZERO, w->getContentSize()});
    float x0 = box.getMinX(), x1 = box.getMaxX(), y0 = box.getMinY(), y1 = box.getMaxY();
    const float pad = 2;
    const float t = byPointer_ ? 2.0f : 3.0f;
    x0 -= pad;
    y0 -= pad;
    x1 += pad;
    y1 += pad;
    // Keys: the game's warm yellow; the pointer: a quieter white.
    Color4B c = byPointer_ ? Color4B{255, 255, 255, 150} : Color4B{255, 196, 40, 235};
    auto bar = [&](float ax, float ay, float bx, float by) {
        const Vec2 q[4] = {{ax, ay}, {bx, ay}, {bx, by}, {ax, by}};
        renderer.drawSolidQuad(q, c);
    };
    bar(x0, y0, x1, y0 + t);          // bottom
    bar(x0, y1 - t, x1, y1);          // top
    // The side bars stop where the bottom and top bars begin, so the translucent corners are not
    // painted twice.
    bar(x0, y0 + t, x0 + t, y1 - t);  // left
    bar(x1 - t, y0 + t, x1, y1 - t);  // right
}

}  // namespace engine
