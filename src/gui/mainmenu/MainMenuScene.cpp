// MainMenuScene: the code-built menu, its entry duties, buttons, dialogs and back key.
#include "gui/mainmenu/MainMenuScene.h"

#include <array>
#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "core/session/HintRules.h"
#include "engine/Director.h"
#include "engine/Texture.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "gui/dialogs/QuitGameDialog.h"
#include "gui/dialogs/SignInDialog.h"
#include "modules/CommonUtils.h"
#include "modules/UiUtil.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace {
constexpr const char* kBackground = "BG-gradient.jpg";
constexpr const char* kProfilePicture = "profilePicMainmenu.png";
constexpr const char* kTitleFrame = "sprMainMenuTitle.png";
// Shared by schedule() in initDefaultHints and unschedule() in updateForDailyReward. The two must
// use the same key, or the poll would keep running after the reward has been settled.
constexpr const char* kDailyRewardKey = "updateForDailyReward";
constexpr float kTitleFontSize = 12;
// Loose pictures are drawn at two pixels per design unit.
constexpr float kLooseScale = 0.5f;
const engine::Color3B kBlack{0, 0, 0};

// Without a Director there is no dispatcher, so the event is dropped and the calling handler
// carries on.
void publish(std::string_view event) {
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getEventDispatcher()->dispatchCustomEvent(event);
    }
}
}  // namespace

// The button names here must equal the names createMainMenuUi gives its nodes, because a tap is
// matched to its handler by name: "btnPlay" leads to CBPlay. The static is built on the first call
// and shared by later menus, so it holds member pointers and no instance. onEnter binds both the
// buttons and the events.
const gui::ScreenDescription<MainMenuScene>& MainMenuScene::description() {
    using S = MainMenuScene;
    // Built in code: no reader or layout. The sign-in prompt opens over the menu and draws
    // from its sheet.
    static const gui::ScreenDescription<S> d{
        .id = gui::ScreenId::MainMenu,
        .sheets = {core::Config::MAIN_MENU_PLIST_FILE, core::Config::SIGIN_DIALOG_PLIST_FILE},
        .back = gui::ScreenId::MainMenu,
        .buttons = {{"btnPlay", &S::CBPlay},
                    {"btnAllPacks", &S::CBBtnAllPacks},
                    {"btnStats", &S::CBBtnStats},
                    {"btnLeaderboard", &S::CBLeaderboard},
                    {"btnOptions", &S::CBOptions},
                    {"btnLanguage", &S::CBBtnLanguage}},
        .events = {{core::Events::EVENT_SIGNIN_SKIP, &S::CBSignInSkip},
                   {core::Events::EVENT_QUIT_GAME_NO, &S::CBQuitGameNo},
                   {core::Events::EVENT_QUIT_GAME_YES, &S::CBQuitGameYes},
                   {core::Events::EVENT_QUIT_GAME_FEEDBAK_OPNED, &S::CBQuitGameFeedbakOpened}}};
    return d;
}

// When create() returns null the scene is still returned, without a menu in it, so callers get a
// scene to show either way.
std::unique_ptr<engine::Scene> MainMenuScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto menu = create()) {
        scene->addChild(std::move(menu));
    }
    return scene;
}

// The constructor builds no nodes. init() does, which is why a menu made without this factory
// would have no background, buttons or labels.
std::unique_ptr<MainMenuScene> MainMenuScene::create() {
    auto menu = gui::createOnGameState<MainMenuScene>("main menu");
    if (!menu || !menu->init()) {
        return nullptr;
    }
    return menu;
}

MainMenuScene::MainMenuScene(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("MainMenuScene");
}

MainMenuScene::~MainMenuScene() = default;

// The sheets have to be loaded before the nodes are built, since createMainMenuUi asks for
// pictures by frame name. init runs once per menu and is the sole builder of the tree that onExit
// later takes down.
bool MainMenuScene::init() {
    m_langFlag = nullptr;
    m_profileImage = nullptr;
    initCocosPListFile();
    createMainMenuUi();
    return true;
}

void MainMenuScene::initCocosPListFile() {
    gui::loadScreenSheets(description().sheets);
    // Play is the likely next tap: the difficulty screen's sheet decodes meanwhile.
    if (auto* frames = engine::SpriteFrameCache::getInstance()) {
        frames->prefetchSpriteFrames(core::Config::CHAPTER_SELECTION_PLIST_FILE);
    }
}

