// ChapterSelectScene: setup on entry, the button map, starting, resuming, the mode switch.
#include "gui/chapter/ChapterSelectScene.h"

#include <array>
#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "core/GameMode.h"
#include "core/session/SavedGame.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "gui/chapter/ChapterSceneAnimation.h"
#include "gui/chapter/ChapterSceneUiCreation.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "gui/dialogs/DiscardGameDialog.h"
#include "gui/dialogs/GameDialog.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace gui {

namespace {
// Runs the difficulty screen from entry to exit. onEnter builds the buttons from the layout's
// placeholders and binds the description's buttons and events; a press then goes through onClick,
// which finds the handler by the button's name. Handlers change the game state in m_state or leave
// through goTo. m_resumable, read on entry, decides whether a new game or a switch of mode may
// need a question first. The dialogs answer by custom events, so m_pendingButton and m_pendingPro
// keep what was asked until the answer comes.
constexpr std::array<const char*, core::GAME_MODE_COUNT> kDifficultyNames = {
    "~Flash~", "~Easy~", "~Medium~", "~Hard~", "~Expert~"};
constexpr const char* kResumeLabel = "txtBtnResume";
constexpr const char* kResumeDisabledLabel = "txtResumeDisable";
constexpr int kConfirmZ = 10;

// Shows or hides the tick mark of a mode button ("promodeNode", "trainingmodeNode").
void showModeTick(engine::Node& screen, const char* modeNode, bool on) {
    // The path reads, for example, "promodeNode/sprTickMark"; when the layout has no such child,
    // nothing is changed.
    if (auto* tick = screen.findChild(std::string(modeNode) + "/" + GUIIDs::SPR_TICK_MARK)) {
        tick->setVisible(on);
    }
}

// The difficulty of each difficulty button.
int difficultyOf(std::string_view button) {
    using namespace GUIIDs;
    // The order must follow core::GAME_MODE, because the index found here is later cast to it:
    // "btnMedium" stands at index 2 and so gives 2. kDifficultyNames is indexed by the same
    // number.
    constexpr std::array<const char*, core::GAME_MODE_COUNT> kButtons = {
        BTN_FLASH, BTN_EASY, BTN_MEDIUM, BTN_HARD, BTN_EXPERT};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        if (button == kButtons[i]) {
            return static_cast<int>(i);
        }
    }
    // Not an index: launchFreshGame tests the result with isGameMode before it casts.
    return -1;
}

// A button handler called with the pressed button's name.
template <void (ChapterSelectScene::*handler)(const std::string&)>
void byName(ChapterSelectScene& screen, engine::Node* sender) {
    (screen.*handler)(sender->getName());
}
}  // namespace

// Built on the first call and kept for the life of the process, so the references handed to the
// loader and to bindEvents stay valid. The five difficulty buttons share startGame, which tells
// them apart by name, and both dialogs' cancel events share CBDialogCancel.
const ScreenDescription<ChapterSelectScene>& ChapterSelectScene::description() {
    using namespace GUIIDs;
    using S = ChapterSelectScene;
    static const ScreenDescription<S> d{
        .id = ScreenId::Difficulty,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        // The layout's tick marks are frames of the screen's sheet.
        .sheets = {core::Config::CHAPTER_SELECTION_PLIST_FILE},
        .sheetsBeforeLayout = true,
        .standInTitle = "Select Difficulty",
        .back = ScreenId::MainMenu,
        .buttons = {{BTN_FLASH, byName<&S::startGame>},
                    {BTN_EASY, byName<&S::startGame>},
                    {BTN_MEDIUM, byName<&S::startGame>},
                    {BTN_HARD, byName<&S::startGame>},
                    {BTN_EXPERT, byName<&S::startGame>},
                    {BTN_RESUME, byName<&S::resumeGame>},
                    {BTN_BACK, byName<&S::CBBtnBack>},
                    {BTN_TUTORIAL, byName<&S::CBBtnTutorial>},
                    {BTN_PRO_MODE, byName<&S::CBBtnProMode>},
                    {BTN_TRAINING_MODE, byName<&S::CBBtnTrainingMode>}},
        .events = {{core::Events::EVENT_DIALOG_CONFIRM, &S::CBDialogOk},
                   {core::Events::EVENT_DIALOG_CANCEL, &S::CBDialogCancel},
                   {core::Events::EVENT_DISCARD_GAME_CONFIRM, &S::CBDiscardOk},
                   {core::Events::EVENT_DISCARD_GAME_CANCEL, &S::CBDialogCancel},
                   {core::Events::EVENT_CHAPTERSCENE_ANIMATION_COMPLETE,
                    &S::CBOnButtonAnimationComplete}}};
    return d;
}

