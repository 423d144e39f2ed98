// PlaceholderScreen: background, title, note, back button and back key.
#include "gui/common/PlaceholderScreen.h"

#include "core/Config.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/ImageView.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "gui/common/BackKey.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace gui {

namespace {
constexpr const char* kBackground = "BG-gradient.jpg";
constexpr const char* kBackButton = "btnBack.png";
// Loose pictures are drawn at two pixels per design unit.
constexpr float kLooseScale = 0.5f;
const engine::Color4B kTitleInk{83, 73, 51, 255};
const engine::Color4B kNoteInk{120, 110, 92, 255};
}  // namespace

std::unique_ptr<engine::Scene> PlaceholderScreen::createScene(std::string name, std::string title,
                                                              SceneFactory back,
                                                              std::function<void()> onEnter) {
    auto scene = engine::Scene::create();
    scene->addChild(create(std::move(name), std::move(title), std::move(back), std::move(onEnter)));
    return scene;
}

std::unique_ptr<PlaceholderScreen> PlaceholderScreen::create(std::string name, std::string title,
                                                             SceneFactory back,
                                                             std::function<void()> onEnter,
                                                             std::string note) {
    // The constructor only stores its arguments; build() adds the children afterwards, so a screen
    // constructed directly stays empty.
    auto screen = std::make_unique<PlaceholderScreen>(
        std::move(name), std::move(title), std::move(back), std::move(onEnter), std::move(note));
    screen->build();
    return screen;
}

PlaceholderScreen::PlaceholderScreen(std::string name, std::string title, SceneFactory back,
                                     std::function<void()> onEnter, std::string note)
    : m_title(std::move(title)),
      m_note(std::move(note)),
      m_back(std::move(back)),
      m_onEnter(std::move(onEnter)) {
    setName(name);
}

void PlaceholderScreen::build() {
    engine::Director* d = engine::Director::getInstance();
    // Without a director the layout falls back to 480 x 800, so the node can still be built.
    engine::Size size = d ? d->getVisibleSize() : engine::Size(480, 800);
    setContentSize(size);

    auto bg = engine::Sprite::create(kBackground);
    const engine::Size picture = bg->getContentSize();
    // A picture without a size would make the divisions below divide by zero; it then keeps its
    // own scale.
    if (picture.width > 0 && picture.height > 0) {
        // Each axis is scaled on its own, so the picture fills the screen even if its proportions
        // change. On 480 x 800, a picture of 960 x 800 gets 0.5 across and 1 down.
        bg->setScale(size.width / picture.width, size.height / picture.height);
    }
    bg->setPosition(size.width / 2, size.height / 2);
    bg->setName("bkg");
    // The negative z-order keeps the background behind the title, note and button, which are added
    // without one.
    addChild(std::move(bg), -1);

    auto title =
        engine::Label::createWithTTF(m_title, core::Config::CHAPTER_SELECTION_FONT_FILE, 33);
    title->setTextColor(kTitleInk);
    title->setPosition(size.width / 2, size.height - 90);
    title->setName("lblTitle");
    addChild(std::move(title));

    // The text box is 60 units narrower than the screen, 420 at the fallback width of 480.
    auto note = engine::Label::createWithTTF(m_note, core::Config::CHAPTER_SELECTION_FONT_FILE, 20,
                                             engine::Size(size.width - 60, 0),
                                             engine::TextHAlignment::CENTER);
    note->setTextColor(kNoteInk);
    note->setPosition(size.width / 2, size.height / 2);
    note->setName("lblNote");
    addChild(std::move(note));

    auto back = engine::Button::create(kBackButton, {}, {}, engine::TextureResType::LOCAL);
    back->setName("btnBack");
    back->setScale(kLooseScale);
    back->setPressedActionEnabled(true);
    back->setZoomScale(-0.05f);
    back->setPosition(40, size.height - 40);
    back->setTouchEnabled(true);
    // The callback holds a bare `this`; the button is handed to this screen as its child, so it
    // belongs to the node the callback uses.
    back->addClickEventListener([this](engine::Node*) {
        SoundUtils::getInstance()->playEfxBtnTouched();
        goBack();
    });
    addChild(std::move(back));
}

void PlaceholderScreen::onEnter() {
    engine::Node::onEnter();
    // Runs on every entry, not just the first, and before the back key is hooked up.
    if (m_onEnter) {
        m_onEnter();
    }
    // Adds a listener only while none is held, so one press of the back key does not call goBack()
    // twice.
    if (!m_keys) {
        m_keys = gui::addBackKeyListener(*this, [this] { goBack(); });
    }
}

void PlaceholderScreen::onExit() {
    // Undoes the registration made in onEnter(), whose callback also points at this screen.
    gui::removeBackKeyListener(m_keys);
    engine::Node::onExit();
}

// The back button and the back key both end here. With an empty m_back the screen stays where it
// is and m_leaving remains false.
void PlaceholderScreen::goBack() {
    // A second press while the slide runs would queue a second scene.
    if (m_leaving || !m_back) {
        return;
    }
    // Set before the factory runs, so a call arriving while the next scene is being made is turned
    // away too. Nothing here clears it again: one screen object leaves once.
    m_leaving = true;
    SudokuUtils::transitionFromLeft(m_back());
}

}  // namespace gui
