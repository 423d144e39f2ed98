// GameplayScene lifecycle: opening, entering in order, the game clock, the event table,
// button dispatch, dialog slots and the back key, leaving, and fitting to the frame shape.
#include "gui/gameplay/GameplayScene.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "core/Config.h"
#include "core/EventUtils.h"
#include "core/Events.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/common/BackKey.h"
#include "gui/gameplay/GameplayDialogs.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayKeys.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace E = core::Events;
using core::Cell;

namespace {
// About 30 frames a second while the board is running; onExit puts back 60 for the other screens.
constexpr double kBoardFrameInterval = 0.033333335;
constexpr float kTransitionTime = core::Config::TRANSITION_TIME;
// One millisecond, so a rebuilt board appears to replace the old one at once instead of sliding
// in.
constexpr float kRebuildTransitionTime = 0.001f;
constexpr const char* kClockKey = "gameplayTimer";
}  // namespace

// ---------------------------------------------------------------------------------------
// Opening

std::unique_ptr<engine::Scene> GameplayContainer::createScene(std::string_view themeFile) {
    // Remembers which layout was opened last. initCocosPListFile compares it with the selected
    // theme to tell whether the sheet loaded here can still be used.
    s_themeFile = std::string(themeFile);
    // The layout names frames of the theme's sheet, so the sheet has to be there before the
    // layout is read; the scene loads it again on entering, as every screen does.
    engine::Director* d = engine::Director::getInstance();
    if (d && d->getSettingsStore() && d->getFileSource()) {
        // A short-lived state object, used to learn the selected theme: the scene and its session
        // do not exist yet at this point.
        core::GameStateManager probe(*d->getSettingsStore(), *d->getFileSource());
        loadScreenSheets({core::Config::boardSheet(probe.getSelectedTheme())});
    }
    auto scene = loadScreenScene<GameplaySceneReader>(READER_NAME, themeFile);
    if (scene->getChildrenCount() == 0) {
        // The loader has said what is wrong with the layout; the player goes back to the menu
        // instead of being left on an empty screen.
        std::cerr << "GameplayContainer: the board \"" << themeFile
                  << "\" cannot be shown; back to the main menu\n";
        return leaveSceneForBrokenBoard();
    }
    return scene;
}

// The constructor takes references, so a missing store or file source has to be caught here,
// before the pointers are dereferenced. The caller gets null in that case.
std::unique_ptr<GameplayScene> GameplayScene::create() {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        std::cerr << "GameplayScene: no settings store or resource files; the board cannot open\n";
        return nullptr;
    }
    return std::make_unique<GameplayScene>(*d->getSettingsStore(), *d->getFileSource(),
                                           *d->getEventDispatcher());
}

// m_state and m_game are obtained from m_session. Members are initialised in the order they are
// declared, whatever the order written here, so m_session has to stay declared ahead of both.
GameplayScene::GameplayScene(engine::SettingsStore& store, const engine::FileSource& files,
                             engine::EventDispatcher& events)
    : m_events(events),
      m_session(store, files, events),
      m_state(m_session.state()),
      m_game(m_session.game()) {}

GameplayScene::~GameplayScene() {
    // The bindings capture this scene's pointer, so none may remain in the dispatcher once the
    // scene is gone.
    removeListeners();
}

// Replaces the whole scene with one built from the settings store. Callers therefore record a
// changed theme, a discarded game or a kept rank before calling it. What comes back may also be
// the menu, when the board's layout cannot be shown.
void GameplayScene::startGameplayScreen() {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !d->getSettingsStore() || !d->getFileSource()) {
        return;
    }
    core::GameStateManager state(*d->getSettingsStore(), *d->getFileSource());
    auto scene = GameplayContainer::createScene(state.getSelectedThemeFile());
    d->replaceScene(engine::TransitionSlideInR::create(kRebuildTransitionTime, std::move(scene)));
}

engine::Node* GameplayScene::child(const char* name) const {
    return getChildByName(name);
}

// ---------------------------------------------------------------------------------------
// Entering

void GameplayScene::onEnter() {
    engine::Node::onEnter();
    // A scene can be entered more than once, for example after another scene pushed over it is
    // popped. The board is built the first time; building it again would add its buttons, views
    // and listeners twice.
    if (m_built) {
        reenter();
        return;
    }
    m_built = true;
    mode = m_state.getGameMode();
    SoundUtils::getInstance()->preloadGameplayEffects();
    addBackButtonListener();
    addGameplayKeys(*this);
    createMultiplayerUi();
    // Comes before the sheet check and the interface, since initCocosPListFile and createBkg both
    // choose by m_theme, which is set here.
    initMemberVars();
    initCocosPListFile();
    initListeners(this, eventBindings(), &m_events);
    initGamePlayUi();
    initGameView();
    m_session.markResumable();
    // Runs after the interface and the grid exist, because it shows or hides nodes that belong to
    // them and sets the undo and redo buttons.
    initWrongAttempts();
    checkHintTimer();
    initAnalytics(m_events, this);
    startRankTimer();
    initTouchHandlers();
    if (engine::Director* d = engine::Director::getInstance()) {
        d->setAnimationInterval(kBoardFrameInterval);
    }
    uiScaleFactor();
}

