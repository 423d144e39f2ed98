// StatsScene: reading the records into the layout's text nodes, localizing, going back.
#include "gui/stats/StatsScene.h"

#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Texture.h"
#include "engine/base/EventDispatcher.h"
#include "gui/LocGUIID.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "modules/CommonUtils.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace gui {

namespace {
// Shows the player's stored records on a screen built from a layout. The description holds the
// layout, the screen to return to and the button callbacks, and createScene hands it to the shared
// loader. On entry the mode and label lists are filled first, then updateView writes the values
// and localize the captions, finding the labels by name. A button click passes through onClick to
// its bound callback; that callback and the back key both end in goBack.
constexpr const char* kBackButton = "btnBack";
constexpr const char* kResetButton = "btnReset";

// Ties a parent node to the labels below it. Each key serves twice, as the label's node name and
// as its key in the language file.
struct TextGroup {
    const char* node;
    std::vector<const char*> keys;
};

// Each key names a label directly under its group node. The column captions under "lblNode"
// are this screen's own addition: without them the three value columns had no heading.
const std::vector<TextGroup>& textGroups() {
    using namespace LocGUIID;
    // Built on the first call and kept for the program's life, so returning a reference is sound.
    static const std::vector<TextGroup> groups = {
        {STATS_BACK_NODE, {TXT_STATS_BEST_SCORE, TXT_STATS_BEST_RUN, TXT_STATS_BEST_TIME}},
        {STATS_TOTAL_NODE,
         {STATS_HIGH_SCORE, STATS_GAMES_PLAYED, STATS_PERFECT_GAMES, STATS_PLAYER_TIME}},
        {STATS_FLASH_NODE, {STATS_FLASH_TITLE}},
        {STATS_EASY_NODE, {STATS_EASY_TITLE}},
        {STATS_MEDIUM_NODE, {STATS_MEDIUM_TITLE}},
        {STATS_HARD_NODE, {STATS_HARD_TITLE}},
        {STATS_EXPERT_NODE, {STATS_EXPERT_TITLE}},
    };
    return groups;
}

// Where the language file lacks a key the layout's English text stays.
void localizeLabel(engine::Label* label, const char* key) {
    if (!label) {
        return;
    }
    std::string text = platform::LocManager::GetInstance()->GetString(key);
    if (!text.empty()) {
        label->setString(text);
    }
}
}  // namespace

const ScreenDescription<StatsScene>& StatsScene::description() {
    // One shared instance, since createScene, onEnter and goBack all read it. A further button
    // needs an entry in this list to have its clicks handled.
    static const ScreenDescription<StatsScene> d{
        .id = ScreenId::Stats,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        .standInTitle = "Statistics",
        .back = ScreenId::MainMenu,
        .buttons = {{kBackButton, &StatsScene::CBBtnBack}}};
    return d;
}

std::unique_ptr<engine::Scene> StatsScene::createScene() {
    return loadDescribedScene(description());
}

std::unique_ptr<StatsScene> StatsScene::create() {
    return createOnGameState<StatsScene>("statistics");
}

StatsScene::StatsScene(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("StatsScene");
}

StatsScene::~StatsScene() = default;

void StatsScene::onEnter() {
    engine::Node::onEnter();
    addBackButtonListener();
    // Must come before updateView, which loops over these lists and would write no best values
    // while they are empty.
    initLists();
    // The reset button has no entry in the description's button list, so it is hidden if the
    // layout contains it.
    if (auto* reset = getChildByName(kResetButton)) {
        reset->setVisible(false);
    }
    // Cleared before binding so that entering again does not pile up earlier bindings.
    m_callbacks.clear();
    m_callbacks.bind(*this, description().buttons);
    updateView();
    localize();
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    if (scaleFactor == 2) {
        SudokuUtils::scaleFactor(this);
    }
}

void StatsScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getEventDispatcher()->dispatchCustomEvent(core::Events::OPENED_STATS);
        // Done after the transition, because the previous screen may still be drawing with its
        // textures while it runs.
        d->getTextureCache()->removeUnusedTextures();
    }
    onSceneEnter(STATS_SCENE);
}

