// TouchSceneLayer: setup on entry, the tabs and their slide, the pack lists, opening a pack.
#include "gui/levelpacks/TouchSceneLayer.h"

#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Layout.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/base/EventDispatcher.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "gui/levelpacks/LevelPackStyle.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace gui {

namespace {
constexpr const char* kSpacerFile = "sprDummyLevel.png";
constexpr const char* kBackFrame = "btnback";
constexpr const char* kBackButton = "btnBack";
constexpr float kItemsMargin = 20;
constexpr int kFooterZ = 10;
constexpr int kHeaderZ = 20;  // over the list, which scrolls under it
constexpr int kButtonsZ = 50;
constexpr float kTabDrop = 20;
// Room above the first card (under the header) and below the last (over the footer).
constexpr float kTopRoom = 86;
constexpr float kBottomRoom = 90;

}  // namespace

const ScreenDescription<TouchSceneLayer>& TouchSceneLayer::description() {
    using S = TouchSceneLayer;
    // Built on the first call and shared by later ones. The order of the buttons matters:
    // showDifficultyTab takes a button's position as the difficulty, so the five difficulty tabs
    // must stay first, in GAME_MODE order.
    static const ScreenDescription<S> d{
        .id = ScreenId::LevelPacks,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        .sheets = {PLIST_FILE},
        .standInTitle = "Puzzle packs",
        .back = ScreenId::MainMenu,
        .buttons = {{"btnFlash", &S::CBBtnFlash},
                    {"btnEasy", &S::CBBtnEasy},
                    {"btnMedium", &S::CBBtnMedium},
                    {"btnHard", &S::CBBtnHard},
                    {"btnExpert", &S::CBBtnExpert},
                    {"btnAll", &S::CBBtnAll},
                    {kBackButton, &S::CBBtnBack}},
        .events = {{core::Events::EVENT_PACK_BTN_CLICK, &S::CBPuzzlePackButton}}};
    return d;
}

std::unique_ptr<engine::Scene> TouchSceneLayer::createScene() {
    return loadDescribedScene(description());
}

std::unique_ptr<TouchSceneLayer> TouchSceneLayer::create() {
    return createOnGameState<TouchSceneLayer>("level packs");
}

TouchSceneLayer::TouchSceneLayer(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("TouchSceneLayer");
}

TouchSceneLayer::~TouchSceneLayer() = default;

// The order of the steps matters. The sheet comes before the buttons cut from it, the list before
// the cards put in it, and the tabs before toggleButtonsState, which walks m_tabs. The pack event
// is bound last, when the screen it acts on is complete.
void TouchSceneLayer::onEnter() {
    engine::Node::onEnter();
    SoundUtils::getInstance()->preloadCommonEffects();
    addBackButtonListener();
    loadSheet();
    // Comes before any card is built, because the solved counts are read from the completed-levels
    // texts at that moment and are not refreshed afterwards.
    m_state.seedCompletedLevelsOnce();
    createBackground();
    createListView();
    createHeader();
    createTabs();
    createBackButton();
    // Reopens the view last stored: all five packs, or the single pack of the current difficulty
    // with its tab selected.
    if (m_state.getLevelPackModeAll()) {
        createAllPackButtons();
        toggleButtonsState(ALL_PACKS_TAB);
    } else {
        const core::GAME_MODE mode = m_state.getGameMode();
        createScrollViewItems(mode);
        toggleButtonsState(core::toIndex(mode));
    }
    initCallbacks();
    initListeners(this, bindEvents(*this, description()));
}

void TouchSceneLayer::onExit() {
    // Listeners go first, so no pack event or back key reaches a screen that is being emptied.
    // m_tabs holds plain pointers to buttons the node tree owns, so it is cleared before the
    // children are removed.
    removeListeners();
    gui::removeBackKeyListener(m_backListener);
    m_tabs.clear();
    m_packButtons.clear();
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void TouchSceneLayer::addBackButtonListener() {
    // A listener already held is kept, so calling this again does not make one key press count
    // twice.
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { goBack(); });
    }
}

void TouchSceneLayer::loadSheet() {
    gui::loadScreenSheets(description().sheets);
}

void TouchSceneLayer::createBackground() {
    levelpacks::addBackground(*this);
}