// A scene pushed over the board has been popped: the board is built and its game goes on,
// so only what onExit took away comes back. Its schedules (clock, hint countdown, host
// poll, the rank display's polls) were only paused while it was covered.
void GameplayScene::reenter() {
    // The clock resumes if it was running when the board was covered. With a settings dialog open,
    // openDialog had already paused it, so it stays still on return until closing the dialog calls
    // initTimer.
    if (m_clockWasRunning) {
        m_session.resume();
    }
    addBackButtonListener();
    // A board that had already dropped its listeners before onExit, as goBack does, must not start
    // hearing events again.
    if (m_listenAgain) {
        initListeners(this, eventBindings(), &m_events);
    }
    // onExit detaches the touch listener but keeps the handle, which shows here that one was in
    // place. initTouchHandlers then makes a fresh one.
    if (m_touchListener) {
        initTouchHandlers();
    }
    if (engine::Director* d = engine::Director::getInstance()) {
        d->setAnimationInterval(kBoardFrameInterval);
    }
}

void GameplayScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    if (m_entered) {
        // Back from a covering scene: the notes log and the opening reports are not redone.
        onSceneEnter(GAMEPLAY_SCENE);
        return;
    }
    m_entered = true;
    initAutoFillNotes();
    core::EventUtils::dispatchEvent(m_events, E::OPENED_GAMEPLAY);
    if (engine::Director* d = engine::Director::getInstance()) {
        // The unused textures are dropped after the transition and not in onEnter, when the
        // outgoing screen may still be drawn with its own.
        d->getTextureCache()->removeUnusedTextures();
    }
    onSceneEnter(GAMEPLAY_SCENE);
    proMode(m_state.IsProModeOpened());
}

void GameplayScene::onExit() {
    // Schedules are kept: they wait while the board is not running (a covering scene) and
    // go with the board when it is left.
    m_listenAgain = listenerCount() > 0;
    // The game time stands still while the board is covered, as its clock's schedule does.
    m_clockWasRunning = m_session.isClockRunning();
    // The two flags above are taken before this pause and the removal below. Read afterwards, they
    // would report a stopped clock and no listeners, and reenter would restore neither.
    m_session.pause();
    removeListeners();
    removeBackKeyListener(m_keyListener);
    if (engine::Director* d = engine::Director::getInstance()) {
        if (m_touchListener) {
            d->getInputDispatcher()->removeEventListener(m_touchListener.get());
        }
        d->setAnimationInterval(1.0 / 60);
    }
    engine::Node::onExit();
}

// Guarded by the handle, so a second call while the listener exists does not make one press of the
// back key act twice.
void GameplayScene::addBackButtonListener() {
    if (!m_keyListener) {
        m_keyListener = addBackKeyListener(*this, [this] { handleBackButton(); });
    }
}

void GameplayScene::createMultiplayerUi() {
    if (engine::Node* n = child(GUIIDs::MULTIPLAYER_NODE)) {
        n->setVisible(false);
    }
}

// Settles the theme values that later steps depend on. The theme is kept as an index, which also
// picks the report name, so that table needs an entry for each theme. Indexes 6 and 7 are the dark
// ones.
void GameplayScene::initMemberVars() {
    m_theme = core::toIndex(m_state.getSelectedTheme());
    platform::AnalyticsManager::selectedTheme(
        GUIIDs::THEME_REPORT_NAMES[static_cast<std::size_t>(m_theme)]);
    m_dark = m_theme == 6 || m_theme == 7;
    // This label is used as a carrier for the layout's note colour. If a layout lacks it,
    // m_noteColour keeps the value it already had.
    if (auto* colours = getChildByName<engine::Label>(GUIIDs::LBL_COLOR_NOTES)) {
        const engine::Color4B& c = colours->getTextColor();
        m_noteColour = {c.r, c.g, c.b};
    }
}

void GameplayScene::initCocosPListFile() {
    engine::Director* d = engine::Director::getInstance();
    if (!d) {
        return;
    }
    // Both conditions are needed to skip the load: the sheet must be in the cache, and the layout
    // opened last must be that of the theme selected now. Otherwise the sheet for m_theme is
    // loaded here.
    const std::string_view sheet = core::Config::boardSheet(static_cast<core::THEME_TYPE>(m_theme));
    // Opening the board has just emptied the cache and loaded this sheet for the layout.
    if (d->getSpriteFrameCache()->isSpriteFramesWithFileLoaded(sheet) &&
        GameplayContainer::s_themeFile == m_state.getSelectedThemeFile()) {
        return;
    }
    loadScreenSheets({sheet});
}

