// LevelPackScene: setup on entry, the batches of level cards, starting a level, going back.
#include "gui/levelpacks/LevelPackScene.h"

#include <algorithm>
#include <iostream>

#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Layout.h"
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
constexpr const char* kLoadingFile = "sprLevelLoading.png";
constexpr const char* kTitleFrame = "sprPuzzleP.png";
constexpr const char* kBackButton = "btnback";
constexpr float kItemsMargin = 10;
// The header and button layers are added above the list, which gets no order of its own, so cards
// scroll under them. kButtonsZ ranks the holder among the scene's children, while kButtonZ ranks a
// button inside that holder, so the two are never compared with each other.
constexpr int kHeaderZ = 20;
constexpr int kButtonsZ = 50;
constexpr int kButtonZ = 200;
constexpr int kLoadingZ = 50;
constexpr int kSpinTag = 7;
// Empty cells of every level of the three easier packs.
constexpr std::array<const char*, 3> kFixedEmptyCells = {"33", "43", "51"};
// The order matters: onEnter picks entry 0 for HARD and entry 1 for EXPERT.
constexpr const char* kEmptyCellsFiles[] = {"emptycells-hard", "emptycells-expert"};

// The spacer after a batch ends at 50, 100, 150 or 200 levels carries 51, 101, 151 or 201.
bool isBatchEndTag(int tag) {
    // 201 is left out because no batch follows level 200, so reaching that spacer must not start a
    // load.
    return tag == 51 || tag == 101 || tag == 151;
}
}  // namespace

const ScreenDescription<LevelPackScene>& LevelPackScene::description() {
    using S = LevelPackScene;
    // Built once, at the first call, and then shared by the scene loading, the sheet loading, the
    // button and event binding and the way back. A new button or event goes in this table rather
    // than in those methods.
    static const ScreenDescription<S> d{
        .id = ScreenId::LevelList,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        .sheets = {PLIST_FILE},
        .standInTitle = "Puzzle pack",
        .back = ScreenId::LevelPacks,
        .buttons = {{kBackButton, &S::CBBtBack}},
        .events = {{core::Events::EVENT_LEVEL_BTN_CLICK, &S::CBLevelPackButton}}};
    return d;
}

std::unique_ptr<engine::Scene> LevelPackScene::createScene(int packNumber,
                                                           std::string_view modeText) {
    // Both values are stored before the load, so whatever runs during it already sees the new pack
    // and mode.
    levelPackNumber = packNumber;
    LevelModeType = std::string(modeText);
    return loadDescribedScene(description());
}

std::unique_ptr<LevelPackScene> LevelPackScene::create() {
    return createOnGameState<LevelPackScene>("level list");
}

LevelPackScene::LevelPackScene(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("LevelPackScene");
}

LevelPackScene::~LevelPackScene() = default;

// The order counts. The sheet comes before the widgets that use its frames, and the mode, the
// completed levels, the list and the empty-cell text all come before createLevels, which reads
// them while building the first batch.
void LevelPackScene::onEnter() {
    engine::Node::onEnter();
    SoundUtils::getInstance()->preloadCommonEffects();
    addBackButtonListener();
    loadSheet();
    m_state.seedCompletedLevelsOnce();
    m_mode = m_state.getGameMode();
    m_completedLevels = m_state.getProModeCompletedLevels(core::toIndex(m_mode));
    createBackground();
    createListView();
    // Only these two modes take their counts from a file. m_ready is still false until the first
    // entry transition has finished, so a later entry keeps the text already read.
    if (!m_ready && (m_mode == core::GAME_MODE::HARD || m_mode == core::GAME_MODE::EXPERT)) {
        m_emptyCells =
            m_state.getEmptyCellsData(kEmptyCellsFiles[m_mode == core::GAME_MODE::HARD ? 0 : 1]);
    }
    createLevels();
    createHeader();
    createButtons();
    createLoadingImage();
    initCallbacks();
    initListeners(this, bindEvents(*this, description()));
    schedule([this](float dt) { checkScrollIndex(dt); }, "checkScrollIndex");
}

void LevelPackScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    // Opens the gate in checkScrollIndex: no further batch can start while the screen is still
    // sliding in.
    m_ready = true;
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getTextureCache()->removeUnusedTextures();
    }
    onSceneEnter(LEVEL_PACK_SCENE);
}

void LevelPackScene::onExit() {
    removeListeners();
    gui::removeBackKeyListener(m_backListener);
    // The check may already be gone by now, since loading the last batch unschedules it too.
    unschedule("checkScrollIndex");
    m_levelButtons.clear();
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void LevelPackScene::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { goBack(); });
    }
}

void LevelPackScene::loadSheet() {
    gui::loadScreenSheets(description().sheets);
}

void LevelPackScene::createBackground() {
    levelpacks::addBackground(*this);
}

void LevelPackScene::createListView() {
    m_list = addChild(
        levelpacks::makePackList({480, 650}, kItemsMargin, true, levelpacks::BACKGROUND_FILE));
}

// Returns a fixed count for mode indices 0 to 2. For the others it cuts two characters out of the
// file text, where each level takes three: two digits and a separator. Level 12 starts at 36 and
// needs a text of at least 38 characters. A negative level reads as level 0, and a level beyond
// the text gives an empty string.
std::string LevelPackScene::emptyCellsText(core::GAME_MODE mode, int levelIndex) const {
    const int m = core::toIndex(mode);
    if (m >= 0 && m < static_cast<int>(kFixedEmptyCells.size())) {
        return kFixedEmptyCells[static_cast<std::size_t>(m)];
    }
    const std::size_t at = 3 * static_cast<std::size_t>(std::max(levelIndex, 0));
    if (at + 2 > m_emptyCells.size()) {
        return {};  // a short or missing file was reported when it was read
    }
    return m_emptyCells.substr(at, 2);
}

void LevelPackScene::addSpacer(int tag) {
    // The list is used without a check here, so callers must have made sure it exists, as
    // createLevels does.
    PackListView* list = m_list.get();
    auto spacer = engine::Sprite::create(kSpacerFile);
    spacer->setAnchorPoint({0.5f, 0.5f});
    spacer->setScale(levelpacks::LOOSE_SCALE);
    spacer->setTag(tag);
    levelpacks::centreItem(*spacer, list->getContentSize().width);
    list->pushBackCustomItem(std::move(spacer));
}

// Appends the next batch of cards and a closing spacer. A negative m_nextLevel marks the first
// call, which also puts a spacer tagged -1 on top. With batches of 50, the first call adds levels
// 0 to 49 and spacer 51; the second removes that spacer, adds levels 50 to 99 and closes with
// spacer 101.
void LevelPackScene::createLevels() {
    PackListView* list = m_list.get();
    if (!list || m_nextLevel >= core::Config::LEVELS_PER_PACK) {
        return;
    }
    if (m_nextLevel >= 0 && list->getItemCount() > 0) {
        list->removeItem(list->getItemCount() - 1);  // the spacer after the previous batch
    }
    if (m_nextLevel < 0) {
        addSpacer(-1);
        m_nextLevel = 0;
        // The last count needs no separator after it, hence the minus one: 200 levels need 599
        // characters. The test sits in the first-call branch, so a short file is reported once and
        // not again with each batch.
        const std::size_t shortBy = 3 * core::Config::LEVELS_PER_PACK - 1;
        if (core::toIndex(m_mode) >= 3 && m_emptyCells.size() < shortBy) {
            std::cerr << "level list: the empty-cell counts cover only " << m_emptyCells.size() / 3
                      << " levels; the others show none\n";
        }
    }
    // This goes straight into LEVEL_PREFIXES as an index, so the mode must be one that has a
    // prefix there.
    const auto modeIndex = static_cast<std::size_t>(core::toIndex(m_mode));
    // While this is false no card gets a seal, whatever m_completedLevels holds.
    const bool marks = m_state.isProModeLevelsUpdated();
    const std::string difficulty = levelpacks::difficultyName(core::toIndex(m_mode));
    for (int n = 0; n < LEVELS_PER_BATCH && m_nextLevel < core::Config::LEVELS_PER_PACK; ++n) {
        const int i = m_nextLevel;
        LevelButton card;
        LevelButton::Content content;
        // LevelButton::levelIndexOf reads the index back from the fourth character on, so a prefix
        // must be exactly three characters long, as in "EA_12".
        content.name = std::string(levelpacks::LEVEL_PREFIXES[modeIndex]) + std::to_string(i);
        content.levelIndex = i;
        content.emptyCells = emptyCellsText(m_mode, i);
        content.difficulty = difficulty;
        content.solved = marks && core::GameStateManager::isLevelCompleted(m_completedLevels, i);
        auto button = card.create(content);
        levelpacks::centreItem(*button, list->getContentSize().width);
        list->pushBackCustomItem(std::move(button));
        // The record holds only references, so it can be copied after the button itself has moved
        // into the list.
        m_levelButtons.push_back(card);
        ++m_nextLevel;
    }
    if (m_nextLevel % LEVELS_PER_BATCH == 0) {
        addSpacer(m_nextLevel + 1);
    }
}