// Sizes are fractions of the visible size. At 480 x 800 the top bar is 456 x 120 and the middle
// block 480 x 560, which leaves 120 units of height for the title picture and the gaps between the
// three. Inside the middle block the play column gets 224 and the tool row 112. Nodes are created
// at or near {0, 0} and get their places from the justifyChildren calls.
void MainMenuScene::createMainMenuUi() {
    using modules::UiUtil;
    using Layout = engine::Layout::Type;
    engine::Director* d = engine::Director::getInstance();
    // Without a Director the tree is still built, at a 480 x 800 fallback size.
    m_size = d ? d->getVisibleSize() : engine::Size(480, 800);
    setContentSize(m_size);
    const float W = m_size.width;
    const float H = m_size.height;
    const std::string& font = CommonUtils::CConfig::FONT_FILE;

    // One name does three jobs: "btnStats" selects the frame "btnStats.png", the pressed frame
    // "btnStats-down.png" and, through setName, the handler in description(). Renaming a button
    // therefore means changing the sheet and the description too. The result may be null, so
    // callers that use it check first.
    auto button = [&](engine::Node* parent, const char* name) {
        auto* b = UiUtil::addButton<MainMenuScene>(
            parent, std::string(name) + ".png", "", this, &MainMenuScene::onButton, {0, 0}, "",
            kTitleFontSize, font, kBlack, modules::TEXTURE_FRAME);
        if (b) {
            b->setName(name);
            // The sheet has a pressed picture for each button; the zoom stays as well.
            b->loadTexturePressed(std::string(name) + "-down.png", engine::TextureResType::PLIST);
        }
        return b;
    };

    CommonLayout* root = UiUtil::addCommonLayout(this, {W, H}, Layout::VERTICAL);
    root->setName("rootLayout");
    root->setBackGroundImage(kBackground, engine::TextureResType::LOCAL);

    CommonLayout* topBar =
        UiUtil::addCommonLayout(root, {0.95f * W, 0.15f * H}, Layout::HORIZONTAL);
    topBar->setName("topBar");
    CommonLayout* profile =
        UiUtil::addCommonLayout(topBar, {0.275f * W, 0.15f * H}, Layout::HORIZONTAL);
    profile->setName("profileBox");
    m_profileImage =
        UiUtil::addImageView(profile, kProfilePicture, {100, 0}, modules::TEXTURE_FILE);
    if (m_profileImage) {
        m_profileImage->setName("profilePic");
        m_profileImage->setScale(kLooseScale);
    }
    std::string player = platform::LocManager::GetInstance()->GetString("lblPlayer");
    m_playerLabel = UiUtil::addText(profile, player.empty() ? "Player" : player, {0, 0}, 20, font,
                                    engine::Color4B(0, 0, 0, 255), engine::TextHAlignment::LEFT);
    if (m_playerLabel) {
        m_playerLabel->setName("lblPlayer");
        // The returned size is dropped; the call stands ahead of justifyChildren, which then
        // places the label in its row.
        m_playerLabel->getContentSizeNow();
    }
    profile->justifyChildren(CommonLayout::JUSTIFY_BETWEEN, CommonLayout::ALIGN_CENTER);

    auto* language = button(topBar, "btnLanguage");
    if (language) {
        const engine::Size s = language->getContentSize();
        // The flag is a child of the button, so it moves with it when the top bar is justified
        // afterwards. It sits near the middle: for a button of 60 x 60 at (28.5, 31.5).
        m_langFlag =
            UiUtil::addImageView(language, updateLanguageFlag(m_state.getLanguage()),
                                 {s.width / 2 - 1.5f, s.height / 2 + 1.5f}, modules::TEXTURE_FRAME);
        if (m_langFlag) {
            m_langFlag->setName("sprLangFlag");
        }
    }
    topBar->justifyChildren(CommonLayout::JUSTIFY_BETWEEN, CommonLayout::ALIGN_CENTER);

    m_titleImage = UiUtil::addImageView(root, kTitleFrame, {0, 0}, modules::TEXTURE_FRAME);
    if (m_titleImage) {
        m_titleImage->setName("sprMainMenuTitle");
    }

    CommonLayout* middle = UiUtil::addCommonLayout(root, {W, 0.7f * H}, Layout::VERTICAL);
    middle->setName("middleLayout");
    const engine::Size mid = middle->getContentSize();
    CommonLayout* playColumn =
        UiUtil::addCommonLayout(middle, {mid.width, 0.4f * mid.height}, Layout::VERTICAL);
    playColumn->setName("playColumn");
    button(playColumn, "btnPlay");
    button(playColumn, "btnAllPacks");
    CommonLayout* toolRow =
        UiUtil::addCommonLayout(middle, {mid.width, 0.2f * mid.height}, Layout::HORIZONTAL);
    toolRow->setName("toolRow");
    button(toolRow, "btnStats");
    button(toolRow, "btnLeaderboard");
    button(toolRow, "btnOptions");

    // The inner rows are spaced first, then the block that holds them, then the root. A new
    // container should be justified before its parent in the same way.
    playColumn->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    toolRow->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    middle->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
    root->justifyChildren(CommonLayout::JUSTIFY_EVEN, CommonLayout::ALIGN_CENTER);
}

