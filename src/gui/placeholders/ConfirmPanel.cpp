// ConfirmPanel: dimmer, panel, title, message and two buttons publishing their events.
#include "gui/placeholders/ConfirmPanel.h"

#include "core/Config.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/ImageView.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/base/EventDispatcher.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace {
// Builds a modal confirmation box and reports the choice as a named event. create constructs the
// node and then calls build, so a panel made through the constructor alone has no children. While
// the node is on stage a listener claims the touches meant for what lies beneath; onEnter
// registers it and onExit takes it away. A click plays the sound, runs the optional callback and
// then publishes the button's event. Nothing here removes the panel, so the listener for that
// event has to.
constexpr engine::Size kPanel{400, 260};
constexpr const char* kPanelPicture = "ui/panel.png";
constexpr const char* kPrimary = "ui/btnPrimary.png";
constexpr const char* kPrimaryDown = "ui/btnPrimary-down.png";
constexpr const char* kSecondary = "ui/btnSecondary.png";
constexpr const char* kSecondaryDown = "ui/btnSecondary-down.png";
const engine::Color4B kInk{63, 58, 50, 255};
// Loose pictures are drawn at two pixels per design unit; the buttons are shown a little
// smaller than their 200 × 60 so that two fit side by side in the panel.
constexpr float kButtonScale = 0.42f;
}  // namespace

std::unique_ptr<ConfirmPanel> ConfirmPanel::create(Content content) {
    auto panel = std::make_unique<ConfirmPanel>(std::move(content));
    panel->build();
    return panel;
}

ConfirmPanel::ConfirmPanel(Content content) : m_content(std::move(content)) {
    setName("confirmPanel");
}

void ConfirmPanel::build() {
    engine::Director* d = engine::Director::getInstance();
    // Without a Director the panel still builds, laid out for a 480 by 800 screen.
    engine::Size size = d ? d->getVisibleSize() : engine::Size(480, 800);
    setContentSize(size);
    addChild(engine::LayerColor::create(engine::Color4B(20, 24, 30, 120), size.width, size.height),
             0, "dimmer");

    auto panel = engine::ImageView::create(kPanelPicture, engine::TextureResType::LOCAL);
    panel->setScale9Enabled(true);
    panel->setContentSize(kPanel);
    panel->setPosition(size.width / 2, size.height / 2);
    panel->setName("panel");
    // Ownership moves into the tree here, so box is only borrowed. Title, message and buttons
    // become its children and are placed relative to the panel, not the screen.
    engine::ImageView* box = addChild(std::move(panel), 1);

    auto title = engine::Label::createWithTTF(m_content.title,
                                              core::Config::CHAPTER_SELECTION_FONT_FILE, 26);
    title->setTextColor(kInk);
    title->setPosition(kPanel.width / 2, kPanel.height - 44);
    title->setName("lblTitle");
    box->addChild(std::move(title));

    // The wrap width is 400 - 48 = 352, which leaves 24 free on either side; the height of 0 sets
    // no limit, so a long message can take more lines.
    auto message = engine::Label::createWithTTF(
        m_content.message, core::Config::CHAPTER_SELECTION_FONT_FILE, 18,
        engine::Size(kPanel.width - 48, 0), engine::TextHAlignment::CENTER);
    message->setTextColor(kInk);
    message->setPosition(kPanel.width / 2, kPanel.height / 2 + 8);
    message->setName("lblMessage");
    box->addChild(std::move(message));

    // The lambda may capture box by reference because it is called only inside build. The click
    // listener outlives build, so it holds its own copies of event and before.
    auto makeButton = [&](const char* name, const char* up, const char* down,
                          const std::string& text, float x, const std::string& event,
                          engine::Color3B ink, std::function<void()> before) {
        auto b = engine::Button::create(up, down, {}, engine::TextureResType::LOCAL);
        b->setName(name);
        b->setTitleText(text);
        b->setTitleFontName(core::Config::CHAPTER_SELECTION_FONT_FILE);
        // The title shrinks with its button, so the size is divided by the scale first: 20 / 0.42
        // is about 47.6, which shows as 20 again.
        b->setTitleFontSize(20 / kButtonScale);
        b->setTitleColor(ink);
        b->setPressedActionEnabled(true);
        b->setZoomScale(-0.05f);
        b->setPosition(x, 56);
        b->setScale(kButtonScale);
        b->setTouchEnabled(true);
        b->addClickEventListener([this, event, before](engine::Node*) {
            SoundUtils::getInstance()->playEfxBtnTouched();
            if (before) {
                before();
            }
            publish(event);
        });
        box->addChild(std::move(b));
    };
    // The button centres fall at 400 * 0.25 = 100 and 400 * 0.75 = 300, mirrored about the panel's
    // middle.
    makeButton("btnCancel", kSecondary, kSecondaryDown, m_content.cancelText, kPanel.width * 0.25f,
               m_content.cancelEvent, engine::Color3B(63, 58, 50), nullptr);
    makeButton("btnOkay", kPrimary, kPrimaryDown, m_content.okText, kPanel.width * 0.75f,
               m_content.okEvent, engine::Color3B(255, 255, 255), m_content.onOk);
}

void ConfirmPanel::onEnter() {
    engine::Node::onEnter();
    engine::Director* d = engine::Director::getInstance();
    // A listener that is still held is kept, so entering twice does not register a second one.
    if (!d || m_swallow) {
        return;
    }
    // Drawn above the screen that opened it, so it hears touches first and keeps them.
    m_swallow = engine::EventListenerTouchOneByOne::create();
    m_swallow->setSwallowTouches(true);
    // Returning true claims the touch; together with the swallow flag this keeps it from listeners
    // further down.
    m_swallow->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(m_swallow, this);
}

void ConfirmPanel::onExit() {
    if (engine::Director* d = engine::Director::getInstance(); d && m_swallow) {
        d->getInputDispatcher()->removeEventListener(m_swallow.get());
    }
    // Dropping the pointer lets a later onEnter register again, since its guard skips the work
    // while one is held.
    m_swallow.reset();
    engine::Node::onExit();
}

void ConfirmPanel::publish(const std::string& event) {
    // An empty event name publishes nothing, so a button may work through its callback alone.
    if (engine::Director* d = engine::Director::getInstance(); d && !event.empty()) {
        d->getEventDispatcher()->dispatchCustomEvent(event);
    }
}

}  // namespace gui