void GameplayScene::initGamePlayUi() {
    createBkg();
    // The layout holds plain placeholder nodes for these two buttons. createBtn takes the name and
    // position from the placeholder, and the button is added to the scene itself at the
    // placeholder's depth. A layout without the placeholder simply has no such button.
    if (engine::Node* p = child("btnThemesNode")) {
        addChild(createBtn(p), p->getLocalZOrder());
    }
    if (engine::Node* p = child("btnSettingsNode")) {
        addChild(createBtn(p), p->getLocalZOrder());
    }
    createMistakesNode();
    createHintBtns();
    createTimerSpr();
    initSpeechBubble();
    createProModelabels();
    createExplainButton();
    // Position nudges of the older layouts are not applied: these layouts place the pads
    // and the header the same way in both modes.
}

// Creates the views first and then fills them from the game. The board starts with the number pad
// up, both note pads hidden, the pencil button shown and the pen button hidden. The clock starts
// running here through initTimer.
void GameplayScene::initGameView() {
    createGridView();
    createfooterView();
    createFloatingView();
    initGridView();
    toggleNumpad(true);
    toggleSelectableNotespad(false);
    toggleUnSelectableNotespad(false);
    initBrokenRun();
    initTimer();
    initScore();
    initHints();
    togglePenModeBtn(false);
    togglePencilModeBtn(true);
    for (int d = 1; d <= 9; ++d) {
        updateDigitsLeft(d);
    }
    initNumberPaintNumpadView();
    initNumpadVisibility();
}

void GameplayScene::initTouchHandlers() {
    engine::Director* d = engine::Director::getInstance();
    if (!d) {
        return;
    }
    // An earlier listener is taken out first, because this runs again whenever an info layer opens
    // and on re-entry; two listeners would both answer the same tap.
    if (m_touchListener) {
        d->getInputDispatcher()->removeEventListener(m_touchListener.get());
    }
    m_touchListener = engine::EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    // Returning true claims the touch. Without that, the end of the touch, which closes the info
    // layers, would not be delivered.
    m_touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    m_touchListener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    // Closes whichever info layer is open. With neither open the tap has no effect here, which
    // matters because the listener is in place from the first entry on.
    m_touchListener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (getDialog(Slot::GameInfo)) {
            removeGameInfo();
        }
        if (getDialog(Slot::RankInfo)) {
            removeRankInfo();
        }
    };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener, this);
}

void GameplayScene::uiScaleFactor() {
    if (engine::Director* d = engine::Director::getInstance()) {
        fitToFrame(*this, d->getFrameSize());
    }
}

// Sets a scale on the root's direct children for frames whose shape differs from 480 by 800; the
// listed backgrounds and headers are left alone. It takes any root and sets absolute scales, so
// running it twice gives the same result.
void GameplayScene::fitToFrame(engine::Node& root, engine::Size frame) {
    // Guards the divisions below against an empty frame.
    if (frame.width <= 0 || frame.height <= 0) {
        return;
    }
    float r = frame.height / frame.width;
    // 800 / 480: the frame has the design's shape, where either formula would give 1.
    if (r == 1.6666666f) {
        return;
    }
    auto listed = [](const std::string& name, std::initializer_list<std::string_view> names) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (engine::Node* c : root.getChildren()) {
        if (r > 1.6666666f) {
            if (!listed(c->getName(), {"bkgNode", "sprMask", "bkg", "bkgMask", "bkgInfoSlider",
                                       "titleNode", "gameplayHeader"})) {
                // For taller frames. At 1080 by 2160 the ratio is 2, so the height scale is 800 /
                // (2 * 480), about 0.83.
                c->setScaleY(800.0f / (r * 480.0f));
            }
        } else if (!listed(c->getName(),
                           {"bkgNode", "sprMask", "bkg", "bkgMask", "gameplayHeader", "txtNode"})) {
            // For wider frames. At 1536 by 2048 the width is 0.75 of the height, so the width
            // scale is 480 / (0.75 * 800) = 0.8.
            c->setScaleX(480.0f / ((frame.width / frame.height) * 800.0f));
        }
    }
}

void GameplayScene::initAutoFillNotes() {
    m_session.restoreNoteLog();
}

// The shortened name does two jobs: it gives the image names in the sheet, and it becomes the
// button's name, by which onClick finds the handler. The placeholder's name must end in a
// four-letter suffix, since the last four characters are cut unseen. The pressed image also stands
// for the disabled state. The caller owns the button until it adds it to the scene.
std::unique_ptr<engine::Button> GameplayScene::createBtn(engine::Node* placeholder) {
    std::string name = placeholder->getName();
    name.resize(name.size() - 4);  // "btnThemesNode" → "btnThemes"
    auto btn = engine::Button::create(name + ".png", name + "-down.png", name + "-down.png",
                                      engine::TextureResType::PLIST);
    btn->setName(name);
    btn->setPosition(placeholder->getPosition());
    btn->addClickEventListener([this](engine::Node* sender) { onClick(sender); });
    return btn;
}

