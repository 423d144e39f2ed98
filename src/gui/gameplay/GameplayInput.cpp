// Board input: cell taps, the number pad, the two notes pads, pen and pencil, number
// painting and the floating keys, turned into calls on the rules engine.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

using core::Cell;

namespace {
// Reads the digit from the last character of a widget's name: a name ending in "7" gives '7' - '0'
// = 7. An empty name gives -1, and a last character that is not a digit gives some value outside 0
// to 9. Both callers pass the result to handlers that reject anything outside 1 to 9.
int lastDigit(const std::string& name) {
    return name.empty() ? -1 : name.back() - '0';
}
// The cast is unchecked, so this fits only events whose user data points to an int that is still
// alive during the callback. A null event or null user data gives null, which callers must test.
const int* intPayload(engine::EventCustom* e) {
    return e ? static_cast<const int*>(e->getUserData()) : nullptr;
}

// Whether a search from `root` that enters only visible, running nodes reaches n.
bool reachable(const engine::Node* root, const engine::Node* n) {
    if (!n) {
        return false;
    }
    // The climb goes from n up to root. Root itself is not tested for visibility, and running past
    // the top of the tree without meeting root counts as not reachable.
    for (; n != root; n = n->getParent()) {
        if (!n || !n->isVisible() || !n->isRunning()) {
            return false;
        }
    }
    return true;
}

// Of two nodes of one tree, the one a depth-first search in drawing order meets first.
engine::Node* firstInDrawingOrder(engine::Node* a, engine::Node* b) {
    auto chain = [](engine::Node* n) {
        std::vector<engine::Node*> up;
        for (; n; n = n->getParent()) {
            up.push_back(n);
        }
        // The path was gathered from the node upwards. Turning it round puts the tree's root
        // first, so two paths can be compared from the front.
        std::reverse(up.begin(), up.end());
        return up;
    };
    const std::vector<engine::Node*> pa = chain(a);
    const std::vector<engine::Node*> pb = chain(b);
    std::size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) {
        ++i;
    }
    // i == 0 means the two nodes share no root. It has to be caught here because the loop below
    // reads pa[i - 1].
    if (i == pa.size() || i == 0) {
        return a;  // a is b or above it
    }
    if (i == pb.size()) {
        return b;
    }
    // pa[i - 1] is the deepest ancestor both nodes share, so whichever branch comes first in its
    // child list decides.
    for (engine::Node* c : pa[i - 1]->getChildren()) {
        if (c == pa[i]) {
            return a;
        }
        if (c == pb[i]) {
            return b;
        }
    }
    return a;
}
}  // namespace

// Looks at both pads instead of activePad(), and returns the key that can be seen on screen, or
// null when neither pad shows it. BoardKeys uses this to turn a typed digit into a press on a real
// button.
engine::Node* GameplayScene::shownPadKey(PadKey kind, int digit) {
    if (digit < 1 || digit > 9) {
        return nullptr;
    }
    auto key = [kind](const KeyView& k) -> engine::Node* {
        switch (kind) {
            case PadKey::Number:
                return k.number;
            case PadKey::NoteOn:
                return k.noteOn;
            case PadKey::NoteOff:
                return k.noteOff;
        }
        return nullptr;
    };
    const auto i = static_cast<std::size_t>(digit - 1);
    engine::Node* footer = key(m_footer[i]);
    engine::Node* floating = key(m_floating[i]);
    const bool footerShown = reachable(this, footer);
    const bool floatingShown = reachable(this, floating);
    if (footerShown && floatingShown) {
        return firstInDrawingOrder(footer, floating);
    }
    return footerShown ? footer : floatingShown ? floating : nullptr;
}

// BoardKeys takes a non-null result as the sign that digits, not notes, are going in.
engine::Node* GameplayScene::shownPencil() {
    return reachable(this, m_btnPencil) ? m_btnPencil : nullptr;
}

// ---------------------------------------------------------------------------------------
// Building the pads

