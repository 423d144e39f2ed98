// LanguageSelection: the code-built list of languages, choosing one, and the way back.
#include "gui/language/LanguageSelection.h"

#include <array>
#include <iostream>

#include "core/Config.h"
#include "engine/Director.h"
#include "engine/ImageView.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "gui/common/BackKey.h"
#include "gui/common/Navigator.h"
#include "modules/CommonUtils.h"
#include "modules/UiUtil.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace {
// Loose pictures are drawn at two pixels per design unit.
constexpr float kLoosePixelsPerUnit = 2.0f;
const engine::Color4B kTitleColour{80, 70, 45, 255};
const engine::Color3B kRowTitleColour{125, 11, 82};
constexpr float kTitleFontSize = 32;
constexpr float kRowFontSize = 22;
constexpr float kBackFontSize = 12;
// Where the back button sits, from the header's left and top edges.
constexpr float kBackLeft = 12;
// A share of the header's height, unlike kBackLeft, which is in design units.
constexpr float kBackTop = 0.2f;
const engine::Vec2 kFlagPosition{30, 35};

// One row of the list. `value` is the number kept as the chosen language, `button` is the node
// name by which the row is found again, `flag` is a sprite frame name and not a file, and
// `handler` is a member function called on the screen.
struct Language {
    int value;
    const char* button;
    const char* title;
    const char* flag;
    LanguageSelection::Button::Callback handler;
};
using LS = LanguageSelection;
// The rows, in the order shown.
const std::array<Language, 6> kLanguages = {{
    {1, GUIIDs::BTN_LANG_ENGLISH, "English", "sprLangEnglish.png", &LS::CBBtnEnglish},
    {2, GUIIDs::BTN_LANG_FRENCH, "Français", "sprLangFrench.png", &LS::CBBtnFrench},
    {3, GUIIDs::BTN_LANG_GERMAN, "Deutsch", "sprLangGerman.png", &LS::CBBtnGerman},
    {4, GUIIDs::BTN_LANG_SPANISH, "Español", "sprLangSpanish.png", &LS::CBBtnSpanish},
    {5, GUIIDs::BTN_LANG_ITALIAN, "Italiano", "sprLangItalian.png", &LS::CBBtnItalian},
    {6, GUIIDs::BTN_LANG_PORTUGUESE, "Português", "sprLangPortuguese.png", &LS::CBBtnPortuguese},
}};

// A loose picture's widget at its design size.
void useDesignSize(engine::Button* button) {
    // Null is accepted, so a button that could not be made needs no check by the caller.
    if (!button) {
        return;
    }
    // Read before anything is changed, because the new size is half of this one: a picture 96
    // pixels wide becomes 48 units. A second call on the same button would halve it again.
    const engine::Size pixels = button->getContentSize();
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(pixels * (1.0f / kLoosePixelsPerUnit));
}
}  // namespace

// The constructor takes the store and the files by reference, so both must exist before it runs.
// Without them the caller gets a plain empty scene.
std::unique_ptr<engine::Scene> LanguageSelection::createScene() {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        std::cerr << "language screen: no settings store or resources; not shown\n";
        return engine::Scene::create();
    }
    return std::make_unique<LanguageSelection>(*d->getSettingsStore(), *d->getFileSource());
}

// Nothing is drawn here: the layout needs the visible size, which onEnter reads first.
LanguageSelection::LanguageSelection(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("LanguageSelection");
}

LanguageSelection::~LanguageSelection() = default;

// Turns a stored language number into the name of its row's button: 3 gives BTN_LANG_GERMAN.
// Numbers outside the table, 0 among them, give BTN_LANG_AUTO, for which createUI adds no row.
std::string LanguageSelection::getBtnFromLanguage(int language) {
    for (const Language& l : kLanguages) {
        if (l.value == language) {
            return l.button;
        }
    }
    return GUIIDs::BTN_LANG_AUTO;
}

// Builds the screen anew on entering, since onExit removes all the children. m_size has to be set
// before createUI, which derives each layout from it; without a director it falls back to 480 x
// 800.
void LanguageSelection::onEnter() {
    engine::Scene::onEnter();
    engine::Director* d = engine::Director::getInstance();
    if (d) {
        initAnalytics(*d->getEventDispatcher(), this);
        m_size = d->getVisibleSize();
    } else {
        initAnalytics(this);
        m_size = {480, 800};
    }
    addBackButtonListener();
    SoundUtils::getInstance()->playEfxBtnClick();
    createUI();
}