void GameplayScene::createBkg() {
    engine::Node* holder = child(GUIIDs::BKG_NODE);
    if (!holder) {
        return;
    }
    std::unique_ptr<engine::Node> bkg;
    // Theme 7 stretches a nine-part frame to the full 480 by 800 and tints it. The others use a
    // plain sprite enlarged 4 times for theme 6 and 2 times for the rest.
    if (m_theme == 7) {
        auto s9 = engine::Scale9Sprite::createWithSpriteFrameName("bkg.png");
        s9->setContentSize({480, 800});
        s9->setColor({247, 231, 178});
        bkg = std::move(s9);
    } else {
        auto s = engine::Sprite::createWithSpriteFrameName("bkg.png");
        s->setScale(m_theme == 6 ? 4.0f : 2.0f);
        bkg = std::move(s);
    }
    bkg->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    bkg->setName(GUIIDs::BKG);
    // A negative depth keeps the background behind the scene's other children, whose default depth
    // is 0.
    holder->setLocalZOrder(-10);
    holder->addChild(std::move(bkg));
}

// ---------------------------------------------------------------------------------------
// The game clock

// The game time is read from the director's play time, so it is right however often the
// clock is looked at. A shown clock is redrawn each second; a hidden one wakes the game only
// when the multiplier may decay (every MULTIPLIER_TIME_TRIGGER seconds of play), and every move
// counts the time up to it first.
void GameplayScene::initTimer() {
    const bool shown = !m_state.getHideTimer();
    if (engine::Node* t = child(GUIIDs::TIMER_NODE)) {
        t->setVisible(shown);
    }
    // The time source is given to the session once; later calls find it there and just resume it.
    if (engine::Director* d = engine::Director::getInstance(); d && !m_session.hasClock()) {
        m_session.setClock([d] { return d->getPlayTime(); });
    }
    // The clock goes on from where it stopped: time already counted is never counted again.
    m_session.resume();
    updateTimerText();
    m_clockEverySecond = shown;
    if (shown) {
        schedule([this](float dt) { timer(dt); }, 1.0f, engine::Node::REPEAT_FOREVER, 0, kClockKey);
    } else {
        const int trigger = core::Config::MULTIPLIER_TIME_TRIGGER;
        // Seconds left until the next multiple of the trigger, from 1 up to the trigger itself.
        // With a trigger of 10 and 23 seconds played it is 10 - 3 = 7, so the first wake falls at
        // 30 and later ones 10 seconds apart. Exactly on a multiple it waits a full trigger.
        const int next = trigger - m_session.elapsedSeconds() % trigger;
        schedule([this](float dt) { timer(dt); }, static_cast<float>(trigger),
                 engine::Node::REPEAT_FOREVER, static_cast<float>(next), kClockKey);
    }
    if (m_hintCountdownRuns) {
        startHintCountdown();  // goes on with the clock's second when there is one
    }
}

// The counterpart of initTimer. The every-second flag is cleared before the hint countdown is
// restarted, because by then there is no clock second for it to share.
void GameplayScene::pauseTimer() {
    unschedule(kClockKey);
    m_clockEverySecond = false;
    m_session.pause();
    if (m_hintCountdownRuns) {
        startHintCountdown();  // on its own timer while the clock stands
    }
}

// The elapsed argument is ignored, since the session reads the time from its own clock. When the
// clock wakes each second and a hint countdown runs, one call advances both and hintSecond gets
// the result, so the countdown needs no timer of its own.
void GameplayScene::timer(float) {
    if (m_clockEverySecond && m_hintCountdownRuns) {
        hintSecond(m_session.tickWithCountdown());
    } else {
        m_session.tick();
    }
    updateTimerText();
}

// The win is recorded with the last right digit; this only makes sure it is.
void GameplayScene::saveStats() {
    m_session.recordWin();
}

// ---------------------------------------------------------------------------------------
// Event wiring

