// Pro-mode controls: undo, redo, reset and the mistake check, the mistake display, and
// keeping the histories in the store as they change.
#include <string>

#include "engine/Action.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/localization/LocManager.h"

namespace gui {

using core::Cell;

namespace {
// Wrong digits are tinted; on the opaque light cells the tint colours the whole cell.
constexpr engine::Color3B kMistakeTintLight{255, 150, 150};
constexpr engine::Color3B kMistakeTintDark{255, 110, 110};
}  // namespace

// Each key does double duty: it is the name of a label under the pro-mode node and the key of its
// translated text. A missing label is passed over, and an empty translation leaves the text from
// the layout in place.
void GameplayScene::createProModelabels() {
    engine::Node* pro = child(GUIIDs::GAMESCENE_PRO_MODE_NODE);
    if (!pro) {
        return;
    }
    for (const char* key : {"lblUndo", "lblRedo", "lblReset", "lblCheckMistakes"}) {
        auto* label = pro->getChildByName<engine::Label>(key);
        if (!label) {
            continue;
        }
        std::string text = platform::LocManager::GetInstance()->GetString(key);
        if (!text.empty()) {
            label->setString(text);
        }
    }
}

// Takes the bubble's place from the layout before anything has moved it. showSpeechBubble starts
// below this point and travels back to it, so reading the position later, in the middle of a run,
// would shift the bubble.
void GameplayScene::initSpeechBubble() {
    if (engine::Node* bubble = child(GUIIDs::NODE_GAME_PLAY_SPEECH_BUBBLE)) {
        bubble->setVisible(false);
        m_bubbleHome = bubble->getPosition();
    }
}

// The histories are restored before their sizes are read, since those sizes decide whether undo
// and redo start enabled. Outside pro mode the pro buttons are just hidden; in pro mode both hint
// holders are hidden instead.
void GameplayScene::initWrongAttempts() {
    m_session.restoreHistories();
    if (!m_game.isProMode()) {
        toggleProModeBtns(false);
        return;
    }
    for (const char* box : {GUIIDs::NODE_HINT_PARENT, GUIIDs::NODE_HINT_DISABLED_PARENT}) {
        if (engine::Node* n = child(box)) {
            n->setVisible(false);
        }
    }
    toggleProModeBtns(true);
    initProModeView(m_game.getRedoAttemptsCells());
    toggleUndoBtn(m_game.getSizeofUndoVector() > 0);
    toggleRedoBtn(m_game.getSizeOfRedoVector() > 0);
}

void GameplayScene::toggleProModeBtns(bool on) {
    engine::Node* pro = child(GUIIDs::GAMESCENE_PRO_MODE_NODE);
    if (!pro) {
        return;
    }
    pro->setVisible(on);
    for (const char* name :
         {GUIIDs::BTN_UNDO, GUIIDs::BTN_REDO, GUIIDs::BTN_RESET, GUIIDs::BTN_CHECK_MISTAKES}) {
        if (engine::Node* b = pro->getChildByName(name)) {
            b->setVisible(on);
        }
    }
}

void GameplayScene::toggleUndoBtn(bool on) {
    engine::Node* pro = child(GUIIDs::GAMESCENE_PRO_MODE_NODE);
    if (auto* b = pro ? pro->getChildByName<engine::Button>(GUIIDs::BTN_UNDO) : nullptr) {
        b->setEnabled(on);
    }
}

void GameplayScene::toggleRedoBtn(bool on) {
    engine::Node* pro = child(GUIIDs::GAMESCENE_PRO_MODE_NODE);
    if (auto* b = pro ? pro->getChildByName<engine::Button>(GUIIDs::BTN_REDO) : nullptr) {
        b->setEnabled(on);
    }
}

// Every cell an undo or redo changes is written at once (the ones it empties too), so the
// stored board already matches the histories: nothing needs blanking on resume. Blanking
// the cells of the redo records would wipe a digit an undo had put back.
void GameplayScene::initProModeView(const core::History&) {}

// The argument serves for its position alone: the digit is read again from the game, so an
// outdated copy in a step's result cannot be drawn. With a digit of 5 the filled view replaces the
// empty one and the notes are hidden; with 0 the filled view and its selection go, and the empty
// view returns with the cell's notes.
void GameplayScene::showCellDigit(const Cell& changed) {
    if (!isCellOnBoard(changed) || !cellView(changed).node) {
        return;
    }
    Cell cell = m_game.getCell(changed.getRowId(), changed.getColumnId());
    CellView& v = cellView(cell);
    if (cell.getNumber() > 0) {
        setFilledCellNumber(cell.getRowId(), cell.getColumnId(), cell.getNumber());
        hideCellNotes(v);
        v.empty->setVisible(false);
        toggleFilledCell(cell.getRowId(), cell.getColumnId(), true);
    } else {
        v.filled->setVisible(false);
        v.filledSelect->setVisible(false);
        v.empty->setVisible(true);
        showCellNotes(cell);
    }
}

void GameplayScene::handleUndoBtn() {
    toggleRedoBtn(true);
    // A false highlight flag means the tints are showing, because the check button passes this
    // same flag as its show argument. They are cleared before the step, while the game still lists
    // the cells as they were tinted; the undo may change which cells are wrong.
    if (!m_state.getWrongAttemptHighlight() && !m_game.getWrongCells().empty()) {
        toggleWrongAttemptCells(m_game.getWrongCells(), false);
    }
    for (const Cell& cell : m_session.undo().changed) {
        showCellDigit(cell);
    }
    if (m_game.getSizeofUndoVector() == 0) {
        toggleUndoBtn(false);
    }
}

void GameplayScene::handleRedoBtn() {
    if (m_game.getSizeOfRedoVector() == 0) {
        toggleRedoBtn(false);
        return;
    }
    toggleUndoBtn(true);
    if (!m_state.getWrongAttemptHighlight() && !m_game.getWrongCells().empty()) {
        toggleWrongAttemptCells(m_game.getWrongCells(), false);
    }
    core::BoardSession::StepResult step = m_session.redo();
    // A step may change nothing, and then there is no first cell to read below. The button is
    // still brought into line with the history, which the call may have used up.
    if (step.changed.empty()) {
        if (m_game.getSizeOfRedoVector() == 0) {
            toggleRedoBtn(false);
        }
        return;
    }
    const Cell cell = step.changed.front();
    showCellDigit(cell);
    if (m_game.getSizeOfRedoVector() == 0) {
        toggleRedoBtn(false);
    }
    // Pads are indexed from 0, so digit 7 is key 6. The test for a digit above 0 has to come
    // first: an emptied cell would give -1, which turns into a huge index.
    if (cell.getNumber() > 0 && m_game.isProModeNUmberCompleted(cell, cell.getNumber())) {
        if (engine::Button* key =
                activePad()[static_cast<std::size_t>(cell.getNumber() - 1)].number) {
            key->setVisible(false);
        }
    }
}

// A board that holds nothing of the player's is reset at once; otherwise the player is asked
// first (the question's answer comes back as an event).
void GameplayScene::handleResetGameBtn() {
    // Opening the question also stops the clock, which CBDiscardAnswered starts again on a
    // refusal. If no dialog can be made, the restart goes ahead without asking.
    if (m_session.hasMovesToLose()) {
        if (auto question = makeDialog(Slot::Confirm)) {
            openDialog(Slot::Confirm, std::move(question));
            return;
        }
    }
    restartBoard(true);
}

void GameplayScene::CBDiscardAnswered(bool confirmed) {
    // The same answer comes from the question in the settings dialog, which is not ours.
    if (!getDialog(Slot::Confirm)) {
        return;
    }
    closeDialog(Slot::Confirm);
    if (confirmed) {
        restartBoard(true);
    } else {
        // openDialog stopped the clock, so a refusal has to start it again. After a yes the
        // rebuilt board starts its own.
        initTimer();
    }
}

// Changes the session first and builds a new scene last, because the new board is read from what
// is stored. The rank label is read while this scene still shows it, and the listeners go before
// the replacement so that this board does not react to events meant for the next one.
void GameplayScene::restartBoard(bool resetButtons) {
    if (resetButtons) {
        toggleUndoBtn(false);
        toggleRedoBtn(false);
    }
    m_session.discard();
    m_session.keepRank(getRankLabel());
    pauseTimer();
    stopRankTimers();
    removeListeners();
    startGameplayScreen();
}

void GameplayScene::handleWrongAttemptBtn() {
    std::vector<Cell> cells = m_game.getWrongCells();
    if (cells.empty()) {
        showSpeechBubble();
        return;
    }
    // The flag tells what this press does: true tints the wrong cells, false takes the tint off.
    // toggleWrongAttemptCells then reports the new state to the session.
    toggleWrongAttemptCells(cells, m_state.getWrongAttemptHighlight());
}

void GameplayScene::showSpeechBubble() {
    auto* bubble = child(GUIIDs::NODE_GAME_PLAY_SPEECH_BUBBLE);
    if (!bubble) {
        return;
    }
    if (auto* text = bubble->getChildByName<engine::Label>(GUIIDs::LBL_SPEECH_BUBBLE)) {
        text->setString(GUIIDs::TXT_NO_WRONG_ATTEMPTS);
    }
    const engine::Vec2 home = m_bubbleHome;
    // Stopping an earlier run also drops the callback that would have cleared m_animating; the new
    // sequence ends with its own, so clicks are not left blocked.
    bubble->stopAllActions();
    bubble->setPosition(home.x, home.y - 30);
    bubble->setScale(0);
    bubble->setVisible(true);
    // onClick ignores buttons while this is set. The sequence lasts 0.1 + 0.5 + 1.0 = 1.6 seconds
    // and clears it in its last step.
    m_animating = true;
    bubble->runAction(
        engine::Sequence::create(engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.9f),
                                                       engine::MoveTo::create(0.1f, home)),
                                 engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.0f)),
                                 engine::DelayTime::create(1.0f), engine::Hide::create(),
                                 engine::CallFunc::create([this] { m_animating = false; })));
}