void GameplayScene::createfooterView() {
    m_footerParent = child(GUIIDs::FOOTER_PARENT_NODE);
    if (!m_footerParent) {
        return;
    }
    createPad(m_footerParent, m_footer, false);
    // Pen and pencil sit in the same holder and are both visible when created. enterDigitMode and
    // enterNoteMode later show one and hide the other.
    if (engine::Node* holder = m_footerParent->getChildByName(GUIIDs::BTN_PENCIL_NODE)) {
        auto click = [this](engine::Node* sender) { onClick(sender); };
        auto pen = engine::Button::create(GUIIDs::SPR_PEN, GUIIDs::SPR_PEN, GUIIDs::SPR_PEN,
                                          engine::TextureResType::PLIST);
        pen->setName(GUIIDs::BTN_PEN);
        pen->addClickEventListener(click);
        auto pencil = engine::Button::create(GUIIDs::SPR_PENCIL, GUIIDs::SPR_PENCIL,
                                             GUIIDs::SPR_PENCIL, engine::TextureResType::PLIST);
        pencil->setName(GUIIDs::BTN_PENCIL);
        pencil->addClickEventListener(click);
        m_btnPen = holder->addChild(std::move(pen));
        m_btnPencil = holder->addChild(std::move(pencil));
    }
}

// Uses the same builder as the footer, with the keys taken from the panel inside the floating
// parent. Only the parent is later moved, shown and hidden.
void GameplayScene::createFloatingView() {
    m_floatingParent = child(GUIIDs::FLOATING_PARENT_NODE);
    if (!m_floatingParent) {
        return;
    }
    if (engine::Node* panel = m_floatingParent->getChildByName(GUIIDs::FLOATING_PANEL)) {
        createPad(panel, m_floating, true);
    }
}

// Fills one KeyView for each digit 1 to 9, stored at index digit - 1. Each button or sprite is
// handed over to its parent by addChild, and the KeyView keeps only the returned pointer, so it
// must not be used once the key node has dropped that child.
void GameplayScene::createPad(engine::Node* parent, Pad& pad, bool floating) {
    auto click = [this](engine::Node* sender) { onClick(sender); };
    // Floating keys stay at least 44 units wide (48-unit pictures), in every look.
    float keyScale = floating ? kFloatingKeyScale : 1.0f;
    float noteScale = keyScale;
    for (int d = 1; d <= 9; ++d) {
        KeyView& k = pad[static_cast<std::size_t>(d - 1)];
        k.node = parent->getChildByName(getSprName(GUIIDs::FOOTER_NODE, d));
        // A digit without a layout node gets no buttons, which is why the pad switches test each
        // key pointer before using it.
        if (!k.node) {
            continue;
        }
        std::string normal = getSprName(GUIIDs::SPR_FOOTER_BLOCK, d);
        // The normal and pressed pictures are the same. The third picture shows when the button is
        // disabled, and that is how the digit chosen for painting is marked.
        auto number =
            engine::Button::create(normal, normal, getSprName(GUIIDs::SPR_FOOTER_BLOCK_DISABLE, d),
                                   engine::TextureResType::PLIST);
        number->setName(getSprName(GUIIDs::FOOTER_BLOCK, d));
        number->setScale(keyScale);
        number->addClickEventListener(click);
        k.number = k.node->addChild(std::move(number));

        auto counter =
            engine::Sprite::createWithSpriteFrameName(getSprName(GUIIDs::SPR_DIGITS_COUNT, 1));
        counter->setName(GUIIDs::DIGITS_COUNT);
        counter->setScale(0.5f * keyScale);
        if (engine::Node* p = k.node->getChildByName(GUIIDs::DIGITS_COUNT_NODE)) {
            counter->setPosition(p->getPosition());
        }
        // Order 2 keeps the counter above the note buttons, which are added with order 1, and
        // above the number button.
        k.counter = k.node->addChild(std::move(counter), 2);

        std::string note = getSprName(GUIIDs::SPR_FOOTER_NOTE, d);
        auto noteOn = engine::Button::create(note, note, note, engine::TextureResType::PLIST);
        noteOn->setName(getSprName(GUIIDs::BTN_NOTE_ON, d));
        noteOn->setScale(noteScale);
        noteOn->addClickEventListener(click);
        auto mark = engine::Sprite::createWithSpriteFrameName(GUIIDs::SPR_FOOTER_NOTE_HIGHLIGHT);
        mark->setName(GUIIDs::SPR_NOTE_HIGHLIGHT);
        mark->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        mark->setVisible(false);
        // The mark is a child of the note button, so hiding the button hides the mark too. Its own
        // visible flag stays as it was, and isNoteVisible reads just that flag.
        k.noteHighlight = noteOn->addChild(std::move(mark));
        noteOn->setVisible(false);
        k.noteOn = k.node->addChild(std::move(noteOn), 1);

        std::string off = getSprName(GUIIDs::SPR_FOOTER_NOTE_DISABLE, d);
        auto noteOff = engine::Button::create(off, off, off, engine::TextureResType::PLIST);
        noteOff->setName(getSprName(GUIIDs::BTN_NOTE_OFF, d));
        noteOff->setScale(noteScale);
        noteOff->setVisible(false);
        k.noteOff = k.node->addChild(std::move(noteOff), 1);
    }
}