// Codes 2 to 6 have flags of their own, so 3 gives "sprLangGerman.png" while 0, 1 or 9 fall
// through to the English one. The result is used as a frame name, so a new language needs a frame
// in a loaded sheet as well as a case here.
std::string MainMenuScene::updateLanguageFlag(int language) {
    const char* flag = "sprLangEnglish";
    switch (language) {
        case 2:
            flag = "sprLangFrench";
            break;
        case 3:
            flag = "sprLangGerman";
            break;
        case 4:
            flag = "sprLangSpanish";
            break;
        case 5:
            flag = "sprLangItalian";
            break;
        case 6:
            flag = "sprLangPortuguese";
            break;
        default:
            break;
    }
    return std::string(flag) + ".png";
}

int MainMenuScene::updateDailyRewardHints(int dayOfWeek) {
    return core::hints::dailyRewardHints(dayOfWeek);
}

// The version check comes before the hint grants and the language read, which work on the same
// m_state. Clearing the button map before binding keeps a repeated entry from adding to old
// bindings. What is registered here is taken down in onExit.
void MainMenuScene::onEnter() {
    engine::Node::onEnter();
    SoundUtils::getInstance()->preloadCommonEffects();
    checkVersionDependencies();
    addBackButtonListener();
    initDefaultHints();
    updateLangImageView();
    m_buttons.clear();
    m_buttons.bind(*this, description().buttons);
    initListeners(this, gui::bindEvents(*this, description()));
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    // A fresh installation plays with sound: switch each on as soon as it is stored.
    m_state.applyFirstRunDefaults([] { SoundUtils::getInstance()->updateMusicVolume(); },
                                  [] { SoundUtils::getInstance()->updateEfxVolume(); });
}

// This work waits for the end of the transition, so the sweep of unused textures does not run in
// the middle of the slide and the splash screen goes once the menu has fully arrived.
void MainMenuScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    publish(core::Events::OPENED_MAIN_MENU);
    platform::removeSplashScreen();
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getTextureCache()->removeUnusedTextures();
    }
    onSceneEnter(MAIN_MENU_SCENE);
}

// Listeners go first, so no event or back key reaches a handler while the tree is coming down. The
// raw pointers refer to nodes inside that tree and are cleared before the children are removed.
// Since init alone builds the tree, a menu that has exited is left empty.
void MainMenuScene::onExit() {
    removeListeners();
    gui::removeBackKeyListener(m_backListener);
    m_langFlag = nullptr;
    m_profileImage = nullptr;
    m_titleImage = nullptr;
    m_playerLabel = nullptr;
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void MainMenuScene::checkVersionDependencies() {
    m_state.checkVersionOnEntry();
}

// The guard keeps a second call from registering another listener, which would handle one key
// press twice. The callback captures this, so the listener must not outlive the menu; onExit
// removes it.
void MainMenuScene::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { handleBackButton(); });
    }
}

// The poll is scheduled before the direct call on purpose. If the date is already known, that call
// grants the reward and cancels the poll at once; in the reverse order the poll would start after
// the cancel and run again a second later.
void MainMenuScene::initDefaultHints() {
    core::hints::grantFirstPool(m_state);
    schedule([this](float dt) { updateForDailyReward(dt); }, DAILY_REWARD_POLL,
             engine::Node::REPEAT_FOREVER, 0, kDailyRewardKey);
    updateForDailyReward();
}

void MainMenuScene::updateForDailyReward(float) {
    const int today = platform::todayDate.load();
    if (today == 0) {
        return;  // the host has not said which day it is yet
    }
    // A false result means nothing was granted for this date, so no message is shown. The poll
    // ends in both cases, because another look at the same known date has nothing to add.
    if (core::hints::grantDailyReward(m_state, today, platform::dayOfWeek.load())) {
        platform::showTostMessage();
    }
    unschedule(kDailyRewardKey);
}