void TouchSceneLayer::createListView() {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size visible = d ? d->getVisibleSize() : engine::Size(480, 800);

    // The list does not clip its cards; they are hidden at the edges by the header band and footer
    // drawn over it.
    m_list = addChild(levelpacks::makePackList({480, 800}, kItemsMargin, false, nullptr));

    // The footer band the cards scroll under.
    auto footer = engine::Layout::create();
    footer->setBackGroundColorType(engine::Layout::BackGroundColorType::SOLID);
    footer->setBackGroundColor(engine::Color3B(255, 255, 255));
    // On a view 800 high the band is 80 high and the hairline sits at y = 80. The 90 units under
    // the last card let it scroll clear of both.
    footer->setContentSize({visible.width, 0.1f * visible.height});
    footer->setPosition(0, 0);
    footer->setName("footerMask");
    // A hairline along its top edge, so the band reads as a footer the cards pass under.
    auto rule = engine::Sprite::create("ui/sectionRule.png");
    rule->setAnchorPoint({0.5f, 0.5f});
    rule->setScale(0.6f, levelpacks::LOOSE_SCALE);
    rule->setPosition(visible.width / 2, 0.1f * visible.height);
    rule->setName("footerRule");
    footer->addChild(std::move(rule));
    addChild(std::move(footer), kFooterZ);
}

void TouchSceneLayer::createHeader() {
    if (!levelpacks::addHeaderBand(*this, kHeaderZ)) {
        std::cerr << "level packs: the layout has no bkgHeaderMaskNode; no header band\n";
    }
}

void TouchSceneLayer::createTabs() {
    engine::Node* holder = getChildByName("buttonNodes");
    if (!holder) {
        std::cerr << "level packs: the layout has no buttonNodes; no tabs\n";
        return;
    }
    holder->setLocalZOrder(kButtonsZ);
    // A copy, because the loop adds the tabs to the same holder; walking the live child list would
    // run into the new tabs while it changes.
    const std::vector<engine::Node*> placeholders = holder->getChildren();
    for (engine::Node* placeholder : placeholders) {
        const std::string name = levelpacks::widgetName(placeholder->getName());
        if (name.empty()) {
            continue;
        }
        // Unselected tabs show the "-down" picture; the selected (disabled) one the plain.
        auto tab = engine::Button::create(name + "-down.png", name + "-down.png", name + ".png",
                                          engine::TextureResType::PLIST);
        tab->setName(name);
        tab->setPosition(placeholder->getPosition() - engine::Vec2(0, kTabDrop));
        tab->setScale(placeholder->getScaleX(), placeholder->getScaleY());
        tab->setTouchEnabled(true);
        // Every tab goes through onClick, which finds the handler by way of m_callbacks. Until
        // initCallbacks has filled that map, a press has no handler bound.
        tab->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
        // The holder owns the tab; m_tabs keeps only a pointer, good as long as the tab stays in
        // the tree.
        m_tabs.push_back(holder->addChild(std::move(tab)));
    }
}

// Not one of the tabs: the way back the back key also offers, for players without one.
void TouchSceneLayer::createBackButton() {
    engine::Node* placeholder = getChildByName("btnBackNode");
    // A layout without this placeholder gets no button, but the back key still leads to goBack.
    if (!placeholder) {
        return;
    }
    auto back = engine::Button::create(
        std::string(kBackFrame) + ".png", std::string(kBackFrame) + "-down.png",
        std::string(kBackFrame) + "-down.png", engine::TextureResType::PLIST);
    back->setName(kBackButton);
    back->setPosition(placeholder->getPosition());
    back->setTouchEnabled(true);
    back->setPressedActionEnabled(true);
    back->setZoomScale(-0.05f);
    back->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
    addChild(std::move(back), kButtonsZ);
}

void TouchSceneLayer::initCallbacks() {
    // Emptied first, so that entering the screen again starts from a fresh set of handlers.
    m_callbacks.clear();
    m_callbacks.bind(*this, description().buttons);
}