std::vector<EventBinding> GameplayScene::eventBindings() {
    using Ev = engine::EventCustom;
    // Two small adapters for the table below. This one binds a handler that takes just the event;
    // the next also fixes a bool, so that one handler can serve a pair of opposite events such as
    // select and unselect.
    auto on = [this](void (GameplayScene::*fn)(Ev*)) {
        return [this, fn](Ev* e) { (this->*fn)(e); };
    };
    auto flag = [this](void (GameplayScene::*fn)(Ev*, bool), bool value) {
        return [this, fn, value](Ev* e) { (this->*fn)(e, value); };
    };
    auto theme = [this](core::THEME_TYPE t) { return [this, t](Ev*) { switchTheme(t); }; };
    // Built afresh for each registration, on the first entry and again in reenter. Every entry
    // that captures this scene depends on removeListeners being called before the scene dies.
    std::vector<EventBinding> bindings{
        {E::EVENT_EMPTY_CELL_SELECTED, on(&GameplayScene::CBEmptyCellSelect)},
        {E::EVENT_EMPTY_CELL_UNSELECTED, on(&GameplayScene::CBEmptyCellUnSelect)},
        {E::EVENT_FILLED_CELL_SELECTED, on(&GameplayScene::CBFilledCellSelect)},
        {E::EVENT_FILLED_CELL_UNSELECTED, on(&GameplayScene::CBFilledCellUnSelect)},
        {E::EVENT_EMPTY_CELL_SELECT_ROW_COL, flag(&GameplayScene::CBEmptyCellSelectRowCol, true)},
        {E::EVENT_EMPTY_CELL_UNSELECT_ROW_COL,
         flag(&GameplayScene::CBEmptyCellSelectRowCol, false)},
        {E::EVENT_FILLED_CELL_SELECT_MATCHING,
         flag(&GameplayScene::CBFilledCellSelectMatching, true)},
        {E::EVENT_FILLED_CELL_UNSELECT_MATCHING,
         flag(&GameplayScene::CBFilledCellSelectMatching, false)},
        {E::EVENT_CELL_COMPLETED, on(&GameplayScene::CBCellCompleted)},
        {E::EVENT_GAME_COMPLETED, [this](Ev*) { m_gameCompleted = true; }},
        {E::EVENT_WRONG_ATTEMPT, [](Ev*) { SoundUtils::getInstance()->playEfxWrongAnswer(); }},
        {E::EVENT_INVALID_ATTEMPT, on(&GameplayScene::CBInvalidAttempt)},
        {E::EVENT_NUMBER_COMPLETED, on(&GameplayScene::CBNumberCompleted)},
        {E::EVENT_BROKEN_RUN_UPDATED, on(&GameplayScene::CBBrokenRunUpdated)},
        {E::EVENT_MULTIPLIER_UPDATED, on(&GameplayScene::CBMultiplierUpdated)},
        {E::EVENT_SCORE_UPDATED, on(&GameplayScene::CBScoreUpdated)},
        {E::EVENT_HINTS_UPDATED, on(&GameplayScene::CBHintsUpdated)},
        {E::EVENT_SELECTABLE_NOTES, flag(&GameplayScene::CBSelectableNotes, true)},
        {E::EVENT_UNSELECTABLE_NOTES, flag(&GameplayScene::CBSelectableNotes, false)},
        {E::EVENT_AVAILABLE_NUMBERS, on(&GameplayScene::CBAvailableNumbers)},
        {E::EVENT_NOTE_ADDED, on(&GameplayScene::CBNoteAdded)},
        {E::EVENT_NOTE_REMOVED, on(&GameplayScene::CBNoteRemoved)},
        {E::EVENT_LAUNCH_NEW_GAME,
         [this](Ev*) {
             // Play more on the result layer: a fresh puzzle of the same mode and theme.
             pauseTimer();
             stopRankTimers();
             removeListeners();
             startGameplayScreen();
         }},
        {E::EVENT_FILLED_CELL_SELECT_NOTES, flag(&GameplayScene::CBFilledCellSelectNotes, true)},
        {E::EVENT_FILLED_CELL_UNSELECT_NOTES, flag(&GameplayScene::CBFilledCellSelectNotes, false)},
        {E::EVENT_NOTES_AUTO_REMOVED, on(&GameplayScene::CBNotesAutoRemoved)},
        {E::EVENT_ALLOWED_MISTAKES, on(&GameplayScene::CBAllowedMistakes)},
        {E::EVENT_COMPLETED_SET, on(&GameplayScene::CBCompletedSet)},
        {E::EVENT_GAME_EXIT_CANCEL, [this](Ev*) { removeExitDialog(); }},
        {E::EVENT_GAME_EXIT_CONFIRM,
         [this](Ev*) {
             // Exit confirmed.
             prepareToLeave();
             // goBack stops the clock and drops the listeners itself, so this entry does not
             // repeat those steps as the menu entry further down has to.
             goBack();
         }},
        {E::EVENT_THEME_SETTING_CLOSE, [this](Ev*) { removeThemeSettingDlg(); }},
        {E::EVENT_THEME_SETTING_MENU,
         [this](Ev*) {
             // The settings dialog's menu button: the dialog slides to the menu, so the board
             // keeps the player's notes log and stops hearing events as goBack does.
             handOverHintTime();
             prepareToLeave();
             pauseTimer();
             stopRankTimers();
             removeListeners();
             SoundUtils::getInstance()->playEfxBtnClick();
         }},
        {E::EVENT_THEME_SETTING_SOUND, [](Ev*) { SoundUtils::getInstance()->playEfxBtnClick(); }},
        {E::EVENT_THEME_SETTING_TILES, theme(core::THEME_TYPE::TILES)},
        {E::EVENT_THEME_SETTING_METAL, theme(core::THEME_TYPE::METAL)},
        {E::EVENT_THEME_SETTING_WOOD, theme(core::THEME_TYPE::WOOD)},
        {E::EVENT_THEME_SETTING_CHALKBOARD, theme(core::THEME_TYPE::CHALKBOARD)},
        {E::EVENT_THEME_SETTING_FABRIC, theme(core::THEME_TYPE::FABRIC)},
        {E::EVENT_THEME_SETTING_NIGHTMODE, theme(core::THEME_TYPE::NIGHT_MODE)},
        {E::EVENT_THEME_SETTING_COFFEE, theme(core::THEME_TYPE::COFFEE)},
        {E::EVENT_ALL_NOTES_CLEARED, on(&GameplayScene::CBAllNotesCleared)},
        {E::EVENT_UN_HIGHLIGHT_NOTES, flag(&GameplayScene::CBHighlightNotes, false)},
        {E::EVENT_HIGHLIGHT_NOTES, flag(&GameplayScene::CBHighlightNotes, true)},
        {E::EVENT_OPTIONS_SETTING_CLOSE, [this](Ev*) { removeOptionsSettingDlg(); }},
        {E::EVENT_BTN_GAME_OVER_LAYER_HOME,
         [this](Ev*) {
             // The result layer leaves for the menu.
             handOverHintTime();
             stopRankTimers();
             m_session.forgetRank(false);
         }},
        {E::EVENT_BTN_TOAST_MESSAGE_CLOSE, [this](Ev*) { removeToastMsgDialog(); }},
        {E::EVENT_WRONG_NOTE_ADDED, flag(&GameplayScene::CBWrongNote, true)},
        {E::EVENT_WRONG_NOTE_REMOVED, flag(&GameplayScene::CBWrongNote, false)},
        {E::EVENT_UNHIGHLIGHT_REDO_BTN, on(&GameplayScene::CBUnHighlightRedoBtn)},
        {E::EVENT_FLOATING_KEY_BTN_ON, on(&GameplayScene::CBBtnFloatingKeysOn)},
        {E::EVENT_FLOATING_KEY_BTN_OFF, on(&GameplayScene::CBBtnFloatingKeysOff)},
        {E::EVENT_NUM_PAINTING_BTN_ON, on(&GameplayScene::CBBtnNumpaintingOn)},
        {E::EVENT_NUM_PAINTING_BTN_OFF, on(&GameplayScene::CBBtnNumpaintingOff)},
        {E::EVENT_ON_PROMODE_BUTTON_CLICK, on(&GameplayScene::CBBtnPromodeButtonClick)},
        {E::EVENT_DISCARD_GAME_CONFIRM, [this](Ev*) { CBDiscardAnswered(true); }},
        {E::EVENT_DISCARD_GAME_CANCEL, [this](Ev*) { CBDiscardAnswered(false); }},
    };
    // The cue events join the same list, so they are registered and removed together with the
    // rest.
    appendCueEvents(bindings);
    return bindings;
}

