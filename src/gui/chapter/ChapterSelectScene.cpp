// ChapterSelectScene: setup on entry, the button map, starting, resuming, the mode switch.
#include "gui/chapter/ChapterSelectScene.h"

#include <array>
#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "core/GameMode.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "gui/chapter/ChapterSceneAnimation.h"
#include "gui/chapter/ChapterSceneUiCreation.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/mainmenu/MainMenuScene.h"
#include "gui/placeholders/PlaceholderScreen.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

#if SUDOKU_HAVE_GAMEPLAY
#include "gui/gameplay/GameplayScene.h"
#endif
#if SUDOKU_HAVE_DIALOGS && __has_include("gui/dialogs/GameDialog.h")
#include "gui/dialogs/GameDialog.h"
#define SUDOKU_HAVE_GAME_DIALOG 1
#else
#include "gui/placeholders/ConfirmPanel.h"
#endif
#if __has_include("gui/tutorial/NewUserExperience.h")
#include "gui/tutorial/NewUserExperience.h"
#else
#include "gui/placeholders/NewUserExperience.h"
#endif

namespace gui {

namespace {
constexpr std::array<const char*, core::GAME_MODE_COUNT> kDifficultyNames = {
    "~Flash~", "~Easy~", "~Medium~", "~Hard~", "~Expert~"};
constexpr const char* kResumeLabel = "txtBtnResume";
constexpr const char* kResumeDisabledLabel = "txtResumeDisable";
constexpr int kConfirmZ = 10;

// Shows or hides the tick mark of a mode button ("promodeNode", "trainingmodeNode").
void showModeTick(engine::Node& screen, const char* modeNode, bool on) {
    if (auto* tick = screen.findChild(std::string(modeNode) + "/" + GUIIDs::SPR_TICK_MARK)) {
        tick->setVisible(on);
    }
}

// The text of a language key, or `fallback` when the language file lacks it.
[[maybe_unused]] std::string localizedOr(const char* key, const char* fallback) {
    std::string text = LocManager::GetInstance()->GetString(key);
    return text.empty() ? fallback : text;
}
}  // namespace

std::string ChapterSelectScene::difficultyName(int mode) {
    return core::isGameMode(mode) ? kDifficultyNames[static_cast<std::size_t>(mode)] : "";
}

std::unique_ptr<engine::Scene> ChapterSelectScene::createScene() {
    // The layout's tick marks are frames of the screen's sheet: it must be there before the
    // layout is read (entering loads it again after emptying the cache).
    if (auto* frames = engine::SpriteFrameCache::getInstance()) {
        frames->addSpriteFramesWithFile(core::Config::CHAPTER_SELECTION_PLIST_FILE);
    }
    // A broken layout (the loader has said why) still leaves the player a way back.
    return loadScreenScene<ChapterSelectSceneReader>(READER_NAME, LAYOUT_FILE, [] {
        return std::unique_ptr<engine::Node>(PlaceholderScreen::create(
            "ChapterSelectScene", "Select Difficulty", [] { return MainMenuScene::createScene(); },
            {}, "This screen could not be loaded. Reinstalling the game should mend it."));
    });
}

std::unique_ptr<ChapterSelectScene> ChapterSelectScene::create() {
    return createOnGameState<ChapterSelectScene>("difficulty screen");
}

ChapterSelectScene::ChapterSelectScene(engine::SettingsStore& store,
                                       const engine::FileSource& files)
    : m_state(store, files) {
    setName("ChapterSelectScene");
}

ChapterSelectScene::~ChapterSelectScene() = default;

void ChapterSelectScene::onEnter() {
    engine::Node::onEnter();
    addBackButtonListener();
    initCocosPListFile();

    ChapterSceneUiCreation::destroyInstance();
    m_createdButtons = ChapterSceneUiCreation::getInstance()->createChapterSceneUi(this);
    for (engine::Button* b : m_createdButtons) {
        b->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
    }

    updateProModeTickMark();
    initResumeBtn();
    initCallbacks();

    engine::Director* d = engine::Director::getInstance();
    if (d) {
        // From here on the game runs at 30 frames a second (the board asks the same).
        d->setAnimationInterval(FRAME_INTERVAL);
    }
    initListeners(this);
    if (d) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    SudokuUtils::scaleFactor(this);

    ChapterSceneAnimation animation;
    animation.initChapterScenAnimation(this, m_createdButtons, m_resumable,
                                       core::toIndex(m_state.getGameMode()),
                                       d ? d->getEventDispatcher() : nullptr);
    onSceneEnter(CHAPTER_SCENE);
}

void ChapterSelectScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getEventDispatcher()->dispatchCustomEvent(core::Events::OPENED_CHAPTER);
        d->getTextureCache()->removeUnusedTextures();
    }
}