// The back listener goes first because its callback captures this node. Once the children are
// removed there are no labels left to fill, so showing the statistics again takes a new scene from
// createScene.
void StatsScene::onExit() {
    gui::removeBackKeyListener(m_backListener);
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void StatsScene::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { goBack(); });
    }
}

// The lists run in parallel: index 2 is MEDIUM in m_modes and the medium label in each of the
// three name lists. A new mode has to be added at the same position in all four, since updateView
// uses one index for them without checking lengths.
void StatsScene::initLists() {
    m_modes = {core::GAME_MODE::FLASH, core::GAME_MODE::EASY, core::GAME_MODE::MEDIUM,
               core::GAME_MODE::HARD, core::GAME_MODE::EXPERT};
    m_bestScoreNodes = {"txtFlashBestScore", "txtEasyBestScore", "txtMediumBestScore",
                        "txtHardBestScore", "txtExpertBestScore"};
    m_bestRunNodes = {"txtFlashBestRun", "txtEasyBestRun", "txtMediumBestRun", "txtHardBestRun",
                      "txtExpertBestRun"};
    m_bestTimeNodes = {"txtFlashBestTime", "txtEasyBestTime", "txtMediumBestTime",
                       "txtHardBestTime", "txtExpertBestTime"};
}

// A missing label is reported and skipped, so one wrong name in the layout costs a single value
// and not the screen.
void StatsScene::setText(const std::string& node, const std::string& text) {
    if (auto* label = getChildByName<engine::Label>(node)) {
        label->setString(text);
    } else {
        std::cerr << "statistics: no text node \"" << node << "\" in the layout\n";
    }
}

void StatsScene::updateView() {
    // Counts and scores get the language's number format; times go through formatTime instead.
    auto number = [](int value) {
        return platform::LocManager::GetInstance()->formatNumber(value);
    };
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        setText(m_bestScoreNodes[i], number(m_state.getBestScore(m_modes[i])));
    }
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        setText(m_bestRunNodes[i], number(m_state.getBestRun(m_modes[i])));
    }
    for (std::size_t i = 0; i < m_modes.size(); ++i) {
        setText(m_bestTimeNodes[i], SudokuUtils::formatTime(m_state.getBestTime(m_modes[i])));
    }
    setText("txtHighScore", number(m_state.getHighScore()));
    setText("txtGamesPlayed", number(m_state.getGamesPlayed()));
    setText("txtPerfectGames", number(m_state.getPerfectGames()));
    setText("txtPlayerTime", SudokuUtils::formatTime(m_state.getPlayTime()));
}

void StatsScene::localize() {
    // The title lies directly under the screen, not in a group, so it is handled apart from the
    // loop.
    localizeLabel(getChildByName<engine::Label>(LocGUIID::STATS_TITLE), LocGUIID::STATS_TITLE);
    for (const TextGroup& group : textGroups()) {
        engine::Node* parent = getChildByName(group.node);
        // A missing group is logged and the rest still get their texts; a missing label inside a
        // group is passed over silently by localizeLabel.
        if (!parent) {
            std::cerr << "statistics: no group \"" << group.node << "\" in the layout\n";
            continue;
        }
        for (const char* key : group.keys) {
            localizeLabel(parent->getChildByName<engine::Label>(key), key);
        }
    }
}

void StatsScene::onClick(engine::Node* sender) {
    // Once m_leaving is set further clicks are dropped, without even a sound.
    if (!sender || m_leaving) {
        return;
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    m_callbacks.dispatch(sender);
}

void StatsScene::CBBtnBack(engine::Node*) {
    goBack();
}

void StatsScene::goBack() {
    // The target comes from the description, so the button and the back key lead to the same
    // screen. The shared flag is handed over so that pressing both does not leave twice.
    leaveOnce(m_leaving, description().back, Slide::FromLeft, core::Config::TRANSITION_TIME);
}

}  // namespace gui
