// The header (clock, score, mistakes, broken run, rank label) and the board's side of a
// completed digit, set, number and game.
#include <cstdio>
#include <string>

#include "core/Config.h"
#include "core/Events.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "gui/LocGUIID.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "gui/rank/RankDisplay.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace gui {

using core::Cell;

namespace {
// The cast is unchecked: whoever dispatches the event must attach an int. A null event or one
// without data gives nullptr, which the handlers below take as nothing to do.
const int* intPayload(engine::EventCustom* e) {
    return e ? static_cast<const int*>(e->getUserData()) : nullptr;
}
// Up to this many mistakes are shown as marks; beyond it the broken-run text takes over. It is
// tied to the scoring constant, so changing that also moves the switch and the number of marks the
// layout needs.
constexpr int kShownMistakes = core::Config::MULTIPLIER_WRONG_MOVE_FACTOR;
constexpr const char* kClockCharacters = "0123456789:";  // what formatTime writes
}  // namespace

// ---------------------------------------------------------------------------------------
// Building

void GameplayScene::createTimerSpr() {
    engine::Node* timerNode = child(GUIIDs::TIMER_NODE);
    // The clock changes each second: its digits are drawn from pictures made once.
    if (auto* text =
            timerNode ? timerNode->getChildByName<engine::Label>(GUIIDs::TXT_TIMER) : nullptr) {
        text->setGlyphSet(kClockCharacters);
    }
    engine::Node* holder = timerNode ? timerNode->getChildByName(GUIIDs::TIMER_ICON_NODE) : nullptr;
    if (!holder) {
        return;
    }
    auto icon = engine::Sprite::createWithSpriteFrameName("sprTimerIcon.png");
    icon->setName("sprTimerIcon");
    // The placeholder gives only its position; the icon itself is added to timerNode, not to the
    // placeholder.
    icon->setPosition(holder->getPosition());
    timerNode->addChild(std::move(icon));
}

// Makes one hidden mark for each placeholder with a usable name. It has to run before
// initBrokenRun or a mistake event, since toggleMistakeSpr skips marks it can't find.
void GameplayScene::createMistakesNode() {
    engine::Node* marks = child(GUIIDs::NODE_MISTAKES);
    if (!marks) {
        return;
    }
    for (engine::Node* placeholder : marks->getChildren()) {
        std::string name = placeholder->getName();
        // Cutting four characters from a name this short would leave nothing to find the mark by.
        if (name.size() <= 4) {
            continue;
        }
        auto mark = engine::Sprite::createWithSpriteFrameName(GUIIDs::SPR_MISTAKE);
        // toggleMistakeSpr looks for sprMistake1, sprMistake2 and so on, so the shortened name
        // must come out like that: a placeholder called sprMistake1Node gives sprMistake1.
        mark->setName(name.substr(0, name.size() - 4));
        mark->setPosition(placeholder->getPosition());
        mark->setVisible(false);
        marks->addChild(std::move(mark));
    }
}

// ---------------------------------------------------------------------------------------
// Values

void GameplayScene::initScore() {
    int score = m_game.getScore();
    if (engine::Node* txt = child(GUIIDs::TXT_NODE)) {
        if (engine::Node* caption = txt->getChildByName(GUIIDs::LBL_SCORE)) {
            caption->setVisible(true);
            if (auto* label = dynamic_cast<engine::Label*>(caption)) {
                std::string text =
                    platform::LocManager::GetInstance()->GetString(LocGUIID::LBL_SCORE_CAPTION);
                // Without a translation the caption keeps the text it has from the layout.
                if (!text.empty()) {
                    label->setString(text);
                }
            }
        }
        if (engine::Node* glow = txt->getChildByName(GUIIDs::HEADER_HIGHLIGHTER)) {
            glow->setVisible(m_state.IsProModeOpened());
        }
    }
    updateScoreText(score);
}

void GameplayScene::initBrokenRun() {
    int count = m_game.getIncorrectAttempts();
    if (count > kShownMistakes) {
        updateBrokenRunText(count);
        // A resumed game may show a broken run this player has not had explained yet.
        explainBrokenRun();
    } else {
        // A count equal to kShownMistakes still comes here and shows the full row of marks; a
        // count of zero shows none.
        toggleMistakeSpr(count, true);
    }
}