void ChapterSelectScene::onExit() {
    removeListeners();
    removeBackKeyListener(m_backListener);
    m_createdButtons.clear();
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void ChapterSelectScene::initCocosPListFile() {
    loadScreenSheets({core::Config::CHAPTER_SELECTION_PLIST_FILE});
}

void ChapterSelectScene::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = addBackKeyListener(*this, [this] { goBack(); });
    }
}

void ChapterSelectScene::initCallbacks() {
    using namespace GUIIDs;
    m_buttonNames = {BTN_FLASH,  BTN_EASY, BTN_MEDIUM,   BTN_HARD,     BTN_EXPERT,
                     BTN_RESUME, BTN_BACK, BTN_TUTORIAL, BTN_PRO_MODE, BTN_TRAINING_MODE};
    m_handlers = {&ChapterSelectScene::startGame,    &ChapterSelectScene::startGame,
                  &ChapterSelectScene::startGame,    &ChapterSelectScene::startGame,
                  &ChapterSelectScene::startGame,    &ChapterSelectScene::resumeGame,
                  &ChapterSelectScene::CBBtnBack,    &ChapterSelectScene::CBBtnTutorial,
                  &ChapterSelectScene::CBBtnProMode, &ChapterSelectScene::CBBtnTrainingMode};
    m_gameModes = {0, 1, 2, 3, 4, 5};

    std::vector<ButtonCallbackMap::Handler> handlers;
    for (NameHandler h : m_handlers) {
        handlers.push_back([this, h](engine::Node* sender) { (this->*h)(sender->getName()); });
    }
    m_callbacks.fill(m_buttonNames, handlers);
    m_gameModeMap.clear();
    for (std::size_t i = 0; i < m_gameModes.size() && i < m_buttonNames.size(); ++i) {
        m_gameModeMap[m_buttonNames[i]] = m_gameModes[i];
    }
}

void ChapterSelectScene::initEventStrings() {
    m_eventStrings.push_back(core::Events::EVENT_DIALOG_CONFIRM);
    m_eventStrings.push_back(core::Events::EVENT_DIALOG_CANCEL);
    m_eventStrings.push_back(core::Events::EVENT_CHAPTERSCENE_ANIMATION_COMPLETE);
}

void ChapterSelectScene::initEventHandlers() {
    m_eventHandlers.push_back([this](engine::EventCustom* e) { CBDialogOk(e); });
    m_eventHandlers.push_back([this](engine::EventCustom* e) { CBDialogCancel(e); });
    m_eventHandlers.push_back([this](engine::EventCustom* e) { CBOnButtonAnimationComplete(e); });
}