void LanguageSelection::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    onSceneEnter(LANGUAGE_SELECT_SCENE);
}

// The cached pointers refer to children, so they are cleared before those children are removed.
// After this findLanguageButton answers null until createUI runs again.
void LanguageSelection::onExit() {
    gui::removeBackKeyListener(m_backListener);
    m_root = m_header = m_languageList = nullptr;
    removeAllChildrenWithCleanup(true);
    engine::Scene::onExit();
}

// The callback captures this screen, so the listener must not outlive it; onExit takes it off. A
// listener already held is kept and no second one is added.
void LanguageSelection::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { goBack(); });
    }
}

void LanguageSelection::createUI() {
    using modules::UiUtil;
    using Layout = engine::Layout::Type;
    const float W = m_size.width;
    const float H = m_size.height;

    // The flags are the main menu's; a visit that did not come through the menu loads them.
    if (auto* frames = engine::SpriteFrameCache::getInstance();
        frames && !frames->getSpriteFrameByName(kLanguages[0].flag)) {
        // The first row's flag stands for the whole sheet: when its frame is present, the other
        // five are taken to be loaded too.
        frames->addSpriteFramesWithFile(core::Config::MAIN_MENU_PLIST_FILE);
    }

    m_root = UiUtil::addCommonLayout(this, {W, H}, Layout::VERTICAL);
    // Named after the screen: tools tell the screens apart by the scene's first node.
    m_root->setName("LanguageSelection");
    m_root->setBackGroundImage(BACKGROUND, engine::TextureResType::LOCAL);

    // On a screen 800 high this layout gets 720, the header 84 and the list 600, which leaves 36
    // for the final justifying to put between them.
    CommonLayout* inner = UiUtil::addCommonLayout(m_root, {W, 0.9f * H}, Layout::VERTICAL);
    inner->setName("innerLayout");

    m_header = UiUtil::addCommonLayout(inner, {W, 0.105f * H}, Layout::HORIZONTAL);
    m_header->setName("headerLayout");
    m_header->setBackGroundImage(HEADER_BACKGROUND, engine::TextureResType::LOCAL);
    std::string title = platform::LocManager::GetInstance()->GetString(LocGUIID::TXT_LANGUAGES);
    if (title.empty()) {
        title = "Languages";
    }
    engine::Label* label = UiUtil::addText(m_header, title, {0, 0}, kTitleFontSize,
                                           core::Config::CHAPTER_SELECTION_FONT_FILE, kTitleColour,
                                           engine::TextHAlignment::LEFT);
    if (label) {
        label->setName("lblLanguages");
        // The result is dropped: the call is there to have the text measured before the header is
        // justified and before the title's width is read for the back button.
        label->getContentSizeNow();
    }
    // Done while the title is the header's only child, so the back button added next takes no
    // share of the spacing.
    m_header->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);

    Button* back = UiUtil::addButton<LanguageSelection>(
        m_header, BACK_PICTURE, "", this, &LanguageSelection::CBBtnBack, {0, 0}, "", kBackFontSize,
        CommonUtils::CConfig::FONT_FILE, engine::Color3B(0, 0, 0), modules::TEXTURE_FILE);
    if (back) {
        back->setName(GUIIDs::BTN_LANG_BACK);
        useDesignSize(back);
        // Pinned to the header's left edge whatever the width of the (localized) title: the
        // row places it after the title, so its margin takes it back from there.
        engine::Margin m = back->getLayoutMargin();
        float titleEnd = 0;
        if (label) {
            titleEnd = label->getLayoutMargin().left + label->getContentSize().width;
        }
        // With a title starting at 140 and 200 wide, titleEnd is 340 and the margin becomes 12 -
        // 340 = -328, which brings the button back to 12. Without a title it is simply 12.
        m.left = kBackLeft - titleEnd;
        m.top = kBackTop * m_header->getContentSize().height;
        back->setLayoutMargin(m);
    }

    m_languageList = UiUtil::addCommonLayout(inner, {W, 0.75f * H}, Layout::VERTICAL);
    m_languageList->setName(GUIIDs::LANG_LIST);
    for (const Language& l : kLanguages) {
        commonButton(m_languageList, this, l.title, l.flag, l.handler, l.button);
    }

    m_languageList->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    inner->justifyChildren(CommonLayout::JUSTIFY_BETWEEN, CommonLayout::ALIGN_CENTER);
    m_root->justifyChildren(CommonLayout::JUSTIFY_BETWEEN, CommonLayout::ALIGN_CENTER);
}