void LevelPackScene::createHeader() {
    levelpacks::addHeaderBand(*this, kHeaderZ);
    // The layout decides where the title goes; without this placeholder the header has no title.
    if (engine::Node* placeholder = getChildByName("sprPuzzlePackNode")) {
        auto title = engine::Sprite::createWithSpriteFrameName(kTitleFrame);
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(placeholder->getPosition());
        title->setName("sprPuzzlePack");
        addChild(std::move(title), kHeaderZ);
    }
}

void LevelPackScene::createButtons() {
    engine::Node* holder = getChildByName("buttonNodes");
    if (!holder) {
        std::cerr << "level list: the layout has no buttonNodes; no back button\n";
        return;
    }
    holder->setLocalZOrder(kButtonsZ);
    // A copy of the children, because the loop adds the new buttons to the same holder.
    const std::vector<engine::Node*> placeholders = holder->getChildren();
    for (engine::Node* placeholder : placeholders) {
        const std::string name = levelpacks::widgetName(placeholder->getName());
        if (name.empty()) {
            continue;
        }
        auto button = engine::Button::create(name + ".png", name + "-down.png", name + "-down.png",
                                             engine::TextureResType::PLIST);
        button->setName(name);
        button->setPosition(placeholder->getPosition());
        button->setTouchEnabled(true);
        button->setPressedActionEnabled(true);
        button->setZoomScale(-0.05f);
        button->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
        holder->addChild(std::move(button), kButtonZ);
    }
}

void LevelPackScene::createLoadingImage() {
    auto loading = engine::Sprite::create(kLoadingFile);
    loading->setAnchorPoint({0.5f, 0.5f});
    loading->setScale(levelpacks::LOOSE_SCALE);
    loading->setPosition(240, 100);
    loading->setName("sprLoading");
    loading->setVisible(false);
    m_loadingImage = addChild(std::move(loading), kLoadingZ);

    // An empty node whose only job is to run the delay action of startNextBatch.
    auto timer = engine::Node::create();
    timer->setName("emptyNode");
    timer->setPosition(240, 400);
    m_timer = addChild(std::move(timer));
}

void LevelPackScene::initCallbacks() {
    // Cleared first, so that entering again does not bind the same handlers a second time.
    m_callbacks.clear();
    m_callbacks.bind(*this, description().buttons);
}

