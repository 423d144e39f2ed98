// Toasts, clipboard and next-frame posting for the desktop host, over the engine.
#include "platform/desktop/DesktopOverlay.h"

#include <SDL.h>

#include <atomic>
#include <iostream>

#include "core/Config.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace platform::desktop {

namespace {
constexpr int kToastZ = 100000;  // above every dialog
constexpr float kToastWidth = 400;
constexpr float kToastPadding = 14;
constexpr float kToastFontSize = 18;
constexpr float kToastBottom = 110;
}  // namespace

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
    box->setPosition((design.width - kToastWidth) / 2, kToastBottom);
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