void GameplayScene::CBInvalidAttempt(engine::EventCustom*) {
    ++m_invalidAttempts;
    // The counter keeps growing, so the game-info layer opens at each multiple: with a limit of 3,
    // at the 3rd, 6th and 9th invalid attempt.
    if (m_invalidAttempts % core::Config::INVALID_ATTEMPT_WARN == 0) {
        handleInfoBtnClick();
    }
}

// ---------------------------------------------------------------------------------------
// Button dispatch

void GameplayScene::onClick(engine::Node* sender) {
    if (!sender || m_animating) {
        return;
    }
    if (getDialog(Slot::GameInfo)) {
        removeGameInfo();
        return;
    }
    if (getDialog(Slot::RankInfo)) {
        removeRankInfo();
        return;
    }
    if (anyBlockingDialogOpen()) {
        return;
    }
    const std::string& name = sender->getName();
    // Runs for every click that passes the checks, ahead of its handler and even when no branch
    // below matches.
    onBtnClick(name);
    // True when the name begins with the prefix: rfind limited to position 0 looks nowhere else.
    // Cells, pad keys and note keys are matched this way because their names carry more after the
    // prefix; the other buttons must match in full.
    auto starts = [&name](std::string_view prefix) { return name.rfind(prefix, 0) == 0; };
    if (name == GUIIDs::BTN_BACK) {
        handleBackButtonClick();
    } else if (starts("cellEmpty") || starts("cellFilled")) {
        handleCellClick(sender);
    } else if (starts("footerBlock")) {
        handleNumpadNumberClick(sender);
    } else if (name == GUIIDs::BTN_HINT) {
        handleHintButtonClick();
    } else if (name == GUIIDs::BTN_EXPLAIN) {
        handleExplainClick();
    } else if (name == GUIIDs::BTN_PENCIL) {
        handlePencilModeBtnClick();
    } else if (name == GUIIDs::BTN_PEN) {
        handlePenModeBtnClick();
    } else if (starts("btnNoteOn")) {
        handleSelectableNoteClick(sender);
    } else if (name == GUIIDs::BTN_THEMES) {
        handleThemeSettingClick();
    } else if (name == GUIIDs::BTN_SETTINGS) {
        handleOptionsSettingClick();
    } else if (name == GUIIDs::BTN_HINT_OFF) {
        handleHintButtonOnDisableClick();
    } else if (name == GUIIDs::BTN_RANK) {
        handleRankInfoBtnClick();
    } else if (name == GUIIDs::BTN_UNDO) {
        toggleRedoBtn(true);
        handleUndoBtn();
    } else if (name == GUIIDs::BTN_REDO) {
        toggleUndoBtn(true);
        handleRedoBtn();
    } else if (name == GUIIDs::BTN_RESET) {
        handleResetGameBtn();
    } else if (name == GUIIDs::BTN_CHECK_MISTAKES) {
        handleWrongAttemptBtn();
    }
}