// The time is read afresh from the session on each call, so calls skipped while the clock is
// hidden lose nothing; the text is right again at the first call after it is shown.
void GameplayScene::updateTimerText() {
    engine::Node* timerNode = child(GUIIDs::TIMER_NODE);
    auto* text = timerNode ? timerNode->getChildByName<engine::Label>(GUIIDs::TXT_TIMER) : nullptr;
    if (text && timerNode->isVisible()) {  // a hidden clock costs no redraw
        text->setString(SudokuUtils::formatTime(m_session.elapsedSeconds()));
    }
}

void GameplayScene::updateScoreText(int score) {
    engine::Node* txt = child(GUIIDs::TXT_NODE);
    auto* value = txt ? txt->getChildByName<engine::Label>(GUIIDs::LBL_SCORE_NO) : nullptr;
    if (!value) {
        return;
    }
    platform::LocManager* loc = platform::LocManager::GetInstance();
    // The score changes with most digits: drawn from pictures of its characters, like the
    // clock, when the language groups its thousands with an ASCII mark.
    std::string characters = "0123456789-";
    characters += SudokuUtils::groupSeparator(loc->getLoadedFile());
    value->setGlyphSet(characters);
    value->setString(loc->formatNumber(score));
}

// Expects plain digits, as each character counts towards a group. The first n % 3 characters go
// out alone, then groups of three: 1234567 has a lead of 1 and gives 1,234,567, while 123456 has a
// lead of 0 and the i > 0 test keeps a comma off the front.
std::string GameplayScene::formatWithDecimalSaperator(const std::string& text) {
    std::string out;
    std::size_t n = text.size();
    std::size_t lead = n % 3;
    out.append(text, 0, lead);
    for (std::size_t i = lead; i < n; i += 3) {
        if (i > 0) {
            out += ',';
        }
        out.append(text, i, 3);
    }
    return out;
}

// Touches marks 1 to count and leaves higher ones as they are, so a smaller count with on set does
// not hide marks already shown.
void GameplayScene::toggleMistakeSpr(int count, bool on) {
    engine::Node* marks = child(GUIIDs::NODE_MISTAKES);
    if (!marks) {
        return;
    }
    for (int i = 1; i <= count; ++i) {
        if (engine::Node* m = marks->getChildByName("sprMistake" + std::to_string(i))) {
            m->setVisible(on);
        }
    }
}

void GameplayScene::updateBrokenRunText(int count) {
    auto* text = getChildByName<engine::Label>(GUIIDs::TXT_BROKEN_RUN);
    if (!text) {
        return;
    }
    text->setString(brokenRunText(count));
    text->setVisible(true);
}

void GameplayScene::CBScoreUpdated(engine::EventCustom* e) {
    if (const int* score = intPayload(e)) {
        updateScoreText(*score);
    }
}

// The multiplier is not on show; the session's store writer keeps it.
void GameplayScene::CBMultiplierUpdated(engine::EventCustom*) {}

void GameplayScene::CBAllowedMistakes(engine::EventCustom* e) {
    if (const int* count = intPayload(e)) {
        toggleMistakeSpr(*count, true);
    }
}

void GameplayScene::CBBrokenRunUpdated(engine::EventCustom* e) {
    if (const int* count = intPayload(e)) {
        // The marks and the text are alternatives, so the full row is hidden before the text
        // appears.
        toggleMistakeSpr(kShownMistakes, false);
        updateBrokenRunText(*count);
    }
}

// The rank display asks the host for the player's rank and the entries around it; a new
// player's first request shows the toast and stops the clock meanwhile.
void GameplayScene::startRankTimer() {
    if (!m_rank) {
        // The display is created on the first call and kept as a child of the scene, so later
        // calls only restart its timer. If creation fails, m_rank stays null and the next call
        // tries again.
        if (auto r = RankDisplay::create([this] {
                openDialog(Slot::Toast, makeDialog(Slot::Toast));
                pauseTimer();
            })) {
            m_rank = addChild(std::move(r));
        }
    }
    if (m_rank) {
        m_rank->startRankTimer();
    }
}

void GameplayScene::stopRankTimers() {
    if (m_rank) {
        m_rank->stopRankTimers();
    }
}

std::string GameplayScene::getRankLabel() const {
    engine::Node* txt = child(GUIIDs::TXT_NODE);
    auto* label = txt ? txt->getChildByName<engine::Label>(GUIIDs::LBL_RANK_NO) : nullptr;
    return label ? label->getString() : std::string();
}

// ---------------------------------------------------------------------------------------
// Completion