// The setting picks the pad, and the pad switches change only that one. After the setting flips,
// the other pad still has its old state, so the current mode must be applied again. The const
// methods repeat this choice because activePad() is not const.
GameplayScene::Pad& GameplayScene::activePad() {
    return m_state.getFloatingKeysBtn() ? m_floating : m_footer;
}

bool GameplayScene::isDigitMode() const {
    return !m_game.getPencilModeStatus();
}

// ---------------------------------------------------------------------------------------
// Taps

void GameplayScene::handleCellClick(engine::Node* button) {
    SoundUtils::getInstance()->playEfxTileTouched();
    const std::string& name = button->getName();
    // The row is read three characters from the end, so a shorter name would index before its
    // start.
    if (name.size() < 3) {
        return;
    }
    // The name ends in a one-based row, a separator and a one-based column. "cellEmpty_4_7" gives
    // row 3 and column 6.
    int row = name[name.size() - 3] - '1';
    int column = name.back() - '1';
    if (!core::isRowOrColumn(row) || !core::isRowOrColumn(column)) {
        return;
    }
    // With the highlight setting off in pro mode, marks on wrong cells last only until the next
    // cell tap.
    if (m_game.isProMode() && !m_state.getWrongAttemptHighlight()) {
        toggleWrongAttemptCells(m_game.getWrongCells(), false);
    }
    // The object lives until the function returns, so it spans both the selection and any painting
    // that follows. It needs its name: an unnamed temporary would end on this line.
    HintsBatch hints(*this);
    Cell selected = m_game.getSelectedCell();
    bool same = selected.getRowId() == row && selected.getColumnId() == column;
    // A second tap on the selected cell unselects it. While number painting is on, the tap selects
    // the cell again and paints it. selectCell must come first because the painting step reads the
    // selected cell back from m_game.
    if (!same || m_state.getNumberPaintingBtn()) {
        m_session.selectCell(row, column);
        handleNumberPaintNumberClick();
    } else {
        m_session.unselectCell(row, column);
    }
}

void GameplayScene::handleNumpadNumberClick(engine::Node* button) {
    SoundUtils::getInstance()->playEfxTileTouched();
    updateNumpadNumberClick(lastDigit(button->getName()));
}

// While painting, a key press chooses the digit to paint with and enters nothing. Otherwise the
// digit goes into the selected cell, by way of proModeDigitEntry in pro mode.
void GameplayScene::updateNumpadNumberClick(int digit) {
    if (digit < 1 || digit > 9) {
        return;
    }
    Cell selected = m_game.getSelectedCell();
    onNumPadClick(digit);
    if (m_state.getNumberPaintingBtn()) {
        // The old key must be enabled before setPaintingDigit changes the selected number, or
        // there would be no record of which key to release. Going from 4 to 7 enables key 4,
        // stores 7 and then disables key 7.
        toggleNumpadView(m_game.getSelectedNumber(), true);
        m_session.setPaintingDigit(digit);
        toggleNumpadView(digit, false);
        return;
    }
    if (!m_game.isProMode()) {
        m_session.enterDigit(selected, digit);
        return;
    }
    proModeDigitEntry(selected, digit);
}

// Shared by the number pad and by painting through numpadFunc, so both follow the same pro mode
// rules.
void GameplayScene::proModeDigitEntry(const Cell& cell, int digit) {
    // A cell filled by the level, or a negative number, which stands for no selected cell, opens
    // the info layer and enters nothing.
    if (cell.getLevelFilledCell() || cell.getNumber() < 0) {
        handleInfoBtnClick();
        return;
    }
    toggleUndoBtn(true);
    core::BoardSession::DigitResult result = m_session.enterDigit(cell, digit);
    if (result.outcome == core::BoardSession::DigitOutcome::Erased) {
        // The same digit again erased the cell.
        const Cell& erased = result.erased;
        // cellView needs a cell that lies on the board, so the position is tested before the view
        // is touched.
        if (isCellOnBoard(erased)) {
            toggleRemainingNodes(erased, erased.getNumber());
            CellView& v = cellView(erased);
            if (v.filled) {
                v.filled->setVisible(false);
                v.filledSelect->setVisible(false);
                v.empty->setVisible(true);
            }
        }
        // A hidden pen button means digits are going in, so the number keys are rebuilt from the
        // numbers now available. In note mode they have to stay hidden.
        if (m_btnPen && !m_btnPen->isVisible()) {
            toggleNumpad(true);
        }
        // Taking a digit back also ends the selection, so the next digit needs a cell to be picked
        // first.
        m_session.clearSelection();
    }
}

