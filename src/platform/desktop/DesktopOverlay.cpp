// Toasts, clipboard and next-frame posting for the desktop host, over the engine.
#include "platform/desktop/DesktopOverlay.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <iostream>

#include "core/Config.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Widget.h"

namespace platform::desktop {

namespace {
constexpr int kToastZ = 100000;  // above every dialog
constexpr float kToastWidth = 400;
constexpr float kToastPadding = 14;
constexpr float kToastFontSize = 18;
constexpr float kToastMargin = 12;  // from the screen's edges
constexpr float kControlGap = 6;    // kept clear around a control
constexpr float kPlacementStep = 4;
// A touch widget covering this share of the screen or more is a backdrop (a dimmer that
// catches stray taps, a whole-screen list), not a control to keep clear of.
constexpr float kBackdropShare = 0.5f;

// The box around a node's content in scene space.
engine::Rect sceneRect(const engine::Node& node) {
    return node.getNodeToWorldTransform().applyToRect({engine::Vec2::ZERO, node.getContentSize()});
}

float overlapArea(const engine::Rect& a, const engine::Rect& b) {
    float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > 0 && h > 0 ? w * h : 0;
}

void collectControls(const engine::Node& node, float screenArea, std::vector<engine::Rect>& out) {
    if (!node.isVisible()) {
        return;  // nothing under a hidden node can be touched
    }
    auto* widget = dynamic_cast<const engine::Widget*>(&node);
    if (widget && widget->isTouchEnabled() && widget->isEnabled()) {
        engine::Rect r = sceneRect(node);
        if (r.size.width > 0 && r.size.height > 0 &&
            r.size.width * r.size.height < kBackdropShare * screenArea) {
            out.push_back(r);
        }
    }
    for (const engine::Node* child : node.getChildren()) {
        collectControls(*child, screenArea, out);
    }
}

}  // namespace

float toastBottomFor(const engine::Scene& scene, engine::Size screen, engine::Size box) {
    std::vector<engine::Rect> controls;
    collectControls(scene, screen.width * screen.height, controls);
    const float left = (screen.width - box.width) / 2;
    const float top = screen.height - kToastMargin - box.height;
    // The lowest place that covers no control; where every place covers one (a screen full
    // of buttons), the one covering least.
    float best = kToastMargin;
    float bestOverlap = -1;
    for (float y = kToastMargin; y <= std::max(top, kToastMargin); y += kPlacementStep) {
        engine::Rect area(left - kControlGap, y - kControlGap, box.width + 2 * kControlGap,
                          box.height + 2 * kControlGap);
        float overlap = 0;
        for (const engine::Rect& c : controls) {
            overlap += overlapArea(area, c);
        }
        if (bestOverlap < 0 || overlap < bestOverlap) {
            best = y;
            bestOverlap = overlap;
        }
        if (overlap == 0) {
            break;
        }
    }
    return best;
}

engine::Node* showToast(engine::Director& director, const std::string& text) {
    engine::Scene* scene = director.getContentScene();
    if (!scene) {
        return nullptr;
    }
    scene->removeChildByName(TOAST_NODE_NAME);
    engine::Size design = director.getWinSize();

    auto label = engine::Label::createWithTTF(text, core::Config::FONT_FILE, kToastFontSize,
                                              engine::Size(kToastWidth - 2 * kToastPadding, 0),
                                              engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
    label->setTextColor(engine::Color4B::WHITE);
    engine::Size textSize = label->getContentSizeNow();
    float height = textSize.height + 2 * kToastPadding;

    auto box = engine::LayerColor::create(engine::Color4B(30, 30, 30, 220), kToastWidth, height);
    box->setName(TOAST_NODE_NAME);
    // Away from every control, so it hides no button while it shows (it takes no touches
    // either: a colour layer has no listener, so taps reach what lies under it).
    box->setPosition((design.width - kToastWidth) / 2,
                     toastBottomFor(*scene, design, engine::Size(kToastWidth, height)));
    label->setPosition(kToastWidth / 2, height / 2);
    label->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    box->addChild(std::move(label));
    box->setCascadeOpacityEnabled(true);

    engine::Node* node = scene->addChild(std::move(box), kToastZ);
    node->runAction(engine::Sequence::create(engine::DelayTime::create(TOAST_SHOW_SECONDS),
                                             engine::FadeOut::create(TOAST_FADE_SECONDS),
                                             engine::RemoveSelf::create()));
    return node;
}

void postToNextFrame(engine::Director& director, std::function<void()> task) {
    static std::atomic<unsigned long long> next{0};
    std::string key = "desktopHostPost" + std::to_string(next++);
    // Interval 0, no repeat: one call at the next frame, bound to no node.
    director.getScheduler()->schedule([task = std::move(task)](float) { task(); }, nullptr, 0, 0, 0,
                                      key);
    director.requestRedraw();
}

bool setClipboardText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        std::cerr << "desktop host: clipboard unavailable: " << SDL_GetError() << "\n";
        return false;
    }
    return true;
}

}  // namespace platform::desktop