void GameplayScene::CBCellCompleted(engine::EventCustom* e) {
    const Cell* payload = e ? static_cast<const Cell*>(e->getUserData()) : nullptr;
    if (!payload || !isCellOnBoard(*payload)) {
        return;
    }
    // A copy is taken so that the steps below, which call into the session, don't depend on the
    // sender's payload.
    Cell cell = *payload;
    int d = cell.getNumber();
    SoundUtils::getInstance()->playEfxRightAnswer();
    if (m_game.isProMode()) {
        toggleRemainingNodes(cell, d);
    }
    CellView& v = cellView(cell);
    // This one check stands for the whole view: empty and emptySelect are then used without a test
    // of their own. The selection below is updated even when the cell has no view.
    if (v.node) {
        setFilledCellNumber(cell.getRowId(), cell.getColumnId(), d);
        v.empty->setVisible(false);
        v.emptySelect->setVisible(false);
        toggleFilledCell(cell.getRowId(), cell.getColumnId(), true);
        hideCellNotes(v);
    }
    if (m_state.getUseAutoSelect()) {
        m_session.selectCell(cell.getRowId(), cell.getColumnId());
    } else {
        // No cell has these coordinates, so with auto-select off the selection does not stay on
        // the finished cell.
        m_session.selectCell(-1, -1);
    }
    if (!m_game.isProMode()) {
        updateDigitsLeft(d);
    }
}

void GameplayScene::CBNumberCompleted(engine::EventCustom* e) {
    const int* digit = intPayload(e);
    // The digit becomes an array index below, 1 to 9 mapping to 0 to 8, so anything else must stop
    // here.
    if (!digit || *digit < 1 || *digit > 9) {
        return;
    }
    auto idx = static_cast<std::size_t>(*digit - 1);
    for (Pad* pad : {&m_footer, &m_floating}) {
        if (engine::Button* key = (*pad)[idx].number) {
            key->setVisible(false);
        }
    }
    if (m_state.getNumberPaintingBtn()) {
        toggleNumpadView(*digit, false);
    }
}

void GameplayScene::CBCompletedSet(engine::EventCustom* e) {
    const auto* cells = e ? static_cast<const std::vector<Cell>*>(e->getUserData()) : nullptr;
    if (!cells || cells->empty()) {
        return;
    }
    // Stays set until onAnimationComplete clears it, so spinCompletedCells must call its callback
    // even if it has little to animate. An empty set has already returned above, before the flag
    // is touched.
    m_animating = true;
    toggleSelectedNode(false);
    spinCompletedCells(*cells, [this] { onAnimationComplete(); });
}

// Runs after each completed set. Selection and the animating flag are restored first, so they are
// right on the early returns too; only a completed game goes on to the closing steps.
void GameplayScene::onAnimationComplete() {
    toggleSelectedNode(true);
    m_animating = false;
    if (!m_gameCompleted) {
        return;
    }
    if (m_game.isProMode()) {
        std::vector<Cell> wrong = m_game.getWrongCells();
        if (!wrong.empty()) {
            // A full pro board can still hold wrong digits. They are marked and the game-over
            // steps are skipped, so the clock is not stopped here.
            toggleWrongAttemptCells(wrong, true);
            return;
        }
    }
    // The win, its statistics and the end of the saved game were stored with the last
    // right digit; the animation only shows them.
    dispacthEventGameplayCompleted();
    stopRankTimers();
    pauseTimer();
    saveStats();
    showGameOver();
}

// Upper bounds are inclusive: 60 seconds gives _0-1, 61 gives _1-2, 300 gives _2-5 and 301 gives
// _5-.
std::string GameplayScene::timeBucket(int seconds) {
    if (seconds <= 60) {
        return "_0-1";
    }
    if (seconds <= 120) {
        return "_1-2";
    }
    if (seconds <= 300) {
        return "_2-5";
    }
    return "_5-";
}

void GameplayScene::dispacthEventGameplayCompleted() {
    std::string text(GUIIDs::MODE_NAMES[static_cast<std::size_t>(core::toIndex(mode))]);
    text += timeBucket(m_session.elapsedSeconds());
    // The text joins mode and time, such as EASY_1-2 for an EASY game of 90 seconds. The event
    // carries the address of a local string, so a listener that needs it after this call must copy
    // it.
    m_events.dispatchCustomEvent(core::Events::COMPLETED_GAMEPLAY, &text);
}

}  // namespace gui