void GameplayScene::handleSelectableNoteClick(engine::Node* button) {
    updateNoteNumberClick(lastDigit(button->getName()));
}

void GameplayScene::updateNoteNumberClick(int digit) {
    if (digit < 1 || digit > 9) {
        return;
    }
    Cell selected = m_game.getSelectedCell();
    if (selected.getNumber() != 0) {
        return;  // a digit in the cell, or no cell selected
    }
    // Note painting marks its chosen digit by a lit highlight, where number painting uses a
    // disabled key. The old highlight goes out before the selected number changes, for the same
    // reason as on the number pad.
    if (m_state.getNumberPaintingBtn()) {
        toggleNotepadView(m_game.getSelectedNumber(), false);
        m_session.setPaintingDigit(digit);
        toggleNotepadView(digit, true);
        return;
    }
    if (m_game.isProMode()) {
        proModeNoteEntry(selected, digit);
        return;
    }
    // Outside painting the highlight mirrors the notes of the selected cell, so isNoteVisible
    // tells the session whether this note is already there.
    core::BoardSession::NoteResult result =
        m_session.toggleNote(selected, digit, isNoteVisible(digit), true);
    if (result.refused) {
        // Set before the call because handleAnimOnWrongNote is what clears it, in some cases
        // before it returns.
        m_animating = true;
        handleAnimOnWrongNote(result.blocker, digit);
    }
}

// Pulses the cell that rules the note out. The caller has set m_animating, and every way out must
// clear it: at once when there is no cell to animate, otherwise in the last step of the sequence.
void GameplayScene::handleAnimOnWrongNote(const Cell& blocker, int digit) {
    if (!isCellOnBoard(blocker) || !cellView(blocker).node) {
        m_animating = false;
        return;
    }
    CellView& v = cellView(blocker);
    engine::Node* target = v.filled;
    // Themes 2, 3 and 4 draw the digit with a block of its own, so that block pulses if it exists.
    // In other themes, or without a block, the filled picture does.
    if (digit >= 1 && digit <= 9) {
        auto idx = static_cast<std::size_t>(digit - 1);
        if (m_theme == 2 && v.numBlock[idx]) {
            target = v.numBlock[idx];
        } else if ((m_theme == 3 || m_theme == 4) && v.rowcolBlock[idx]) {
            target = v.rowcolBlock[idx];
        }
    }
    engine::Node* cellNode = v.node;
    cellNode->setLocalZOrder(1);
    // The callbacks run later, so they go through the handle and test it in case the cell node has
    // gone by then.
    engine::NodeHandle cellHandle(cellNode);
    // Grows to 1.5 times the current scale in 0.2 seconds and shrinks back in another 0.2. The
    // scaling is relative, so the node returns to whatever scale it had. The reverse must be made
    // before pulse is moved away.
    auto pulse = engine::ScaleBy::create(0.2f, 1.5f);
    auto back = pulse->reverseFinite();
    auto spawn = engine::Spawn::create(engine::Sequence::create(std::move(pulse), std::move(back)),
                                       engine::CallFunc::create([cellHandle] {
                                           if (engine::Node* n = cellHandle.get()) {
                                               n->setLocalZOrder(0);
                                           }
                                       }));
    target->runAction(
        engine::Sequence::create(std::move(spawn), engine::CallFunc::create([this, cellHandle] {
                                     if (engine::Node* n = cellHandle.get()) {
                                         n->setLocalZOrder(0);
                                     }
                                     m_animating = false;
                                 })));
}

// ---------------------------------------------------------------------------------------
// Pen and pencil

void GameplayScene::handlePencilModeBtnClick() {
    enterNoteMode(true);
}

void GameplayScene::handlePenModeBtnClick() {
    enterDigitMode(true);
}

// Hides the number keys and swaps the pencil button for the pen. It shows note keys only when
// painting is on and withPainting is set; otherwise CBSelectableNotes brings them up.
void GameplayScene::enterNoteMode(bool withPainting) {
    toggleNumpad(false);
    toggleDigitCountNodes(false);
    togglePencilModeBtn(false);
    m_session.setPencilMode(true);
    togglePenModeBtn(true);
    // The count of each digit is refreshed after the mode has changed, so updateDigitsLeft runs
    // with the new mode in force.
    for (int d = 1; d <= 9; ++d) {
        updateDigitsLeft(d);
    }
    if (withPainting) {
        initNumberPaintNotepadView();
    }
}