void ChapterSelectScene::onClick(engine::Node* sender) {
    // While the confirmation is open only the dialog reacts.
    if (!sender || m_confirmDialog || m_leaving) {
        return;
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    onBtnClick(sender->getName());
    m_callbacks.dispatch(sender);
}

void ChapterSelectScene::updateProModeTickMark() {
    showModeTick(*this, GUIIDs::NODE_TRAINING_MODE, m_state.IsTrainingModeOpened());
    showModeTick(*this, GUIIDs::NODE_PRO_MODE, m_state.IsProModeOpened());
}

void ChapterSelectScene::initResumeBtn() {
    m_resumable = m_state.getCanResumeGame();
    toggleResumeBtn(m_resumable);
}

void ChapterSelectScene::toggleResumeBtn(bool on) {
    if (auto* resume = getChildByName<engine::Button>(GUIIDs::BTN_RESUME)) {
        resume->setEnabled(on);
    }
    if (on) {
        if (auto* label = getChildByName(kResumeLabel)) {
            label->setVisible(true);
        }
    } else if (auto* label = getChildByName(kResumeDisabledLabel)) {
        label->setVisible(true);
    }
}

void ChapterSelectScene::startGame(const std::string& name) {
    if (!m_resumable) {
        launchFreshGame(name);
        return;
    }
    m_pendingButton = name;
#if SUDOKU_HAVE_GAME_DIALOG
    m_confirmDialog = addChild(GameDialog::createScene(), kConfirmZ);
#else
    m_confirmDialog = addChild(
        ConfirmPanel::create(
            {localizedOr("lblGameDlgHeading", "Are you sure?"),
             localizedOr("lblDlgResumeInfo", "Starting a new game will discard your saved game."),
             localizedOr("lblDlgOk", "OK"), core::Events::EVENT_DIALOG_CONFIRM,
             localizedOr("lblDlgCancel", "Cancel"), core::Events::EVENT_DIALOG_CANCEL, nullptr}),
        kConfirmZ);
#endif
}

void ChapterSelectScene::CBDialogOk(engine::EventCustom*) {
    removeConfirmDialog();
    launchFreshGame(m_pendingButton);
}

void ChapterSelectScene::CBDialogCancel(engine::EventCustom*) {
    removeConfirmDialog();
}

void ChapterSelectScene::CBOnButtonAnimationComplete(engine::EventCustom*) {}

void ChapterSelectScene::removeConfirmDialog() {
    if (engine::Node* dialog = m_confirmDialog.get()) {
        removeChild(dialog, true);
    }
    m_confirmDialog.reset();
}

void ChapterSelectScene::launchFreshGame(const std::string& name) {
    auto it = m_gameModeMap.find(name);
    if (it == m_gameModeMap.end() || !core::isGameMode(it->second)) {
        std::cerr << "difficulty screen: \"" << name << "\" is not a difficulty\n";
        return;
    }
    m_state.startFreshGame(static_cast<core::GAME_MODE>(it->second));
    startGameplayScreen();
}

void ChapterSelectScene::resumeGame(const std::string&) {
    if (!m_resumable) {
        return;  // a disabled button cannot be pressed; nothing to continue
    }
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_BTN_RESUME);
    }
    startGameplayScreen();
}

void ChapterSelectScene::CBBtnBack(const std::string&) {
    goBack();
}

void ChapterSelectScene::CBBtnTutorial(const std::string&) {
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getEventDispatcher()->dispatchCustomEvent(core::Events::EVENT_BTN_TUTORIAL);
    }
    launchTutorial(true);
}

void ChapterSelectScene::CBBtnProMode(const std::string&) {
    if (m_state.IsProModeOpened()) {
        return;
    }
    showModeTick(*this, GUIIDs::NODE_PRO_MODE, true);
    m_state.choosePlayMode(true);
    showModeTick(*this, GUIIDs::NODE_TRAINING_MODE, false);
    forgetResumableGame();
}

void ChapterSelectScene::forgetResumableGame() {
    if (auto* label = getChildByName(kResumeLabel)) {
        label->setVisible(false);
    }
    toggleResumeBtn(false);
    m_resumable = false;
    if (auto* status = getChildByName(LocGUIID::TXT_GAME_STATUS)) {
        status->setVisible(false);  // nothing is in progress any more
    }
}

void ChapterSelectScene::CBBtnTrainingMode(const std::string&) {
    if (m_state.IsTrainingModeOpened()) {
        return;
    }
    showModeTick(*this, GUIIDs::NODE_TRAINING_MODE, true);
    m_state.choosePlayMode(false);
    showModeTick(*this, GUIIDs::NODE_PRO_MODE, false);
    forgetResumableGame();
}

void ChapterSelectScene::replaceScene(std::unique_ptr<engine::Scene> scene, float seconds,
                                      bool fromRight) {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !scene || m_leaving) {
        return;
    }
    m_leaving = true;
    if (fromRight) {
        d->replaceScene(engine::TransitionSlideInR::create(seconds, std::move(scene)));
    } else {
        d->replaceScene(engine::TransitionSlideInL::create(seconds, std::move(scene)));
    }
}

void ChapterSelectScene::goBack() {
    replaceScene(MainMenuScene::createScene(), core::Config::TRANSITION_TIME, false);
}

void ChapterSelectScene::launchTutorial(bool fromMenu) {
    replaceScene(NewUserExperience::createScene(fromMenu), core::Config::TRANSITION_TIME, true);
}

void ChapterSelectScene::startGameplayScreen() {
    const std::string themeFile = m_state.getSelectedThemeFile();
#if SUDOKU_HAVE_GAMEPLAY
    replaceScene(GameplayContainer::createScene(themeFile), GAMEPLAY_TRANSITION_TIME, true);
#else
    replaceScene(PlaceholderScreen::createScene("GameplayScene", "Board (" + themeFile + ")",
                                                [] { return ChapterSelectScene::createScene(); }),
                 GAMEPLAY_TRANSITION_TIME, true);
#endif
}

}  // namespace gui