// ---------------------------------------------------------------------------------------
// Dialog slots

engine::Node* GameplayScene::getDialog(Slot slot) const {
    return m_slots[static_cast<std::size_t>(slot)].get();
}

// The two info layers are left out on purpose, as onClick has already closed them with the same
// tap. A new kind of dialog that should stop the board's buttons has to be added to this list.
bool GameplayScene::anyBlockingDialogOpen() const {
    for (Slot s :
         {Slot::GameOver, Slot::Exit, Slot::Theme, Slot::Settings, Slot::Toast, Slot::Confirm}) {
        if (getDialog(s)) {
            return true;
        }
    }
    return false;
}

// A factory, when set, replaces the standard dialogs. Either source may hand back nothing, which
// openDialog ignores.
std::unique_ptr<engine::Node> GameplayScene::makeDialog(Slot slot) {
    if (m_dialogFactory) {
        return m_dialogFactory(slot, *this);
    }
    return makeGameplayDialog(slot, *this);
}

// The scene takes ownership of the dialog and the slot keeps just a handle to it. A dialog already
// in the slot is removed first, so a slot holds one at most. With a null dialog nothing happens
// and the clock keeps running.
void GameplayScene::openDialog(Slot slot, std::unique_ptr<engine::Node> dialog) {
    if (!dialog) {
        return;
    }
    closeDialog(slot);
    engine::Node* raw = addChild(std::move(dialog), 50);
    m_slots[static_cast<std::size_t>(slot)] = raw;
    // Every dialog stops the clock here; whoever closes one to go on playing has to call
    // initTimer.
    pauseTimer();
}

// Accepts an empty slot. It does not restart the clock, because some callers close a dialog in
// order to leave or rebuild the board.
void GameplayScene::closeDialog(Slot slot) {
    engine::NodeHandle& h = m_slots[static_cast<std::size_t>(slot)];
    if (engine::Node* n = h.get()) {
        removeChild(n);
    }
    h.reset();
}

void GameplayScene::handleThemeSettingClick() {
    // Stored before the dialog opens, because choosing a theme there replaces the whole scene.
    saveWrongAttempts();
    SoundUtils::getInstance()->playEfxBtnClick();
    core::EventUtils::dispatchEvent(m_events, E::EVENT_BTN_THEMES);
    openDialog(Slot::Theme, makeDialog(Slot::Theme));
}

void GameplayScene::handleOptionsSettingClick() {
    // Remembers these settings as they stand before the dialog can change them;
    // removeOptionsSettingDlg compares against them to find what the player changed.
    m_rememberedAutoFill = m_state.getAutoFillNotesBtn();
    m_rememberedAutoSelect = m_state.getUseAutoSelect();
    m_rememberedHighlightNotes = m_state.getHighlightNotes();
    SoundUtils::getInstance()->playEfxBtnClick();
    core::EventUtils::dispatchEvent(m_events, E::EVENT_BTN_SETTINGS_GAME);
    openDialog(Slot::Settings, makeDialog(Slot::Settings));
}

void GameplayScene::handleBackButtonClick() {
    SoundUtils::getInstance()->playEfxBtnClick();
    openDialog(Slot::Exit, makeDialog(Slot::Exit));
}

void GameplayScene::handleInfoBtnClick() {
    // The layer is made first, so that a failure leaves the touch listener and the clock as they
    // were. The listener is renewed because closing an info layer discards it.
    auto layer = makeDialog(Slot::GameInfo);
    if (!layer) {
        return;
    }
    initTouchHandlers();
    openDialog(Slot::GameInfo, std::move(layer));
}

void GameplayScene::handleRankInfoBtnClick() {
    auto layer = makeDialog(Slot::RankInfo);
    if (!layer) {
        return;
    }
    initTouchHandlers();
    openDialog(Slot::RankInfo, std::move(layer));
}

void GameplayScene::removeThemeSettingDlg() {
    // The close event may arrive when this board has no such dialog open. Going on would start the
    // clock, possibly under another dialog that had paused it.
    if (!getDialog(Slot::Theme)) {
        return;
    }
    closeDialog(Slot::Theme);
    initTimer();
}