void LevelPackScene::onClick(engine::Node* sender) {
    // Once the screen is leaving, a press does nothing and makes no sound.
    if (!sender || m_leaving) {
        return;
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    m_callbacks.dispatch(sender);
}

// Loads one batch per scroll to the end of the list: the check waits while a batch is
// loading, and only the spacer after the last batch starts one (level cards 51, 101 and 151
// carry the same tags as the spacers).
void LevelPackScene::checkScrollIndex(float) {
    if (!m_ready || m_loading) {
        return;
    }
    if (m_batchCounter >= LAST_BATCH) {
        unschedule("checkScrollIndex");
        return;
    }
    PackListView* list = m_list.get();
    if (!list || list->getItemCount() == 0) {
        return;
    }
    engine::Node* bottom = list->bottomItemInView();
    if (!bottom || bottom != list->getItem(list->getItemCount() - 1) ||
        !isBatchEndTag(bottom->getTag())) {
        return;
    }
    startNextBatch();
}

void LevelPackScene::startNextBatch() {
    // Counted up before the load, so finishBatch sees the number of the batch it is adding: 2 for
    // levels 50 to 99.
    ++m_batchCounter;
    m_loading = true;
    if (engine::Sprite* loading = m_loadingImage.get()) {
        loading->setLocalZOrder(kLoadingZ);
        loading->setVisible(true);
        auto spin = engine::RepeatForever::create(engine::RotateBy::create(1.0f, 360));
        spin->setTag(kSpinTag);
        loading->runAction(std::move(spin));
    }
    if (engine::Node* timer = m_timer.get()) {
        // Turning the empty node shows nothing; it only lets LOADING_TIME pass before finishBatch
        // runs. Without the node the batch is added at once, because otherwise m_loading would
        // stay true and block every later batch.
        timer->runAction(
            engine::Sequence::create(engine::RotateBy::create(LOADING_TIME, 360),
                                     engine::CallFunc::create([this] { finishBatch(); })));
    } else {
        finishBatch();
    }
}

void LevelPackScene::finishBatch() {
    createLevels();
    if (PackListView* list = m_list.get()) {
        // Show a little of the new batch, where the player was heading.
        float share = 0;
        // The shares lie a little past the point where the old cards end: after batch 2 these fill
        // about half of the list, after batch 3 two thirds, after batch 4 three quarters.
        switch (m_batchCounter) {
            case 2:
                share = 0.6f;
                break;
            case 3:
                share = 0.7f;
                break;
            case 4:
                share = 0.8f;
                break;
            default:
                break;
        }
        if (share > 0) {
            // The new cards must be laid out first, or getMaxScroll would still give the old
            // length. With a maximum of 1000, batch 2 scrolls to 600.
            list->doLayout();
            list->setScrollOffset(share * list->getMaxScroll());
        }
    }
    if (engine::Sprite* loading = m_loadingImage.get()) {
        // The spin repeats for ever, so it has to be stopped by its tag; otherwise the next batch
        // would add a second one on top.
        loading->stopActionByTag(kSpinTag);
        loading->setVisible(false);
    }
    m_loading = false;
    if (m_batchCounter >= LAST_BATCH) {
        unschedule("checkScrollIndex");
    }
}

// Receives the press published by LevelButton::onLevelButtonClick. The user data points to a local
// variable of that method, so the index must be used here and the pointer not kept. A touch that
// ended elsewhere was a scroll of the list and starts nothing.
void LevelPackScene::CBLevelPackButton(engine::EventCustom* event) {
    PackListView* list = m_list.get();
    const auto* index = event ? static_cast<const int*>(event->getUserData()) : nullptr;
    if (!list || !index || !list->touchEndedWhereItBegan() || m_leaving) {
        return;
    }
    if (*index < 0 || *index >= core::Config::LEVELS_PER_PACK) {
        std::cerr << "level list: level " << *index << " is not in a pack; nothing started\n";
        return;
    }
    SoundUtils::getInstance()->playEfxBtnClick();  // the cards are plain buttons
    // The chosen level goes into the game state before the board screen is opened.
    m_state.startPackLevel(*index);
    startGameplayScreen();
}

void LevelPackScene::startGameplayScreen() {
    engine::Director* d = engine::Director::getInstance();
    if (!d || m_leaving) {
        return;
    }
    leaveOnce(m_leaving, ScreenId::Board, Slide::FromRight, GAMEPLAY_TRANSITION_TIME);
}

void LevelPackScene::CBBtBack(engine::Node*) {
    goBack();
}

// The back key and the back button both end here, so they share the same target and the same
// m_leaving flag.
void LevelPackScene::goBack() {
    leaveOnce(m_leaving, description().back, Slide::None, 0);
}

}  // namespace gui
