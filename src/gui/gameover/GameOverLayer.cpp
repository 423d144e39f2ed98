// GameOverLayer: the finished game's figures, the scale-in with a small burst and the score
// counting up, the rank window, and the two ways on.
#include "gui/gameover/GameOverLayer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "gui/LocGUIID.h"
#include "gui/common/Navigator.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"
#include "util/SudokuUtils.h"

namespace gui {

namespace {
// Shows the result of a finished game and leads the player on to a new game or the menu. Creation
// copies the figures from the game state into m_result; entering the layer writes them into nodes
// found by name, fills the rank window and starts the scale-in. When that ends, the burst and the
// score count-up begin. Either exit button sets m_leaving, stops the rank polling and publishes
// its event. Nodes are looked up by name at each use, so a layout that lacks one loses just that
// part.
constexpr const char* kCountUpKey = "scoreCountUp";
constexpr const char* kSparkle = "ui/sparkle.png";
}  // namespace

std::unique_ptr<engine::Scene> GameOverLayer::createScene() {
    return loadScreenScene<GameOverLayerReader>(READER_NAME, LAYOUT_FILE,
                                                [] { return createFallback(); });
}

// Without its layout (the loader has said why) the layer is plain but complete: the player
// still sees the result and can go on, since the board ignores its own buttons meanwhile.
std::unique_ptr<engine::Node> GameOverLayer::createFallback() {
    // Goes through create(), so m_result is already filled; the labels below start empty and get
    // their figures in onEnter, which finds them by the same names as in the layout.
    auto layer = create();
    if (!layer) {
        return nullptr;
    }
    layer->setName("GameOverLayer");
    layer->setContentSize({480, 800});
    auto mask = engine::LayerColor::create(engine::Color4B(30, 35, 47, 255), 480, 800);
    mask->setName(MASK_NODE);
    layer->addChild(std::move(mask));
    auto node = engine::Node::create();
    node->setName(PANEL_NODE);
    node->setPosition(240, 400);
    const std::string font = "Montserrat-Bold.ttf";
    const engine::Color4B white(255, 255, 255, 255);
    // Heights are offsets from the panel node, which sits at the middle of the 480 x 800 layer:
    // the timer at 170 lands at y = 570.
    const std::pair<const char*, float> rows[] = {{TXT_TIMER, 170},    {LBL_SCORE, 120},
                                                  {LBL_MISTAKES, 60},  {LBL_HIGH_SCORE, 20},
                                                  {LBL_THIS_RUN, -20}, {LBL_BEST_RUN, -60}};
    for (const auto& [name, y] : rows) {
        auto label = engine::Label::createWithTTF("", font, 24, engine::Size(300, 36),
                                                  engine::TextHAlignment::CENTER,
                                                  engine::TextVAlignment::CENTER);
        label->setTextColor(white);
        label->setName(name);
        label->setPosition(0, y);
        node->addChild(std::move(label));
    }
    // The click handlers need a plain pointer because the unique_ptr is moved out on return. The
    // layer's address does not change with that move, and the buttons belong to the layer's own
    // tree.
    GameOverLayer* raw = layer.get();
    const std::pair<const char*, float> buttons[] = {{BTN_HOME, -110}, {BTN_PLAY_MORE, 110}};
    for (const auto& [name, x] : buttons) {
        auto button = engine::Button::create();
        button->setName(name);
        // The button has no picture to take a size from, so adapting to content is switched off
        // before the 190 x 60 touch area is set.
        button->ignoreContentAdaptWithSize(false);
        button->setContentSize({190, 60});
        button->setTitleFontName(font);
        button->setTitleFontSize(24);
        // The test below compares pointers, not text. It holds because name was copied from the
        // BTN_HOME constant itself; a name built at run time would need a string comparison.
        button->setTitleText(
            name == BTN_HOME ? std::string("Home")
                             : dialogs::localized(LocGUIID::GAME_OVER_PLAY_MORE, "Next puzzle"));
        button->setPosition(x, -200);
        button->setTouchEnabled(true);
        button->addClickEventListener([raw](engine::Node* sender) { raw->onClick(sender); });
        node->addChild(std::move(button));
    }
    layer->addChild(std::move(node));
    return layer;
}

// Hands out either a layer whose figures are read or null; createFallback passes that null on to
// its caller.
std::unique_ptr<GameOverLayer> GameOverLayer::create() {
    auto layer = std::make_unique<GameOverLayer>();
    if (!layer->init()) {
        return nullptr;
    }
    return layer;
}

bool GameOverLayer::init() {
    const core::GameStateManager& state = m_state.get();
    const core::GAME_MODE mode = state.getGameMode();
    m_result.score = state.getScore();
    m_result.mistakes = state.getWrongAttempts();
    m_result.thisRun = state.getCurrentBestRun(mode);
    m_result.bestRun = state.getBestRun(mode);
    // With level best scores in use the figure belongs to the current mode; otherwise it is the
    // one high score, which is asked for without a mode.
    m_result.highScore =
        state.getUseLevelBestScore() ? state.getBestScore(mode) : state.getHighScore();
    m_result.elapsedSeconds = state.getElapsedTime();
    return true;
}

// Null when the layout has no panel; the callers here test for that before using it.
engine::Node* GameOverLayer::panel() const {
    return getChildByName(PANEL_NODE);
}

// The order matters in two places: the texts are written before showScaledView, so the panel grows
// with its figures in place, and the finished history is dropped only after the rank window has
// been filled from the state.
void GameOverLayer::onEnter() {
    engine::Node::onEnter();
    initBtnCallbackMapping();
    initScoreText();
    initBrokenRunText();
    initCurrentRunText();
    initBestRunText();
    initBestScoreText();
    initElapsedTime();
    showScaledView();
    showLocalizedTexts();
    initRankInfoLayerView();
    if (engine::Node* p = panel()) {
        if (engine::Node* signIn = p->getChildByName(BTN_ACTIVATE_SCORE)) {
            signIn->setVisible(false);
        }
    }
    clearWrongAttemptsData();
    // The barrier is kept in a member, so entering the layer again does not add a second one.
    if (!m_touchBarrier) {
        // Nothing of the board under the result can be touched.
        m_touchBarrier = dialogs::swallowTouches(this);
    }
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    onSceneEnter(GAMEOVER_SCENE);
}

// The keys are the button node names, shared by the layout and the fallback, so both reach the
// same handlers through onClick. Clearing first lets the map be rebuilt on each entry.
void GameOverLayer::initBtnCallbackMapping() {
    m_btnMap.clear();
    m_btnMap.fill({{BTN_PLAY_MORE, [this](engine::Node* s) { CBBtnPlayMore(s); }},
                   {BTN_HOME, [this](engine::Node* s) { CBBtnHome(s); }},
                   {BTN_ACTIVATE_SCORE, [this](engine::Node* s) { CBBtnSignIn(s); }}});
}

void GameOverLayer::onClick(engine::Node* sender) {
    m_btnMap.dispatch(sender);
}

void GameOverLayer::updateTextNode(const char* name, const std::string& text) {
    if (engine::Node* p = panel()) {
        dialogs::setNodeText(p->getChildByName(name), text);
    }
}

std::string GameOverLayer::formatNumber(int value) {
    // The header's format, so the score reads the same on both.
    return platform::LocManager::GetInstance()->formatNumber(value);
}

// A score of 0 or less is written at once, because startCountUp returns early for it and would
// leave the label untouched.
void GameOverLayer::initScoreText() {
    // Counts up from 0 once the panel is in (startCountUp); 0 until then.
    updateTextNode(LBL_SCORE, m_result.score > 0 ? "0" : formatNumber(m_result.score));
}

void GameOverLayer::initBrokenRunText() {
    updateTextNode(LBL_MISTAKES, formatNumber(m_result.mistakes));
}

void GameOverLayer::initCurrentRunText() {
    updateTextNode(LBL_THIS_RUN, formatNumber(m_result.thisRun));
}

void GameOverLayer::initBestRunText() {
    updateTextNode(LBL_BEST_RUN, formatNumber(m_result.bestRun));
}

void GameOverLayer::initBestScoreText() {
    updateTextNode(LBL_HIGH_SCORE, formatNumber(m_result.highScore));
}

void GameOverLayer::initElapsedTime() {
    updateTextNode(TXT_TIMER, SudokuUtils::formatTime(m_result.elapsedSeconds));
}

void GameOverLayer::showScaledView() {
    if (engine::Node* mask = getChildByName(MASK_NODE)) {
        mask->setOpacity(0);
        mask->runAction(
            engine::FadeTo::create(core::Config::GAME_OVER_BKG_FADE_TIME, MASK_OPACITY));
    }
    // With no panel there is no action to wait for, so the closing step is called directly.
    engine::Node* p = panel();
    if (!p) {
        onAnimationComplete();
        return;
    }
    // Grown towards the fitted scale, so fitting again at the end changes nothing.
    SudokuUtils::scaleFactor(this);
    // The fitted scale has to be read before the panel is set to 0, or the animation would have 0
    // as its target. The two axes are kept apart because the fit may differ between them.
    const float sx = p->getScaleX();
    const float sy = p->getScaleY();
    p->setScale(0);
    p->runAction(engine::Sequence::create(
        engine::EaseOut::create(engine::ScaleTo::create(core::Config::GAME_OVER_SCALE_TIME, sx, sy),
                                2.5f),
        engine::CallFunc::create([this] { onAnimationComplete(); })));
}

// Runs after the scale-in, so that the sparkles and the counting digits appear on a panel of full
// size.
void GameOverLayer::onAnimationComplete() {
    SudokuUtils::scaleFactor(this);
    celebrate();
    startCountUp();
}

void GameOverLayer::initTxtNames() {
    m_txtNames = {LocGUIID::GAME_OVER_SCORE,    LocGUIID::GAME_OVER_HIGH_SCORE,
                  LocGUIID::GAME_OVER_MISTAKES, LocGUIID::GAME_OVER_CURRENT_RUN,
                  LocGUIID::GAME_OVER_BEST_RUN, LocGUIID::GAME_OVER_TITLE,
                  LocGUIID::GAME_OVER_PLAY_MORE};
}

void GameOverLayer::showLocalizedTexts() {
    initTxtNames();
    for (const std::string& key : m_txtNames) {
        updateLocalText(key);
    }
}

// The key serves twice: as the name of the caption's node in the panel and as the entry in the
// language file. Renaming one without the other leaves the caption as the layout has it.
void GameOverLayer::updateLocalText(const std::string& key) {
    engine::Node* p = panel();
    engine::Node* node = p ? p->getChildByName(key) : nullptr;
    if (!node) {
        return;
    }
    // A caption the language file lacks keeps the layout's own text.
    const std::string text = dialogs::localized(key);
    if (!text.empty()) {
        dialogs::setNodeText(node, text);
    }
}

// Drops the finished game's history from the state. The figures on show are not affected, since
// they are copies in m_result.
void GameOverLayer::clearWrongAttemptsData() {
    m_state.get().dropFinishedHistory();
}

void GameOverLayer::initRankInfoLayerView() {
    const core::GameStateManager& state = m_state.get();
    const std::string window = state.getUpdatedPlayerData();
    // Must be set before getRangeOfRanks, which centres on this name, and before
    // updateTextFieldData, which uses it to place the highlight.
    m_playerName = state.getPlayerName();
    engine::Node* p = panel();
    engine::Node* rank = p ? p->getChildByName(RANK_INFO_NODE) : nullptr;
    if (!rank || window.empty()) {
        return;
    }
    if (engine::Node* highlight = rank->getChildByName(RANK_HIGHLIGHT)) {
        highlight->setVisible(true);
    }
    getRangeOfRanks(rank::separatePlayersData(window));
}

// Picks up to RANK_ROWS records with the player in the third row where possible. With ten records
// and the player at index 4, first is 2 and last is 7, so indexes 2 to 6 fill rows 1 to 5. At
// index 0 the window starts at 0 and the player is in row 1; at index 9 only indexes 7 to 9
// remain, three rows. A name that is not found counts as index 0, which shows the top of the list.
void GameOverLayer::getRangeOfRanks(const rank::PlayersData& data) {
    const auto& names = data.names;
    const auto found = std::find(names.begin(), names.end(), m_playerName);
    const int c = found == names.end() ? 0 : static_cast<int>(found - names.begin());
    const int count = static_cast<int>(data.size());
    const int first = std::max(0, c - 2);
    const int last = std::min(count, first + RANK_ROWS);
    std::string window;
    for (int i = first, row = 1; i < last; ++i, ++row) {
        const auto k = static_cast<std::size_t>(i);
        updateTextFieldData(data.ranks[k], data.names[k], data.scores[k], row);
        window += rank::formatRecord(data.ranks[k], data.names[k], data.scores[k]);
    }
    // The rows shown are also joined into one string, in the same order, and given back to the
    // state.
    m_state.get().recordLeaderboardRows(window);
}

void GameOverLayer::updateTextFieldData(const std::string& rank, const std::string& name,
                                        const std::string& score, int row) {
    engine::Node* p = panel();
    engine::Node* rankNode = p ? p->getChildByName(RANK_INFO_NODE) : nullptr;
    if (!rankNode) {
        return;
    }
    const std::string n = std::to_string(row);
    // The highlight is the marker of row 3, the player's usual place. When the player falls in
    // another row, it moves to that row's own marker; in row 3 it is set to the position it
    // already has.
    if (name == m_playerName) {
        engine::Node* marker = rankNode->getChildByName("sprHighlight" + n);
        engine::Node* highlight = rankNode->getChildByName(RANK_HIGHLIGHT);
        if (marker && highlight) {
            highlight->setPosition(marker->getPosition());
        }
    }
    // A host rank or score that is a plain number reads in the layer's number format.
    platform::LocManager* loc = platform::LocManager::GetInstance();
    dialogs::setNodeText(rankNode->getChildByName("lblRank" + n), loc->formatDigits(rank));
    dialogs::setNodeText(rankNode->getChildByName("lblName" + n), name);
    dialogs::setNodeText(rankNode->getChildByName("lblScore" + n), loc->formatDigits(score));
}

// Both exits call this before publishing their event, so the texts are already empty when
// listeners run.
void GameOverLayer::stopRankUpdatingAnim() {
    // The layer's only poll is the sign-in wait; the shared rank texts belong to the board
    // that is being left.
    unscheduleUpdate();
    platform::LeaderRank.set("");
    platform::playersData.set("");
}

void GameOverLayer::CBBtnPlayMore(engine::Node*) {
    // The flag is shared with CBBtnHome: the first press of either button wins, and a double tap
    // cannot publish two events.
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    stopRankUpdatingAnim();
    dialogs::publish(core::Events::EVENT_LAUNCH_NEW_GAME);
}

void GameOverLayer::CBBtnHome(engine::Node*) {
    if (m_leaving) {
        return;
    }
    m_leaving = true;
    stopRankUpdatingAnim();
    dialogs::publish(core::Events::EVENT_BTN_GAME_OVER_LAYER_HOME);
    m_state.get().leaveFinishedPackLevel();
    SudokuUtils::transitionFromLeft(navigator().make(ScreenId::MainMenu));
}

void GameOverLayer::CBBtnSignIn(engine::Node*) {
    platform::googleSignIn();
    scheduleUpdate();
}

void GameOverLayer::update(float) {
    engine::Node* p = panel();
    if (engine::Node* rank = p ? p->getChildByName(RANK_INFO_NODE) : nullptr) {
        rank->setVisible(false);
    }
}

// Drives the score label from 0 to the final figure with a keyed callback that removes itself at
// the end.
void GameOverLayer::startCountUp() {
    if (m_result.score <= 0) {
        return;
    }
    m_countUpTime = 0;
    schedule(
        [this](float dt) {
            m_countUpTime += dt;
            // Capped at 1, so a long frame cannot carry the count past the score.
            const float t = std::min(1.0f, m_countUpTime / COUNT_UP_TIME);
            // Fast at first, settling softly on the score.
            const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
            int shown = static_cast<int>(std::lround(eased * static_cast<float>(m_result.score)));
            if (t >= 1.0f) {
                // The last step takes the integer itself, since a float cannot hold every large
                // int exactly.
                shown = m_result.score;
                unschedule(kCountUpKey);
            }
            updateTextNode(LBL_SCORE, formatNumber(shown));
        },
        kCountUpKey);
}

// Decoration only: without the burst node, a Director, a file source or the picture, it is left
// out and the count-up still follows.
void GameOverLayer::celebrate() {
    engine::Node* p = panel();
    engine::Node* burst = p ? p->getChildByName(BURST_NODE) : nullptr;
    engine::Director* d = engine::Director::getInstance();
    if (!burst || !d || !d->getFileSource() || !d->getFileSource()->isFileExist(kSparkle)) {
        return;
    }
    for (int i = 0; i < BURST_SPARKLES; ++i) {
        // Ten sparkles stand 36 degrees apart, and the 0.3 radians turn the whole ring so that
        // none flies exactly along the horizontal.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                                static_cast<float>(BURST_SPARKLES) +
                            0.3f;
        // Even sparkles fly further and are larger than odd ones. The count should stay even, or
        // two long ones would end up side by side where the ring closes.
        const float reach = i % 2 == 0 ? 150.0f : 110.0f;
        auto sparkle = engine::Sprite::create(kSparkle);
        sparkle->setName("sparkle");
        sparkle->setScale((i % 2 == 0 ? 1.0f : 0.7f) / dialogs::LOOSE_PICTURE_SCALE);
        sparkle->setRotation(static_cast<float>(i) * 17.0f);
        // Move, turn and fade run together and end at the same moment: the fade waits 0.24 s and
        // then takes 0.36 s, which makes up the 0.6 s of the flight. Only then does the sparkle
        // remove itself, so none is left under the burst node.
        sparkle->runAction(engine::Sequence::create(
            engine::Spawn::create(
                engine::EaseOut::create(
                    engine::MoveBy::create(BURST_TIME,
                                           {reach * std::cos(angle), reach * std::sin(angle)}),
                    2.5f),
                engine::RotateBy::create(BURST_TIME, 90.0f),
                engine::Sequence::create(engine::DelayTime::create(BURST_TIME * 0.4f),
                                         engine::FadeOut::create(BURST_TIME * 0.6f))),
            engine::RemoveSelf::create()));
        burst->addChild(std::move(sparkle));
    }
}

}  // namespace gui