std::string ChapterSelectScene::difficultyName(int mode) {
    // The range is tested before the cast, since a negative mode would become a huge index.
    return core::isGameMode(mode) ? kDifficultyNames[static_cast<std::size_t>(mode)] : "";
}

std::unique_ptr<engine::Scene> ChapterSelectScene::createScene() {
    return loadDescribedScene(description());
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

// The order matters: the sheets are loaded before the widgets are made, the widgets exist before
// the ticks, labels and callbacks are set up, and the animation comes late because it is given the
// buttons and m_resumable.
void ChapterSelectScene::onEnter() {
    engine::Node::onEnter();
    addBackButtonListener();
    initCocosPListFile();

    ChapterSceneUiCreation::destroyInstance();
    m_createdButtons = ChapterSceneUiCreation::getInstance()->createChapterSceneUi(this);
    for (engine::Button* b : m_createdButtons) {
        // These buttons are made in code, so they are given onClick here and not through the
        // layout's callback look-up.
        b->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
    }

    updateProModeTickMark();
    // Looks up the resume button and its labels by name among the children, so it has to follow
    // createChapterSceneUi.
    initResumeBtn();
    initCallbacks();

    engine::Director* d = engine::Director::getInstance();
    if (d) {
        // From here on the game runs at 30 frames a second (the board asks the same).
        d->setAnimationInterval(FRAME_INTERVAL);
    }
    // initListeners drops what it registered before, so entering again does not double the
    // handlers.
    initListeners(this, bindEvents(*this, description()));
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
        // Waits for the end of the transition, as the screen before may still be drawing with its
        // textures until then.
        d->getTextureCache()->removeUnusedTextures();
    }
}

void ChapterSelectScene::onExit() {
    removeListeners();
    removeBackKeyListener(m_backListener);
    // The vector holds plain pointers to child nodes, so it is emptied before the children are
    // removed.
    m_createdButtons.clear();
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void ChapterSelectScene::initCocosPListFile() {
    loadScreenSheets(description().sheets);
}

void ChapterSelectScene::addBackButtonListener() {
    // onExit resets the pointer, so a later entry binds again; without a director it stays null.
    if (!m_backListener) {
        m_backListener = addBackKeyListener(*this, [this] { goBack(); });
    }
}

void ChapterSelectScene::initCallbacks() {
    m_callbacks.clear();
    m_callbacks.bind(*this, description().buttons);
}

void ChapterSelectScene::onClick(engine::Node* sender) {
    // While the confirmation is open only the dialog reacts.
    if (!sender || m_confirmDialog || m_leaving) {
        return;
    }
    // The sound and onBtnClick come before the handler, and also for a button that has none, since
    // the result of dispatch is not used.
    SoundUtils::getInstance()->playEfxBtnClick();
    onBtnClick(sender->getName());
    m_callbacks.dispatch(sender);
}

void ChapterSelectScene::updateProModeTickMark() {
    showModeTick(*this, GUIIDs::NODE_TRAINING_MODE, m_state.IsTrainingModeOpened());
    showModeTick(*this, GUIIDs::NODE_PRO_MODE, m_state.IsProModeOpened());
}

// Keeps a copy of the answer in m_resumable, which the later decisions of this screen read. Code
// that ends the saved game during the visit must clear the copy too, as forgetResumableGame does.
void ChapterSelectScene::initResumeBtn() {
    m_resumable = m_state.getCanResumeGame();
    toggleResumeBtn(m_resumable);
}

// Shows the label that fits the new state but does not hide the other one; forgetResumableGame
// hides the active label itself before it calls this with false.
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

// With a game to resume, nothing is started yet: pressing "btnMedium" stores that name and opens
// the dialog, and CBDialogOk later launches mode 2 from it.
void ChapterSelectScene::startGame(const std::string& name) {
    if (!m_resumable) {
        launchFreshGame(name);
        return;
    }
    m_pendingButton = name;
    m_confirmDialog = addChild(GameDialog::createScene(), kConfirmZ);
}

void ChapterSelectScene::CBDialogOk(engine::EventCustom*) {
    removeConfirmDialog();
    launchFreshGame(m_pendingButton);
}

// Serves both dialogs. The pending values are left as they are, because the next question
// overwrites its own before it opens.
void ChapterSelectScene::CBDialogCancel(engine::EventCustom*) {
    removeConfirmDialog();
}

void ChapterSelectScene::CBOnButtonAnimationComplete(engine::EventCustom*) {}

void ChapterSelectScene::removeConfirmDialog() {
    if (engine::Node* dialog = m_confirmDialog.get()) {
        removeChild(dialog, true);
    }
    // onClick ignores presses while this handle is set, so resetting it makes the buttons react
    // again.
    m_confirmDialog.reset();
}

// Both ways to a new game end here: straight from startGame, or from CBDialogOk after the
// question. "btnHard" gives mode 3; an unknown name is logged and neither the state nor the screen
// changes.
void ChapterSelectScene::launchFreshGame(const std::string& name) {
    const int mode = difficultyOf(name);
    if (!core::isGameMode(mode)) {
        std::cerr << "difficulty screen: \"" << name << "\" is not a difficulty\n";
        return;
    }
    m_state.startFreshGame(static_cast<core::GAME_MODE>(mode));
    startGameplayScreen();
}

// Unlike launchFreshGame it leaves m_state untouched: it sends the event and slides to the board.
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
    // Pressing the mode already in use must do nothing, since going on would end the game in
    // progress.
    if (m_state.IsProModeOpened()) {
        return;
    }
    askToSwitchPlayMode(true);
}