void GameplayScene::removeOptionsSettingDlg() {
    if (!getDialog(Slot::Settings)) {
        return;
    }
    closeDialog(Slot::Settings);
    // The session hears of a setting when its value differs from the remembered one, so switching
    // it on and off again within the dialog counts as no change.
    bool autoFill = m_state.getAutoFillNotesBtn();
    if (autoFill != m_rememberedAutoFill) {
        // This call is given the old value, while highlightNotesChanged below is given the new
        // one.
        m_session.autoFillChanged(m_rememberedAutoFill);
    }
    bool autoSelect = m_state.getUseAutoSelect();
    // Turning auto-select off needs action at once; turning it on does not reach the session here.
    if (autoSelect != m_rememberedAutoSelect && !autoSelect) {
        m_session.autoSelectTurnedOff();
    }
    bool highlight = m_state.getHighlightNotes();
    if (highlight != m_rememberedHighlightNotes) {
        m_session.highlightNotesChanged(highlight);
    }
    initTimer();
}

void GameplayScene::removeToastMsgDialog() {
    if (!getDialog(Slot::Toast)) {
        return;
    }
    closeDialog(Slot::Toast);
    initTimer();
}

void GameplayScene::removeExitDialog() {
    if (!getDialog(Slot::Exit)) {
        return;
    }
    closeDialog(Slot::Exit);
    initTimer();
}

void GameplayScene::removeGameInfo() {
    closeDialog(Slot::GameInfo);
    // The listener claims touches across the board, so it goes together with the layer. Resetting
    // the handle also tells reenter that there is nothing to put back.
    if (m_touchListener) {
        if (engine::Director* d = engine::Director::getInstance()) {
            d->getInputDispatcher()->removeEventListener(m_touchListener.get());
        }
        m_touchListener.reset();
    }
    initTimer();
}

void GameplayScene::removeRankInfo() {
    closeDialog(Slot::RankInfo);
    if (m_touchListener) {
        if (engine::Director* d = engine::Director::getInstance()) {
            d->getInputDispatcher()->removeEventListener(m_touchListener.get());
        }
        m_touchListener.reset();
    }
    initTimer();
}

// Closes one thing per press, starting with the explanation panel. The result layer and the two
// info layers hold the key back: with one of those up and nothing earlier in the chain open, the
// press does nothing. On a bare board it opens the exit question.
void GameplayScene::handleBackButton() {
    if (isExplaining()) {
        closeExplanation();
    } else if (getDialog(Slot::Theme)) {
        removeThemeSettingDlg();
    } else if (getDialog(Slot::Settings)) {
        removeOptionsSettingDlg();
    } else if (getDialog(Slot::Toast)) {
        removeToastMsgDialog();
    } else if (getDialog(Slot::Exit)) {
        removeExitDialog();
    } else if (!getDialog(Slot::GameOver) && !getDialog(Slot::GameInfo) &&
               !getDialog(Slot::RankInfo)) {
        openDialog(Slot::Exit, makeDialog(Slot::Exit));
    }
}

// ---------------------------------------------------------------------------------------
// Leaving

// What every way off the board through a dialog saves first.
void GameplayScene::prepareToLeave() {
    saveWrongAttempts();
    m_session.forgetRank(getRankLabel() == "0");
}

// Saves and stops everything before the next screen is asked for. Because the listeners are
// already gone when onExit runs, the board is not marked for hearing events again.
void GameplayScene::goBack() {
    m_session.leave();
    handOverHintTime();
    pauseTimer();
    stopRankTimers();
    removeListeners();
    // Ends a level-pack game if there is one, and its answer picks the destination: true leads to
    // the menu, false to the difficulty selection.
    if (m_session.endLevelPackGame()) {
        leaveToMenu();
        return;
    }
    leaveToDifficultySelection(kTransitionTime);
}

void GameplayScene::leaveToMenu() {
    leaveToMainMenu(kTransitionTime);
}

void GameplayScene::switchTheme(core::THEME_TYPE theme) {
    // The session records the theme first, since startGameplayScreen reads the selected theme back
    // from the store. The rank label goes along while this scene still exists to be asked.
    m_session.changeTheme(theme, getRankLabel());
    pauseTimer();
    stopRankTimers();
    removeListeners();
    startGameplayScreen();
}

void GameplayScene::showGameOver() {
    openDialog(Slot::GameOver, makeDialog(Slot::GameOver));
}

// Builds a name from a printf pattern that must take exactly two ints, the row and then the
// column. Results longer than 99 characters are cut off, not overrun.
std::string GameplayScene::getGridItem(const char* format, int row, int column) {
    char buf[100];
    std::snprintf(buf, sizeof buf, format, row, column);
    return buf;
}

// The same for a pattern with a single int, with the same limit of 99 characters.
std::string GameplayScene::getSprName(const char* format, int digit) {
    char buf[100];
    std::snprintf(buf, sizeof buf, format, digit);
    return buf;
}

}  // namespace gui