// The flag was already chosen when the tree was built; this reads the stored language again on
// entry, after the version check. The pointer is null when the button or its flag picture could
// not be made.
void MainMenuScene::updateLangImageView() {
    if (m_langFlag) {
        m_langFlag->loadTexture(updateLanguageFlag(m_state.getLanguage()),
                                engine::TextureResType::PLIST);
    }
}

void MainMenuScene::onButton(engine::Node* sender) {
    m_buttons.dispatch(sender);
}

void MainMenuScene::transitionScene(gui::ScreenId screen) {
    engine::Director* d = engine::Director::getInstance();
    // One scene change per visit: a second press during the slide would queue another.
    if (!d || d->hasPendingScene() || d->isTransitionRunning()) {
        return;
    }
    gui::navigator().go(screen, gui::Slide::FromRight, core::Config::TRANSITION_TIME);
}

void MainMenuScene::CBPlay(engine::Node*) {
    // This stops the per-frame update alone. The daily reward poll is scheduled under its own key
    // and is not affected.
    unscheduleUpdate();
    publish(core::Events::EVENT_BTN_PLAY);
    transitionScene(gui::ScreenId::Difficulty);
}

void MainMenuScene::CBBtnAllPacks(engine::Node*) {
    unscheduleUpdate();
    transitionScene(gui::ScreenId::LevelPacks);
}

void MainMenuScene::CBBtnStats(engine::Node*) {
    transitionScene(gui::ScreenId::Stats);
}

void MainMenuScene::CBOptions(engine::Node*) {
    transitionScene(gui::ScreenId::Options);
}

void MainMenuScene::CBBtnLanguage(engine::Node*) {
    transitionScene(gui::ScreenId::Language);
}

// A signed-in player goes straight to the host's leaderboards and no dialog is opened. Otherwise
// the sign-in dialog goes over the menu, and its handle blocks a second one until
// removeSignInDialog clears it.
void MainMenuScene::CBLeaderboard(engine::Node*) {
    publish(core::Events::EVENT_BTN_LEADERBOARD);
    if (m_state.getGoogleSignedIn()) {
        platform::showLeaderboards();
        return;
    }
    if (m_signInDialog) {
        return;  // one sign-in dialog at a time
    }
    m_signInDialog = addChild(gui::SignInDialog::createScene(true), SIGN_IN_DIALOG_Z);
}

// One press does one thing, and the order decides which. With nothing open, the first press opens
// the quit dialog and the second closes it. With the sign-in dialog open, the press closes that
// and leaves the quit dialog alone. After feedback was opened, one press is used up clearing the
// flag.
void MainMenuScene::handleBackButton() {
    if (m_signInDialog) {
        removeSignInDialog();
        return;
    }
    if (m_feedbackOpened) {
        m_feedbackOpened = false;
        return;
    }
    if (!m_quitDialog) {
        m_quitDialog = addChild(gui::QuitGameDialog::createScene(), QUIT_DIALOG_Z);
        return;
    }
    removeQuitDialog();
}

// Calling this with no dialog open changes nothing, so the back key and the skip event can both
// use it. Resetting the handle is what lets CBLeaderboard open a new dialog.
void MainMenuScene::removeSignInDialog() {
    if (engine::Node* dialog = m_signInDialog.get()) {
        removeChild(dialog, true);
    }
    m_signInDialog.reset();
}

void MainMenuScene::removeQuitDialog() {
    if (engine::Node* dialog = m_quitDialog.get()) {
        removeChild(dialog, true);
    }
    m_quitDialog.reset();
}

void MainMenuScene::CBSignInSkip(engine::EventCustom*) {
    removeSignInDialog();
}

void MainMenuScene::CBQuitGameNo(engine::EventCustom*) {
    removeQuitDialog();
}

// The menu's own dialog is removed before the host's exit dialog is requested, so the two are not
// stacked. Nothing here ends the program; that is left to the host.
void MainMenuScene::CBQuitGameYes(engine::EventCustom*) {
    removeQuitDialog();
    publish(core::Events::EVENT_ANDROID_BACK_MAINMENU);
    platform::showExitDialog();
}

void MainMenuScene::CBQuitGameFeedbakOpened(engine::EventCustom*) {
    // Consumed by the next back key press in handleBackButton, unless that press goes to an open
    // sign-in dialog first.
    m_feedbackOpened = true;
}