// The mirror of enterNoteMode: both note pads are hidden and the pen gives way to the pencil. It
// does not show the number keys, which is left to CBAvailableNumbers.
void GameplayScene::enterDigitMode(bool withPainting) {
    toggleUnSelectableNotespad(false);
    toggleDigitCountNodes(true);
    toggleSelectableNotespad(false);
    togglePenModeBtn(false);
    m_session.setPencilMode(false);
    togglePencilModeBtn(true);
    for (int d = 1; d <= 9; ++d) {
        updateDigitsLeft(d);
    }
    if (withPainting) {
        initNumberPaintNumpadView();
    }
}

// The buttons exist only if the layout has their holder, hence the test.
void GameplayScene::togglePenModeBtn(bool on) {
    if (m_btnPen) {
        m_btnPen->setVisible(on);
    }
}

void GameplayScene::togglePencilModeBtn(bool on) {
    if (m_btnPencil) {
        m_btnPencil->setVisible(on);
    }
}

void GameplayScene::initNumberPaintNumpadView() {
    if (!m_state.getNumberPaintingBtn()) {
        return;
    }
    // m_notesPainting records whether painting puts in digits or notes. Cell taps branch on it,
    // and while it is true CBSelectableNotes leaves the pads alone.
    m_notesPainting = false;
    toggleNumpadView(m_game.getSelectedNumber(), false);
}

void GameplayScene::initNumberPaintNotepadView() {
    if (!m_state.getNumberPaintingBtn()) {
        return;
    }
    m_notesPainting = true;
    updateNotePadView(m_game.getSelectedNumber(), true);
}

// ---------------------------------------------------------------------------------------
// Pad switches

void GameplayScene::toggleNumpad(bool on) {
    // Shows the keys whose digits are still available. With {1, 2, 5} available, switching on
    // shows keys 1, 2 and 5, and switching off hides all nine.
    std::vector<int> available = m_game.getAvailableNumbers();
    Pad& pad = activePad();
    for (int d = 1; d <= 9; ++d) {
        KeyView& k = pad[static_cast<std::size_t>(d - 1)];
        if (!k.number) {
            continue;
        }
        // The digit chosen for painting keeps its disabled look, which is its mark. The other keys
        // are enabled again.
        bool painting = m_state.getNumberPaintingBtn() && d == m_game.getSelectedNumber();
        if (!painting) {
            k.number->setEnabled(true);
        }
        bool left = std::find(available.begin(), available.end(), d) != available.end();
        k.number->setVisible(left && on);
    }
}

