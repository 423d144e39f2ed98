// QuitGameDialog: the code-built quit dialog, its host calls and its star animation.
#include "gui/dialogs/QuitGameDialog.h"

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ImageView.h"
#include "gui/LocGUIID.h"
#include "modules/UiUtil.h"
#include "platform/bridge/HostBridge.h"
#include "platform/sound/SoundUtils.h"
#include "views/CommonLayout.h"

namespace gui {

namespace {
// Shows the quit question over a panel of extra buttons and keeps a row of stars pulsing. The
// first onEnter builds the node tree through createUi; each onEnter restarts the star animation,
// which then keeps itself going by having animateStar schedule the next star. Yes and No share
// answer(), which publishes one event for the dialog's lifetime, while the other buttons call the
// host and leave the dialog open. Nodes are owned by their parents, so m_stars holds plain
// pointers into the tree.
constexpr const char* kFont = core::Config::CHAPTER_SELECTION_FONT_FILE;
constexpr engine::Color3B kBackground{63, 119, 147};
constexpr engine::Color4B kTitleColor{63, 119, 147, 255};
constexpr float kTitleSize = 28;
constexpr float kButtonTitleSize = 20;
constexpr float kCaptionSize = 18;
constexpr float kSmallTitleSize = 16;
// Captions of the small buttons sit right of the button's icon.
constexpr float kIconRoom = 18;
// The panel picture is drawn as a nine-slice, so it fits the margins on any screen shape.
constexpr float kPanelInset = 48;
}  // namespace

// The dialog is itself a scene, so no wrapper scene is needed around it.
std::unique_ptr<QuitGameDialog> QuitGameDialog::createScene() {
    return create();
}

std::unique_ptr<QuitGameDialog> QuitGameDialog::create() {
    auto dialog = std::make_unique<QuitGameDialog>();
    dialog->setName("QuitGameDialog");
    return dialog;
}

void QuitGameDialog::onEnter() {
    engine::Scene::onEnter();
    // Analytics gets the director's event dispatcher when there is a director, and is set up
    // without one otherwise.
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    // The tree and the touch barrier are made once; a second entry reuses them, which also keeps
    // the pointers in m_stars valid.
    if (!m_built) {
        m_built = true;
        createUi();
        dialogs::swallowTouches(this);
    }
    // Ends any pulse left from an earlier entry, so that two chains never advance m_starIndex
    // together. The stars keep the scale they had: one stopped at 0.95 counts as not grown and
    // grows to 1.1 on its next turn.
    for (engine::Node* star : m_stars) {
        star->stopAllActions();
    }
    m_starIndex = 0;
    animateStar(STAR_DELAY);
}

void QuitGameDialog::createUi() {
    using modules::UiUtil;
    using Type = engine::Layout::Type;
    engine::Director* d = engine::Director::getInstance();
    // With no director the dialog is still measured, against a 480 by 800 screen.
    const engine::Size visible = d ? d->getVisibleSize() : engine::Size(480, 800);
    setContentSize(visible);

    CommonLayout* root = UiUtil::addCommonLayout(this, visible, Type::VERTICAL);
    root->setName(ROOT_NODE);
    root->setBgColor(kBackground);

    auto panelView = engine::ImageView::create("bkgQuitGame.png", engine::TextureResType::LOCAL);
    engine::ImageView* panel = root->addChild(std::move(panelView));
    panel->setName(PANEL_NODE);
    // The margins are shares of the screen: 480 by 800 gives 20.4 at each side and 32 above and
    // below, so the panel is 439.2 by 736.
    const float left = 0.0425f * visible.width;
    const float top = 0.04f * visible.height;
    panel->setScale9Enabled(true);
    panel->setCapInsets({kPanelInset, kPanelInset, kPanelInset, kPanelInset});
    // Turned off so that the panel takes the size set next rather than the size of its picture.
    panel->ignoreContentAdaptWithSize(false);
    panel->setContentSize({visible.width - 2 * left, visible.height - 2 * top});
    panel->setLayoutMargin({left, top, 0, 0});
    // Read after the panel has its size, because the parts below are shares of it.
    const engine::Size inner = panel->getContentSize();

    CommonLayout* content = UiUtil::addCommonLayout(panel, inner, Type::VERTICAL);
    content->setName("contentLayout");

    // Top: the question and the two answers.
    CommonLayout* topPart =
        UiUtil::addCommonLayout(content, {inner.width, 0.16f * inner.height}, Type::VERTICAL);
    topPart->setName("topLayout");
    engine::Label* title =
        UiUtil::addText(topPart, dialogs::localized(LocGUIID::LBL_QUIT_GAME_TITLE, TITLE_TEXT),
                        {0, 0}, kTitleSize, kFont, kTitleColor, engine::TextHAlignment::CENTER);
    title->setName("lblQuitGameTitle");
    CommonLayout* answers = UiUtil::addCommonLayout(
        topPart, {inner.width, 0.5f * topPart->getContentSize().height}, Type::HORIZONTAL);
    answers->setName("answerRow");
    // Makes a button that calls a member of this dialog and gives it a node name. The picture-only
    // buttons pass an empty text. It captures by reference, which is fine as it is used only
    // within createUi.
    auto button = [&](engine::Node* parent, const char* picture,
                      void (QuitGameDialog::*handler)(engine::Node*), const std::string& text,
                      const char* name) {
        auto* b = UiUtil::addButton<QuitGameDialog>(parent, picture, "", this, handler, {0, 0},
                                                    text, kButtonTitleSize, kFont,
                                                    engine::Color3B::WHITE, modules::TEXTURE_FILE);
        b->setName(name);
        dialogs::useDesignSize(b);
        return b;
    };
    button(answers, "btnYes.png", &QuitGameDialog::CBBtnYes,
           dialogs::localized(LocGUIID::LBL_YES, "Yes"), "btnYes");
    // Enter answers No: quitting takes a deliberate choice; Escape answers No too.
    button(answers, "btnNo.png", &QuitGameDialog::CBBtnNo,
           dialogs::localized(LocGUIID::LBL_NO, "No"), "btnNo")
        ->setDefaultAction(true);
    // Called once both buttons are in the row; the other rows and parts are likewise arranged
    // after their last child is added.
    answers->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    topPart->justifyChildren(CommonLayout::JUSTIFY_BETWEEN, CommonLayout::ALIGN_CENTER);

    // Lower part: rating with its stars, the sibling game, share / like and feedback.
    CommonLayout* lowerPart =
        UiUtil::addCommonLayout(content, {inner.width, 0.79f * inner.height}, Type::VERTICAL);
    lowerPart->setName("lowerLayout");
    // Each card and button says what it does: a caption above the two cards, a title on
    // the small buttons (beside their icon).
    auto caption = [&](engine::Node* card, const char* key, const char* english, const char* name) {
        // The caption is a child of its card, centred 14 above the top edge: on a card of 200 by
        // 60 it sits at {100, 74}.
        const engine::Size s = card->getContentSize();
        engine::Label* l =
            UiUtil::addText(card, dialogs::localized(key, english), {s.width / 2, s.height + 14},
                            kCaptionSize, kFont, kTitleColor, engine::TextHAlignment::CENTER);
        l->setName(name);
    };
    auto titled = [&](engine::Button* b, const char* key, const char* english) {
        b->setTitleText(dialogs::localized(key, english));
        b->setTitleFontSize(kSmallTitleSize);
        // The shift is relative to where the title stands, so it is applied once per button, after
        // the text and size are set.
        if (engine::Label* t = b->getTitleRenderer()) {
            t->setPosition(t->getPosition() + engine::Vec2(kIconRoom, 0));
        }
    };
    auto* rating =
        button(lowerPart, "btnRating.png", &QuitGameDialog::CBBtnRating, "", "btnRating");
    caption(rating, LocGUIID::MAIN_MENU_RATE_US, "Rate us", "lblRatingCaption");
    // The row is as large as the rating card and is its child, so the stars spread across the
    // card.
    CommonLayout* starRow =
        UiUtil::addCommonLayout(rating, rating->getContentSize(), Type::HORIZONTAL);
    starRow->setName("starRow");
    m_stars.clear();
    // Left to right in the order they pulse; the names count from 1, the indexes in m_stars from
    // 0.
    for (int i = 0; i < m_starCount; ++i) {
        engine::ImageView* star =
            UiUtil::addImageView(starRow, "sprStarQuitGame.png", {0, 0}, modules::TEXTURE_FILE);
        star->setName("sprStar" + std::to_string(i + 1));
        dialogs::useDesignSize(star);
        m_stars.push_back(star);
    }
    starRow->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    auto* more =
        button(lowerPart, "btnBrindle.png", &QuitGameDialog::CBBtnBrindle, "", "btnBrindle");
    caption(more, LocGUIID::LBL_MORE_GAMES, "More games", "lblMoreGamesCaption");
    CommonLayout* social =
        UiUtil::addCommonLayout(lowerPart, {inner.width, 0.2f * inner.height}, Type::VERTICAL);
    social->setName("socialLayout");
    // Two equal rows share the social block: with an inner height of 736 the block is 147.2 high
    // and each row 73.6.
    const engine::Size rowSize{inner.width, 0.5f * social->getContentSize().height};
    CommonLayout* shareRow = UiUtil::addCommonLayout(social, rowSize, Type::HORIZONTAL);
    shareRow->setName("shareRow");
    titled(button(shareRow, "btnShareQuitGame.png", &QuitGameDialog::CBBtnShare, "", "btnShare"),
           LocGUIID::LBL_SHARE, "Share");
    titled(button(shareRow, "btnLikeQuitGame.png", &QuitGameDialog::CBBtnFBLike, "", "btnLike"),
           LocGUIID::FB_LIKE_BTN_TXT, "Like");
    shareRow->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    CommonLayout* feedbackRow = UiUtil::addCommonLayout(social, rowSize, Type::HORIZONTAL);
    feedbackRow->setName("feedbackRow");
    titled(button(feedbackRow, "btnFeedbackQuitGame.png", &QuitGameDialog::CBBtnFeedback, "",
                  "btnFeedback"),
           LocGUIID::LBL_FEEDBACK, "Feedback");
    feedbackRow->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    lowerPart->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);