// The switch throws the saved game away: with moves made the player is asked first.
void ChapterSelectScene::askToSwitchPlayMode(bool pro) {
    // Both conditions are needed for the question: a resumable game without moves is given up
    // unasked. If the dialog cannot be made, the switch also goes ahead at once.
    if (m_resumable && core::resumableGameHoldsMoves(m_state)) {
        if (auto question = DiscardGameDialog::createScene(DiscardGameDialog::Reason::ModeSwitch)) {
            m_pendingPro = pro;
            m_confirmDialog = addChild(std::move(question), kConfirmZ);
            return;
        }
    }
    switchPlayMode(pro);
}

// Sets the two ticks to opposite values, so pro = true shows the pro tick and hides the training
// one. Because m_resumable is cleared at the end, the next difficulty press starts a game without
// asking.
void ChapterSelectScene::switchPlayMode(bool pro) {
    showModeTick(*this, GUIIDs::NODE_PRO_MODE, pro);
    m_state.choosePlayMode(pro);
    showModeTick(*this, GUIIDs::NODE_TRAINING_MODE, !pro);
    forgetResumableGame();
}

void ChapterSelectScene::CBDiscardOk(engine::EventCustom*) {
    // Without an open question m_pendingPro may be left from an earlier one, so the event is
    // ignored.
    if (!m_confirmDialog) {
        return;
    }
    removeConfirmDialog();
    switchPlayMode(m_pendingPro);
}

void ChapterSelectScene::forgetResumableGame() {
    // Hidden here because toggleResumeBtn(false) shows the disabled label but leaves this one
    // visible.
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
    askToSwitchPlayMode(false);
}

void ChapterSelectScene::goTo(ScreenId screen, Slide slide, float seconds, const ScreenArgs& args) {
    // Nothing in this class clears m_leaving, so after the first change of screen onClick ignores
    // further presses.
    leaveOnce(m_leaving, screen, slide, seconds, args);
}

void ChapterSelectScene::goBack() {
    goTo(description().back, Slide::FromLeft, core::Config::TRANSITION_TIME);
}

void ChapterSelectScene::launchTutorial(bool fromMenu) {
    ScreenArgs args;
    args.fromTutorialButton = fromMenu;
    goTo(ScreenId::Tutorial, Slide::FromRight, core::Config::TRANSITION_TIME, args);
}

void ChapterSelectScene::startGameplayScreen() {
    goTo(ScreenId::Board, Slide::FromRight, GAMEPLAY_TRANSITION_TIME);
}

}  // namespace gui