void GameplayScene::toggleSelectableNotespad(bool on) {
    std::vector<int> allowed = m_game.getAvailableNumbers();
    // Pro mode offers all nine notes, so the pad does not give away which digits are possible.
    if (m_game.isProMode()) {
        allowed = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    Cell selected = m_game.getSelectedCell();
    // This refers into the local cell, which has to stay alive until the loop is done.
    const std::vector<int>& notes = selected.notes();
    Pad& pad = activePad();
    for (int d = 1; d <= 9; ++d) {
        KeyView& k = pad[static_cast<std::size_t>(d - 1)];
        if (!k.noteOn) {
            continue;
        }
        bool ok = std::find(allowed.begin(), allowed.end(), d) != allowed.end();
        k.noteOn->setVisible(ok && on);
        // Highlights are refreshed only on keys being shown. A key being hidden keeps its old
        // highlight flag.
        if (ok && on) {
            k.noteHighlight->setVisible(std::find(notes.begin(), notes.end(), d) != notes.end());
        }
    }
}

// Uses the same rule for allowed digits as the selectable pad, so for a given digit the two pads
// can stand in for each other.
void GameplayScene::toggleUnSelectableNotespad(bool on) {
    std::vector<int> allowed = m_game.getAvailableNumbers();
    if (m_game.isProMode()) {
        allowed = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    Pad& pad = activePad();
    for (int d = 1; d <= 9; ++d) {
        KeyView& k = pad[static_cast<std::size_t>(d - 1)];
        if (k.noteOff) {
            bool ok = std::find(allowed.begin(), allowed.end(), d) != allowed.end();
            k.noteOff->setVisible(ok && on);
        }
    }
}

// Returns 0 when the active pad shows no key. It reads each button's own flag and ignores hidden
// parents, unlike shownPadKey.
int GameplayScene::firstVisibleKey() const {
    const Pad& pad = m_state.getFloatingKeysBtn() ? m_floating : m_footer;
    for (int d = 1; d <= 9; ++d) {
        const KeyView& k = pad[static_cast<std::size_t>(d - 1)];
        if ((k.number && k.number->isVisible()) || (k.noteOn && k.noteOn->isVisible())) {
            return d;
        }
    }
    return 0;
}

// The member pointer selects which button of a KeyView is meant. With keys 2 and 5 visible, asking
// for 5 gives 5, while asking for 4 or 0 falls back to the first visible key, 2. The result is 0
// if none is visible.
int GameplayScene::keyOnShow(int digit, engine::Button* KeyView::*key) const {
    const Pad& pad = m_state.getFloatingKeysBtn() ? m_floating : m_footer;
    auto visible = [&pad, key](int d) {
        const engine::Button* b = pad[static_cast<std::size_t>(d - 1)].*key;
        return b && b->isVisible();
    };
    if (digit >= 1 && digit <= 9 && visible(digit)) {
        return digit;
    }
    // A hidden 9 has no fallback: the result is 0 and nothing is marked.
    if (digit == 9) {
        return 0;
    }
    for (int d = 1; d <= 9; ++d) {
        if (visible(d)) {
            return d;
        }
    }
    return 0;
}

// May change the session as well as answer. If the selected number is 4 but key 4 is hidden and 2
// is the first key on show, 2 becomes the painting digit. The two toggles built on this can
// therefore move the selected number too.
int GameplayScene::followKeyOnShow(int digit, engine::Button* KeyView::*key) {
    const int shown = keyOnShow(digit, key);
    if (shown != 0 && shown != digit) {
        m_session.setPaintingDigit(shown);  // the selected number moves to the key on show
    }
    return shown;
}

// Passing false marks the key as the painting digit and true releases it. When no key is on show,
// nothing changes.
void GameplayScene::toggleNumpadView(int digit, bool enabled) {
    if (int shown = followKeyOnShow(digit, &KeyView::number)) {
        activePad()[static_cast<std::size_t>(shown - 1)].number->setEnabled(enabled);
    }
}

void GameplayScene::toggleNotepadView(int digit, bool on) {
    if (int shown = followKeyOnShow(digit, &KeyView::noteOn)) {
        activePad()[static_cast<std::size_t>(shown - 1)].noteHighlight->setVisible(on);
    }
}

void GameplayScene::updateNotePadView(int digit, bool on) {
    toggleSelectableNotespad(on);
    toggleUnSelectableNotespad(!on);
    // toggleSelectableNotespad has just lit the notes of the selected cell. They are cleared here
    // so that only the painting digit is lit at the end, which is why this loop sits between the
    // two calls.
    for (KeyView& k : activePad()) {
        if (k.noteHighlight) {
            k.noteHighlight->setVisible(false);
        }
    }
    toggleNotepadView(digit, on);
}

// Acts on exactly the digit given, with no fallback to another key, so it cannot move the painting
// digit as toggleNotepadView can.
void GameplayScene::toggleNoteHighlight(int digit, bool on) {
    if (digit < 1 || digit > 9) {
        return;
    }
    if (engine::Sprite* s = activePad()[static_cast<std::size_t>(digit - 1)].noteHighlight) {
        s->setVisible(on);
    }
}

bool GameplayScene::isNoteVisible(int digit) const {
    if (digit < 1 || digit > 9) {
        return false;
    }
    // The floating panel mirrors the footer when it is the active pad.
    const Pad& pad = m_state.getFloatingKeysBtn() ? m_floating : m_footer;
    const engine::Sprite* s = pad[static_cast<std::size_t>(digit - 1)].noteHighlight;
    return s && s->isVisible();
}

// Hides the node that holds each key, not the buttons in it, so the buttons keep their own flags
// and come back as they were.
void GameplayScene::toggleFooterKeys(bool on) {
    for (KeyView& k : m_footer) {
        if (k.node) {
            k.node->setVisible(on);
        }
    }
}

// Only hides blocks and never shows one. With digit 5, blocks 1 to 4 and 6 to 9 go dark, while
// block 5 stays as it was. The cell must lie on the board, which the caller has checked.
void GameplayScene::toggleRemainingNodes(const Cell& cell, int digit) {
    if (m_theme != 1 && m_theme != 2 && m_theme != 4) {
        return;
    }
    CellView& v = cellView(cell);
    for (int d = 1; d <= 9; ++d) {
        if (engine::Sprite* s = v.numBlock[static_cast<std::size_t>(d - 1)]) {
            s->setVisible(d == digit && s->isVisible());
        }
    }
}

// ---------------------------------------------------------------------------------------
// Number painting

void GameplayScene::handleNumberPaintNumberClick() {
    if (!m_state.getNumberPaintingBtn()) {
        return;
    }
    int n = m_game.getSelectedNumber();
    Cell selected = m_game.getSelectedCell();
    // Painted notes go only into a cell without a digit. A painted digit is passed on for any
    // cell, because proModeDigitEntry and the session decide what becomes of it.
    if (!m_notesPainting) {
        numpadFunc(selected, n);
    } else if (selected.getNumber() == 0) {
        notepadFunc(selected, n);
    }
}

void GameplayScene::numpadFunc(Cell cell, int digit) {
    if (digit < 1 || digit > 9) {
        return;
    }
    if (!m_game.isProMode()) {
        m_session.enterDigit(cell, digit);
        return;
    }
    proModeDigitEntry(cell, digit);
}

void GameplayScene::proModeNoteEntry(const Cell& cell, int digit) {
    toggleUndoBtn(true);
    // Read before toggleNote, so that it describes the redo list as it stood when the note was
    // tapped.
    const bool endsRedo = m_game.getSizeOfRedoVector() == 1;
    m_session.toggleNote(cell, digit, false, false);
    if (endsRedo) {
        toggleRedoBtn(false);
    }
}

// Passes false where updateNoteNumberClick passes isNoteVisible. During painting the highlight
// marks the chosen digit and says nothing about the notes in the cell.
void GameplayScene::notepadFunc(Cell cell, int digit) {
    if (digit < 1 || digit > 9) {
        return;
    }
    if (m_game.isProMode()) {
        proModeNoteEntry(cell, digit);
        return;
    }
    // Painting has no taking away of a ruled-out note: such a note is always refused.
    core::BoardSession::NoteResult result = m_session.toggleNote(cell, digit, false, false);
    if (!result.refused) {
        return;
    }
    const Cell& blocker = result.blocker;
    m_animating = true;
    handleAnimOnWrongNote(blocker, digit);
}

void GameplayScene::CBBtnNumpaintingOn(engine::EventCustom*) {
    // A hidden pencil button means note mode is on, so painting starts with notes. Otherwise it
    // starts with digits.
    if ((m_btnPencil && !m_btnPencil->isVisible()) || m_notesPainting) {
        m_notesPainting = true;
        updateNotePadView(m_game.getSelectedNumber(), true);
    } else {
        m_notesPainting = false;
        toggleNumpadView(m_game.getSelectedNumber(), false);
    }
}

void GameplayScene::CBBtnNumpaintingOff(engine::EventCustom*) {
    if (!m_notesPainting) {
        int d = m_game.getSelectedNumber();
        // Goes straight to the key instead of through toggleNumpadView, whose fallback could
        // change the selected number just as painting ends.
        if (d >= 1 && d <= 9 && activePad()[static_cast<std::size_t>(d - 1)].number) {
            activePad()[static_cast<std::size_t>(d - 1)].number->setEnabled(true);
        }
        return;
    }
    m_notesPainting = false;
    // Once painting ends, the pads follow the selected cell again: the selectable pad if it has
    // notes, the other pad if it has none.
    bool hasNotes = !m_game.getSelectedCell().notes().empty();
    toggleSelectableNotespad(hasNotes);
    toggleUnSelectableNotespad(!hasNotes);
}

// ---------------------------------------------------------------------------------------
// Pads shown by the rules engine

void GameplayScene::CBSelectableNotes(engine::EventCustom*, bool selectable) {
    // During note painting the pads show the painting digit, so a change of selection must not
    // rearrange them.
    if (m_notesPainting) {
        return;
    }
    toggleUnSelectableNotespad(!selectable);
    toggleSelectableNotespad(selectable);
}

void GameplayScene::CBAvailableNumbers(engine::EventCustom*) {
    toggleNumpad(true);
}

void GameplayScene::CBNoteAdded(engine::EventCustom* e) {
    const int* digit = intPayload(e);
    // The highlight follows the cell's notes only outside note painting, where it marks the chosen
    // digit instead. The notes in the cell are redrawn in both cases.
    if (digit && !m_notesPainting) {
        toggleNoteHighlight(*digit, true);
    }
    showCellNotes(m_game.getSelectedCell());
}

void GameplayScene::CBNoteRemoved(engine::EventCustom* e) {
    const int* digit = intPayload(e);
    if (digit && !m_notesPainting) {
        toggleNoteHighlight(*digit, false);
    }
    showCellNotes(m_game.getSelectedCell());
}

// ---------------------------------------------------------------------------------------
// Floating keys

void GameplayScene::initNumpadVisibility() {
    if (m_state.getFloatingKeysBtn()) {
        toggleFooterKeys(false);
    }
}

void GameplayScene::CBBtnFloatingKeysOn(engine::EventCustom*) {
    toggleFooterKeys(false);
    m_session.floatingKeysTurnedOn();
}

void GameplayScene::CBBtnFloatingKeysOff(engine::EventCustom*) {
    toggleFooterKeys(true);
    if (m_floatingParent) {
        m_floatingParent->setVisible(false);
    }
    // While the floating pad was in use, the switches did not reach the footer, so its keys are
    // set again for the current mode. This relies on the setting being off already, since
    // activePad() reads it.
    if (isDigitMode()) {
        toggleNumpad(true);
        toggleSelectableNotespad(false);
        toggleUnSelectableNotespad(false);
    } else {
        toggleNumpad(false);
        bool hasNotes = !m_game.getSelectedCell().notes().empty();
        toggleSelectableNotespad(hasNotes);
        toggleUnSelectableNotespad(!hasNotes);
    }
}

void GameplayScene::handleFloatingKeysDialog() {
    Cell selected = m_game.getSelectedCell();
    int row = selected.getRowId();
    int column = selected.getColumnId();
    // Without a selected cell the row and column are negative, and there is no place to put the
    // panel.
    if (row < 0 || column < 0 || !m_floatingParent) {
        return;
    }
    m_floatingParent->setPosition(getBlockPosition(row, column));
    m_floatingParent->setVisible(true);
    // The painting marks are left alone here; only the keys and buttons for the current mode are
    // set.
    applyPadMode(false);
}

// Re-applies the current digit or note mode to the pad now in use.
void GameplayScene::applyPadMode(bool withPainting) {
    if (isDigitMode()) {
        enterDigitMode(withPainting);
    } else {
        enterNoteMode(withPainting);
    }
}

// Chooses an anchor cell and a 10-unit nudge from the band the selected cell lies in. Cell (0, 0)
// uses anchor 5, 5 with (10, -10), (0, 4) uses 5, 2 with (-10, -10), (4, 0) uses 8, 5 with (10,
// -10), and (4, 4) uses 8, 2 with (-10, -10).
engine::Vec2 GameplayScene::getBlockPosition(int row, int column) const {
    bool midRow = row >= 3 && row <= 5;
    bool midCol = column >= 3 && column <= 5;
    int anchorR = 5;
    int anchorC = 5;
    engine::Vec2 offset;
    if (!midRow && !midCol) {
        offset = {column <= 2 ? 10.0f : -10.0f, row <= 2 ? -10.0f : 10.0f};
    } else if (!midRow && midCol) {
        anchorR = 5;
        anchorC = 2;
        offset = {-10.0f, row <= 2 ? -10.0f : 10.0f};
    } else if (midRow && !midCol) {
        anchorR = 8;
        anchorC = 5;
        offset = {column <= 2 ? 10.0f : -10.0f, -10.0f};
    } else {
        anchorR = 8;
        anchorC = 2;
        offset = {-10.0f, -10.0f};
    }
    engine::Node* parent = child(GUIIDs::CELL_PARENT_NODE);
    engine::Node* anchor =
        parent ? parent->getChildByName(getGridItem(GUIIDs::CELL_NODE, anchorR, anchorC)) : nullptr;
    if (!anchor) {
        // The middle of the 480 by 800 area that the limits below use.
        return {240, 400};
    }
    // The anchor's position is relative to the cell parent, so it goes through world space into
    // the scene's space before the nudge is added.
    engine::Vec2 world = parent->convertToWorldSpace(anchor->getPosition());
    engine::Vec2 at = convertToNodeSpace(world) + offset;
    // The panel is centred on `at`; it stays whole on the screen.
    engine::Node* panel =
        m_floatingParent ? m_floatingParent->getChildByName(GUIIDs::FLOATING_PANEL) : nullptr;
    if (panel) {
        constexpr float kMargin = 4;
        // A panel 200 units wide at scale 1 gives 100 + 4 = 104, so its centre is held between 104
        // and 376.
        float halfW = panel->getContentSize().width * panel->getScaleX() / 2 + kMargin;
        float halfH = panel->getContentSize().height * panel->getScaleY() / 2 + kMargin;
        at.x = std::clamp(at.x, halfW, 480 - halfW);
        at.y = std::clamp(at.y, halfH, 800 - halfH);
    }
    return at;
}

}  // namespace gui