    // The two parts take 0.16 and 0.79 of the height, which leaves 0.05 for spacing: of 736, that
    // is 36.8.
    content->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
}

// Waits for the delay, pulses the star at m_starIndex, then moves the index on and calls itself
// for the next star. With five stars a full round lasts 5 x 0.8 s of pulses, four waits of 0.05 s
// and one of 0.2 s, 4.4 s in all. A star changes size once per round, so it grows in one round and
// shrinks in the next.
void QuitGameDialog::animateStar(float delay) {
    // Besides having nothing to animate, an empty list would make the modulo below divide by zero.
    if (m_stars.empty()) {
        return;
    }
    engine::Node* star = m_stars[static_cast<std::size_t>(m_starIndex)];
    auto pulse = engine::CallFuncN::create([this](engine::Node* target) {
        // A star that has grown shrinks back, and the other way round. (Compared with a
        // margin: a star that reached 1.1 exactly must count as grown.)
        const float to = target->getScale() >= STAR_BIG - 1e-4f ? STAR_SMALL : STAR_BIG;
        target->runAction(engine::Sequence::create(
            engine::EaseExponentialInOut::create(engine::ScaleTo::create(STAR_PULSE_TIME, to)),
            engine::CallFunc::create([this] {
                // Wraps from the last star to the first: with five stars, 4 is followed by 0, and
                // that step gets the longer wait.
                m_starIndex = (m_starIndex + 1) % static_cast<int>(m_stars.size());
                animateStar(m_starIndex == 0 ? STAR_ROUND_DELAY : STAR_DELAY);
            })));
    });
    star->runAction(engine::Sequence::create(engine::DelayTime::create(delay), std::move(pulse)));
}