// Adds one language row to `list` and returns it, or null when the button cannot be made. A flag
// that cannot be made only leaves the row without its picture.
LanguageSelection::Button* commonButton(CommonLayout* list, LanguageSelection* screen,
                                        const std::string& title, const std::string& flagFrame,
                                        LanguageSelection::Button::Callback handler,
                                        const std::string& name) {
    using modules::UiUtil;
    auto* button = UiUtil::addButton<LanguageSelection>(
        list, LanguageSelection::ROW_PICTURE, LanguageSelection::ROW_CHOSEN_PICTURE, screen,
        handler, {0, 0}, title, kRowFontSize, core::Config::CHAPTER_SELECTION_FONT_FILE,
        kRowTitleColour, modules::TEXTURE_FILE);
    if (!button) {
        return nullptr;
    }
    // Sized before the flag goes in, as kFlagPosition is meant for the button at its design size.
    useDesignSize(button);
    if (auto* flag =
            UiUtil::addImageView(button, flagFrame, kFlagPosition, modules::TEXTURE_FRAME)) {
        flag->setName("sprFlag");
    }
    // findLanguageButton looks the row up by this name, so it must be the one getBtnFromLanguage
    // returns for the language.
    button->setName(name);
    return button;
}

// ---------------------------------------------------------------------------------------
// Choosing

LanguageSelection::Button* LanguageSelection::findLanguageButton(const std::string& name) const {
    // There is no list before createUI has run or after onExit.
    if (!m_languageList) {
        return nullptr;
    }
    return dynamic_cast<Button*>(m_languageList->getChildByName(name));
}

// Works on the language still stored in m_state, so it has to run before a new choice is recorded.
void LanguageSelection::dehighlightSelectedLangBtn() {
    if (Button* b = findLanguageButton(getBtnFromLanguage(m_state.getLanguage()))) {
        b->setEnabled(true);
    }
}

// The chosen row is marked by being disabled, which also keeps it from being tapped again.
void LanguageSelection::highlightSelectedLangBtn() {
    if (Button* b = findLanguageButton(getBtnFromLanguage(m_state.getLanguage()))) {
        b->setEnabled(false);
    }
}

// The order matters, as both helpers ask m_state which row is meant. Going from 1 to 3, the
// English row is enabled, 3 is recorded, then the German row is disabled. Recording first would
// leave the English row disabled.
void LanguageSelection::selectLanguage(int language) {
    dehighlightSelectedLangBtn();
    m_state.recordChosenLanguage(language);
    highlightSelectedLangBtn();
}

void LanguageSelection::CBBtnAuto(engine::Node*) {
    selectLanguage(0);
}
// The number passed here and in the handlers below must equal `value` in the same language's row
// of kLanguages, or another row would be marked as chosen.
void LanguageSelection::CBBtnEnglish(engine::Node*) {
    selectLanguage(1);
}
void LanguageSelection::CBBtnFrench(engine::Node*) {
    selectLanguage(2);
}
void LanguageSelection::CBBtnGerman(engine::Node*) {
    selectLanguage(3);
}
void LanguageSelection::CBBtnSpanish(engine::Node*) {
    selectLanguage(4);
}
void LanguageSelection::CBBtnItalian(engine::Node*) {
    selectLanguage(5);
}
void LanguageSelection::CBBtnPortuguese(engine::Node*) {
    selectLanguage(6);
}

void LanguageSelection::CBBtnBack(engine::Node*) {
    goBack();
}

// The back button and the back key both end here, so they share the one m_leaving handed to
// leaveOnce.
void LanguageSelection::goBack() {
    leaveOnce(m_leaving, ScreenId::MainMenu, Slide::FromLeft, core::Config::TRANSITION_TIME);
}

}  // namespace gui