void GameplayScene::toggleWrongAttemptCells(const std::vector<Cell>& cells, bool show) {
    m_session.unselectPrevious();
    for (const Cell& cell : cells) {
        if (!isCellOnBoard(cell) || !cellView(cell).filled) {
            continue;
        }
        CellView& v = cellView(cell);
        if (show) {
            v.filled->setColor(m_dark ? kMistakeTintDark : kMistakeTintLight);
        } else {
            // White is the neutral tint, which gives the light cells back their own colours; the
            // dark themes return to their ink colour instead.
            v.filled->setColor(m_dark ? defaultInk() : engine::Color3B::WHITE);
        }
    }
    m_session.markMistakesShown(show);
}

// The histories are stored with every step; leaving stores what is kept in memory only.
void GameplayScene::saveWrongAttempts() {
    m_session.leave();
}

void GameplayScene::CBUnHighlightRedoBtn(engine::EventCustom*) {
    toggleRedoBtn(false);
}

void GameplayScene::CBBtnPromodeButtonClick(engine::EventCustom*) {
    restartBoard(false);
}

void GameplayScene::CBWrongNote(engine::EventCustom* e, bool added) {
    // The event carries a pointer to the digit, and either the event or its data may be absent.
    // Without a digit the pad highlight is skipped, but the selected cell's notes are still
    // redrawn.
    const int* digit = e ? static_cast<const int*>(e->getUserData()) : nullptr;
    if (digit && !m_state.getNumberPaintingBtn()) {
        toggleNoteHighlight(*digit, added);
    }
    Cell selected = m_game.getSelectedCell();
    if (isCellOnBoard(selected)) {
        // The cell is fetched again by position, so the notes drawn are those on the board now and
        // not those in the selection's copy.
        showCellNotes(m_game.getCell(selected.getRowId(), selected.getColumnId()));
    }
}

}  // namespace gui