void TouchSceneLayer::onClick(engine::Node* sender) {
    // While the list slides or the screen is leaving, a press is dropped without a sound. Pack
    // cards do not pass through here; CBPuzzlePackButton makes its own checks.
    if (!sender || m_animating || m_leaving) {
        return;
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    m_callbacks.dispatch(sender);
}

// A tab's place in kTabOrder is its index, which must match the difficulty values, with
// ALL_PACKS_TAB last: index 2 disables "btnMedium" and enables the others. Tabs are matched by
// name, so their order in the layout does not matter, and a tab with a name not listed is left as
// it is.
void TouchSceneLayer::toggleButtonsState(int index) {
    static constexpr std::array<const char*, 6> kTabOrder = {"btnFlash", "btnEasy",   "btnMedium",
                                                             "btnHard",  "btnExpert", "btnAll"};
    for (engine::Button* tab : m_tabs) {
        const std::string& name = tab->getName();
        for (std::size_t i = 0; i < kTabOrder.size(); ++i) {
            if (name == kTabOrder[i]) {
                tab->setEnabled(static_cast<int>(i) != index);
            }
        }
    }
}

// The five difficulty handlers share one body: the pressed tab's name, not the handler, picks the
// difficulty. The sender is used unchecked because onClick has already turned null away.
void TouchSceneLayer::CBBtnFlash(engine::Node* sender) {
    showDifficultyTab(sender->getName());
}
void TouchSceneLayer::CBBtnEasy(engine::Node* sender) {
    showDifficultyTab(sender->getName());
}
void TouchSceneLayer::CBBtnMedium(engine::Node* sender) {
    showDifficultyTab(sender->getName());
}
void TouchSceneLayer::CBBtnHard(engine::Node* sender) {
    showDifficultyTab(sender->getName());
}
void TouchSceneLayer::CBBtnExpert(engine::Node* sender) {
    showDifficultyTab(sender->getName());
}

void TouchSceneLayer::showDifficultyTab(const std::string& tab) {
    // The tabs are the first five described buttons, flash to expert.
    const auto& buttons = description().buttons;
    // Stays -1 for a name that is not among the first five, such as "btnAll" at position 5, and
    // the check below then leaves everything unchanged.
    int mode = -1;
    for (std::size_t i = 0; i < core::GAME_MODE_COUNT && i < buttons.size(); ++i) {
        if (buttons[i].first == tab) {
            mode = static_cast<int>(i);
        }
    }
    if (!core::isGameMode(mode)) {
        return;
    }
    // Stored before the slide starts, because the callback in the middle of the slide asks m_state
    // which difficulty to build.
    m_state.showPacksOf(static_cast<core::GAME_MODE>(mode));
    toggleButtonsState(mode);
    PackListView* list = m_list.get();
    if (!list) {
        return;
    }
    // The old list slides out to the right, the new one rises from below.
    m_animating = true;
    // The cards are swapped between the two moves, while the list is off to the side. It is then
    // put at y = -400 and rises by 800 to y = 400, the middle of an 800-high screen. The whole
    // takes 0.1 + 0.15 = 0.25 s, during which onClick drops presses.
    list->runAction(engine::Sequence::create(
        engine::MoveBy::create(0.1f, {480, 0}), engine::CallFunc::create([this] {
            createScrollViewItems(m_state.getGameMode());
            // Fetched again through the handle, since the pointer from before the slide may no
            // longer be good when this runs.
            if (PackListView* l = m_list.get()) {
                l->setPosition(240, -400);
            }
        }),
        engine::MoveBy::create(0.15f, {0, 800}),
        engine::CallFunc::create([this] { m_animating = false; })));
}

// Swaps the cards at once, without a slide. The x position and scale are set back to their resting
// values, so the list stands in the middle column however it was left.
void TouchSceneLayer::CBBtnAll(engine::Node*) {
    m_state.showAllPacks();
    toggleButtonsState(ALL_PACKS_TAB);
    createAllPackButtons();
    if (PackListView* list = m_list.get()) {
        list->setPositionX(240);
        list->setScale(1.0f);
    }
    m_animating = false;
}

void TouchSceneLayer::CBBtnBack(engine::Node*) {
    goBack();
}

int TouchSceneLayer::completedLevels(core::GAME_MODE mode) const {
    const std::string levels = m_state.getProModeCompletedLevels(core::toIndex(mode));
    int count = 0;
    // Asks about each level index in turn instead of counting the entries of the text, so a level
    // listed twice counts once and an index beyond the pack does not count.
    for (int n = 0; n < core::Config::LEVELS_PER_PACK; ++n) {
        if (core::GameStateManager::isLevelCompleted(levels, n)) {
            ++count;
        }
    }
    return count;
}

// The callers have already checked that the list exists. The first spacer holds the cards off the
// header, the last one off the footer.
void TouchSceneLayer::addSpacer(bool first) {
    PackListView* list = m_list.get();
    auto spacer = engine::Sprite::create(kSpacerFile);
    spacer->setAnchorPoint({0.5f, 0.5f});
    spacer->setScale(levelpacks::LOOSE_SCALE);
    engine::Margin m;
    if (first) {
        m.top = kTopRoom;
    } else {
        m.bottom = kBottomRoom;
    }
    spacer->setLayoutMargin(m);
    // Comes after the margin is set: centreItem reads the current margin and replaces only its
    // left side, so the top or bottom room survives.
    levelpacks::centreItem(*spacer, list->getContentSize().width);
    list->pushBackCustomItem(std::move(spacer));
}

void TouchSceneLayer::addPackButton(core::GAME_MODE mode, int packNumber,
                                    const std::string& countText) {
    PackListView* list = m_list.get();
    const auto i = static_cast<std::size_t>(core::toIndex(mode));
    LevelPackButton card;
    // The name always ends in 1, while packNumber goes only into the title. In the all-packs view
    // the expert card is titled 5 but named "SV_EP_1", so pressing it opens pack 1 of expert.
    auto button = card.create(std::string(levelpacks::PACK_PREFIXES[i]) + "1");
    card.setButtonTexture(levelpacks::PACK_FRAMES[i]);
    card.setTitleLabel(packNumber);
    card.setTotalSolvedLevels(countText);
    // Done after the texture and labels are set, because the margin is worked out once from the
    // size the button has now.
    levelpacks::centreItem(*button, list->getContentSize().width);
    list->pushBackCustomItem(std::move(button));
    // Cards are kept in list order, but the spacer is list item 0, so card 0 here is item 1 in the
    // list.
    m_packButtons.push_back(card);
}

void TouchSceneLayer::createScrollViewItems(core::GAME_MODE mode) {
    PackListView* list = m_list.get();
    if (!list) {
        return;
    }
    // The list items and m_packButtons are emptied together, so that no card is left referring to
    // a button that has gone from the list.
    list->removeAllItems();
    m_packButtons.clear();
    addSpacer(true);
    // Until the state reports its levels as updated, nothing is counted and the card shows 0
    // solved.
    const int solved = m_state.isProModeLevelsUpdated() ? completedLevels(mode) : 0;
    addPackButton(mode, 1, gui::levelpacks::progressText(solved));
    addSpacer(false);
    list->jumpToTop();
}

void TouchSceneLayer::createAllPackButtons() {
    PackListView* list = m_list.get();
    if (!list) {
        return;
    }
    list->removeAllItems();
    m_packButtons.clear();
    addSpacer(true);
    for (int m = 0; m < core::GAME_MODE_COUNT; ++m) {
        const auto mode = static_cast<core::GAME_MODE>(m);
        // Titles run from 1 for flash to 5 for expert. With a spacer at each end, the cards are
        // items 1 to 5 of the list.
        addPackButton(mode, m + 1, gui::levelpacks::progressText(completedLevels(mode)));
    }
    addSpacer(false);
    list->jumpToTop();
}

void TouchSceneLayer::CBPuzzlePackButton(engine::EventCustom* event) {
    PackListView* list = m_list.get();
    // The payload carries no type: whoever sends this event must pass a pointer to a std::string,
    // and the cast cannot tell if it is something else.
    const auto* name = event ? static_cast<const std::string*>(event->getUserData()) : nullptr;
    // A drag that ended on a card is no press.
    if (!list || !name || m_leaving || !list->touchEndedWhereItBegan()) {
        return;
    }
    // In "SV_ME_1" the two characters from position 3 are "ME", which is index 2, medium. A
    // shorter name or an unknown code leaves the current difficulty as it is.
    if (name->size() >= 5) {
        const std::string code = name->substr(3, 2);
        for (int m = 0; m < core::GAME_MODE_COUNT; ++m) {
            if (code == levelpacks::PACK_CODES[static_cast<std::size_t>(m)]) {
                m_state.choosePackDifficulty(static_cast<core::GAME_MODE>(m));
            }
        }
    }
    // The cards are plain buttons: the press sounds like every other button of the game.
    SoundUtils::getInstance()->playEfxBtnClick();
    // Every difficulty has one pack today; a name without a pack digit opens pack 1.
    const bool digit = !name->empty() && name->back() >= '0' && name->back() <= '9';
    const int packNumber = digit ? name->back() - '0' : 1;
    // Read back from the state, so it must follow the choice above to carry the difficulty of the
    // pressed pack.
    const std::string modeText = SudokuUtils::to_string(core::toIndex(m_state.getGameMode()));
    ScreenArgs args;
    args.packNumber = packNumber;
    args.modeText = modeText;
    // m_leaving is handed over here and tested at the top of this method and in onClick, so once
    // it is set further presses are dropped.
    leaveOnce(m_leaving, ScreenId::LevelList, Slide::FromRight, core::Config::TRANSITION_TIME,
              args);
}

// The back key calls this directly, without the checks in onClick, so it also works while the list
// is sliding. Repeated calls are left to leaveOnce and m_leaving.
void TouchSceneLayer::goBack() {
    leaveOnce(m_leaving, description().back, Slide::FromLeft, core::Config::TRANSITION_TIME);
}

}  // namespace gui