void QuitGameDialog::answer(const char* eventName) {
    if (m_answered) {
        return;
    }
    // Set before publishing and never cleared, so the first of Yes and No wins, and a double tap
    // or a call made from a listener publishes nothing more.
    m_answered = true;
    dialogs::publish(eventName);
}

void QuitGameDialog::CBBtnYes(engine::Node*) {
    answer(core::Events::EVENT_QUIT_GAME_YES);
}

void QuitGameDialog::CBBtnNo(engine::Node*) {
    answer(core::Events::EVENT_QUIT_GAME_NO);
}

// Does not go through answer(), so Yes and No still work after the rating page has been opened.
void QuitGameDialog::CBBtnRating(engine::Node*) {
    platform::gotoRatingPage();
}

void QuitGameDialog::CBBtnBrindle(engine::Node*) {
    platform::gotoBrindlePage();
}

void QuitGameDialog::CBBtnShare(engine::Node*) {
    dialogs::publish(core::Events::EVENT_BTN_SHARE);
    // The texts are kept in local strings so that the pointers handed to the host stay valid for
    // the whole call.
    const std::string message = dialogs::localized(LocGUIID::SHARE_MESSAGE);
    const std::string title = dialogs::localized(LocGUIID::SHARE_TITLE);
    const std::string subject = dialogs::localized(LocGUIID::SHARE_EMAILSUBJECT);
    platform::shareApp(message.c_str(), title.c_str(), subject.c_str());
}

void QuitGameDialog::CBBtnFBLike(engine::Node*) {
    dialogs::publish(core::Events::EVENT_BTN_FB);
    m_state.get().collectLikeReward();
    platform::gotoFacebookPage();
}

void QuitGameDialog::CBBtnFeedback(engine::Node*) {
    dialogs::publish(core::Events::EVENT_QUIT_GAME_FEEDBAK_OPNED);
    platform::showFeedbackWindow();
}

}  // namespace gui
