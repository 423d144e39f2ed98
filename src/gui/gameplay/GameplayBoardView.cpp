// The board view: the 81 cell nodes, digits, notes, selection and highlight markers, theme
// colours and the digits-left counters. It only shows, hides and recolours what it built.
#include <set>
#include <string>

#include "core/Events.h"
#include "engine/Action.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"

namespace gui {

using core::Cell;

namespace {

const Cell* cellPayload(engine::EventCustom* e) {
    return e ? static_cast<const Cell*>(e->getUserData()) : nullptr;
}
const std::vector<Cell>* cellsPayload(engine::EventCustom* e) {
    return e ? static_cast<const std::vector<Cell>*>(e->getUserData()) : nullptr;
}

std::unique_ptr<engine::Sprite> hiddenSprite(const std::string& frame, const char* name) {
    auto s = engine::Sprite::createWithSpriteFrameName(frame);
    s->setName(name);
    s->setVisible(false);
    return s;
}

// Note digits about 12.6 units tall in a 46-unit cell (27 %), a little larger than the
// common phone apps' notes (about a quarter of the cell): the 14-unit note pictures, whose
// digits are 12 tall, are drawn at 1.05, and the text looks' labels at a matching size.
constexpr float kNoteSpriteScale = 1.05f;
constexpr float kNoteFontSize = 17.5f;

// Note offsets per theme: digit 1 at (X, Y), 5 at the centre, 9 at (-X, -Y).
engine::Vec2 notePadStep(int theme) {
    switch (theme) {
        case 2:
            return {-12.4f, 11.5f};
        case 4:
            return {-12.0f, 12.0f};
        case 6:
        case 7:
            return {-16.0f, 16.0f};
        default:
            return {-15.0f, 15.0f};
    }
}

}  // namespace

bool GameplayScene::usesNoteSprites() const {
    return m_theme != 1 && m_theme != 3;
}

engine::Color3B GameplayScene::defaultInk() const {
    return m_theme == 7 ? engine::Color3B(59, 59, 59) : engine::Color3B::WHITE;
}

// The dark looks' row, column and block band is now a light shade of the cell, so their
// digits keep their own ink on it (they once turned dark on a bright teal band in night
// mode and white on a dark caramel one in coffee, both far heavier than the band needs).
engine::Color3B GameplayScene::highlightInk() const {
    return defaultInk();
}

void GameplayScene::setDigitColour(CellView& view, engine::Color3B colour) {
    if (m_dark && view.filled) {
        view.filled->setColor(colour);
    }
}

// ---------------------------------------------------------------------------------------
// Building

void GameplayScene::createGridView() {
    for (int r = 0; r < 9; ++r) {
        for (int c = 0; c < 9; ++c) {
            createCompleteGrid(r + 1, c + 1);
        }
    }
    createBoardMarks();
}

void GameplayScene::createCompleteGrid(int row, int column) {
    engine::Node* parent = child(GUIIDs::CELL_PARENT_NODE);
    engine::Node* node =
        parent ? parent->getChildByName(getGridItem(GUIIDs::CELL_NODE, row, column)) : nullptr;
    if (!node) {
        return;  // a broken layout: the cell stays blank rather than taking the game down
    }
    CellView& v = cellView(row - 1, column - 1);
    v.node = node;

    auto click = [this](engine::Node* sender) { onClick(sender); };
    auto empty = engine::Button::create(GUIIDs::SPR_EMPTY_BLOCK, GUIIDs::SPR_EMPTY_BLOCK,
                                        GUIIDs::SPR_EMPTY_BLOCK, engine::TextureResType::PLIST);
    empty->setName(getGridItem(GUIIDs::CELL_EMPTY, row, column));
    empty->addClickEventListener(click);
    auto filled = engine::Button::create(GUIIDs::SPR_FILLED_BLOCK, GUIIDs::SPR_FILLED_BLOCK,
                                         GUIIDs::SPR_FILLED_BLOCK, engine::TextureResType::PLIST);
    filled->setName(getGridItem(GUIIDs::CELL_FILLED, row, column));
    filled->addClickEventListener(click);
    auto filledSelect = hiddenSprite(GUIIDs::SPR_AUTO_SELECT, GUIIDs::SPR_FILLED_SELECT);
    auto highlight = hiddenSprite(GUIIDs::SPR_RED_BLUR, GUIIDs::SPR_HIGHLIGHT_SELECT);
    auto emptySelect = hiddenSprite(GUIIDs::SPR_RED, GUIIDs::SPR_EMPTY_SELECT);
    auto label = engine::Label::createWithTTF("", GUIIDs::FONT_FILE, 15, {46, 46},
                                              engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
    label->setName(GUIIDs::LBL_NOTE);
    label->setTextColor(engine::Color4B(m_noteColour));
    label->setVisible(false);

    // Every look shows the notes in a fixed 3 x 3 pad, so all nine stay in view and each
    // digit keeps its place; the text looks draw them as labels in their ink.
    auto notes = engine::Node::create();
    notes->setName(GUIIDs::NOTE_NODE);
    notes->setLocalZOrder(100);
    if (m_theme == 7) {
        notes->setColor({59, 59, 59});
    }
    engine::Vec2 step = notePadStep(m_theme);
    for (int d = 1; d <= 9; ++d) {
        int k = (d - 1) % 3;
        float x = step.x - step.x * static_cast<float>(k);
        float y = d <= 3 ? step.y : (d <= 6 ? 0.0f : -step.y);
        std::unique_ptr<engine::Node> mark;
        if (usesNoteSprites()) {
            auto s = hiddenSprite(getSprName(GUIIDs::SPR_NOTES_COUNT, d),
                                  getSprName(GUIIDs::NOTE_SPRITE, d).c_str());
            s->setScale(kNoteSpriteScale);
            mark = std::move(s);
        } else {
            auto l = engine::Label::createWithTTF(
                std::string(1, static_cast<char>('0' + d)), GUIIDs::FONT_FILE, kNoteFontSize,
                {18, 22}, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
            l->setName(getSprName(GUIIDs::NOTE_SPRITE, d));
            l->setTextColor(engine::Color4B(m_noteColour));
            l->setVisible(false);
            mark = std::move(l);
        }
        mark->setPosition(x, y);
        v.notes[static_cast<std::size_t>(d - 1)] = notes->addChild(std::move(mark));
    }

    v.empty = empty.get();
    v.filled = filled.get();
    v.filledSelect = filledSelect.get();
    v.highlight = highlight.get();
    v.emptySelect = emptySelect.get();
    v.noteLabel = label.get();
    if (m_dark) {
        // The markers lie under the tinted digit.
        node->addChild(std::move(empty));
        node->addChild(std::move(highlight));
        node->addChild(std::move(emptySelect));
        node->addChild(std::move(filledSelect));
        node->addChild(std::move(filled));
    } else {
        node->addChild(std::move(empty));
        node->addChild(std::move(filled));
        node->addChild(std::move(filledSelect));
        node->addChild(std::move(highlight));
        node->addChild(std::move(emptySelect));
    }
    node->addChild(std::move(label));
    v.noteNode = node->addChild(std::move(notes));
}

void GameplayScene::createHighlightSprites(int row, int column, int digit) {
    CellView& v = cellView(row, column);
    if (!v.node) {
        return;
    }
    bool numBlocks = m_theme == 1 || m_theme == 2 || m_theme == 4;
    bool rowcolBlocks = m_theme == 3 || m_theme == 4;
    auto make = [&](int d) {
        auto idx = static_cast<std::size_t>(d - 1);
        if (numBlocks && !v.numBlock[idx]) {
            std::string name = getSprName(GUIIDs::FILLED_NUM_BLOCK, d);
            v.numBlock[idx] = v.node->addChild(hiddenSprite(name + ".png", name.c_str()));
        }
        if (rowcolBlocks && !v.rowcolBlock[idx]) {
            std::string name = getSprName(GUIIDs::FILLED_ROWCOL_BLOCK, d);
            v.rowcolBlock[idx] = v.node->addChild(hiddenSprite(name + ".png", name.c_str()));
        }
    };
    if (m_state.IsProModeOpened()) {
        for (int d = 1; d <= 9; ++d) {
            make(d);
        }
    } else if (digit >= 1 && digit <= 9) {
        make(digit);
    }
}

// ---------------------------------------------------------------------------------------
// Loading the puzzle

void GameplayScene::initGridView() {
    // The given cells are kept in normal mode too, so the player's digits can be drawn
    // apart from the puzzle's.
    // Every look marks the selected cell's block too (tiles once left it out, flat).
    std::vector<Cell> level = m_session.open(mode, false, m_state.IsProModeOpened());
    if (!m_session.resumedBoard().empty()) {
        resumeGameStr(m_session.resumedBoard());
    }
    for (const Cell& cell : level) {
        if (cell.isValidPosition()) {
            initCellView(cell.getRowId(), cell.getColumnId(), cell.getNumber());
        }
    }
}

void GameplayScene::initCellView(int row, int column, int digit) {
    CellView& v = cellView(row, column);
    if (!v.node) {
        return;
    }
    v.noteLabel->setVisible(false);
    v.filled->setVisible(false);
    v.emptySelect->setVisible(false);
    v.filledSelect->setVisible(false);
    v.highlight->setVisible(false);
    if (digit > 0) {
        setFilledCellNumber(row, column, digit);
        createHighlightSprites(row, column, digit);
        v.empty->setVisible(false);
        v.filled->setVisible(true);
        setDigitColour(v, defaultInk());
    } else {
        createHighlightSprites(row, column, m_game.getSolNumber(core::cellIndex(row, column)));
        v.empty->setVisible(true);
        Cell cell = m_game.getCell(row, column);
        if (!cell.notes().empty()) {
            showCellNotes(cell);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Showing

void GameplayScene::setFilledCellNumber(int row, int column, int digit) {
    CellView& v = cellView(row, column);
    if (!v.filled || digit < 1 || digit > 9) {
        return;
    }
    // The player's digits use the lighter "-entry" pictures, the puzzle's the plain ones.
    bool entry = m_session.haveGivens() && !m_game.getCell(row, column).getLevelFilledCell();
    std::string frame =
        getSprName(entry ? GUIIDs::SPR_FILLED_ENTRY : GUIIDs::SPR_FILLED_DIGIT, digit);
    v.filled->loadTextures(frame, frame, frame, engine::TextureResType::PLIST);
}

void GameplayScene::toggleFilledCell(int row, int column, bool on) {
    CellView& v = cellView(row, column);
    if (!v.filled) {
        return;
    }
    setDigitColour(v, defaultInk());
    v.filled->setVisible(on);
}

void GameplayScene::toggleEmptyCell(int row, int column, bool on) {
    CellView& v = cellView(row, column);
    if (v.empty) {
        v.empty->setVisible(on);
    }
}

std::string GameplayScene::formatNotes(const std::vector<int>& notes) {
    // The pad's three rows, a blank where a note is not written: all nine fit.
    std::string pad = "   \n   \n   ";
    for (int n : notes) {
        if (n >= 1 && n <= 9) {
            pad[static_cast<std::size_t>((n - 1) / 3 * 4 + (n - 1) % 3)] =
                static_cast<char>('0' + n);
        }
    }
    return pad;
}

void GameplayScene::hideCellNotes(CellView& v) {
    if (v.noteNode) {
        v.noteNode->setVisible(false);
    }
    if (v.noteLabel) {
        v.noteLabel->setVisible(false);
        v.noteLabel->setString("");
    }
}

void GameplayScene::showCellNotes(const Cell& cell) {
    if (!isCellOnBoard(cell)) {
        return;
    }
    CellView& v = cellView(cell);
    if (!v.node) {
        return;
    }
    if (!v.noteNode) {
        return;
    }
    for (engine::Node* s : v.notes) {
        if (s) {
            s->setVisible(false);
        }
    }
    v.noteNode->setVisible(true);
    for (int n : cell.notes()) {
        if (n >= 1 && n <= 9 && v.notes[static_cast<std::size_t>(n - 1)]) {
            v.notes[static_cast<std::size_t>(n - 1)]->setVisible(true);
        }
    }
    // The label keeps the same pad as text (for tools reading the board); it is not drawn.
    v.noteLabel->setString(formatNotes(cell.notes()));
    v.noteLabel->setVisible(false);
}

void GameplayScene::updateNoteColor(const Cell& cell, bool on) {
    CellView& v = cellView(cell);
    Cell selected = m_game.getSelectedCell();
    bool isSelected =
        selected.getRowId() == cell.getRowId() && selected.getColumnId() == cell.getColumnId();
    engine::Color3B ink = on && !isSelected ? highlightInk() : defaultInk();
    if (v.noteLabel) {
        v.noteLabel->setTextColor(engine::Color4B(ink));
    }
    if (v.noteNode && !isSelected) {
        v.noteNode->setColor(ink);
    }
}

void GameplayScene::toggleHighlightNode(const Cell& cell, bool on) {
    CellView& v = cellView(cell);
    int d = cell.getNumber();
    // Tiles once left empty cells unmarked, so its band hardly showed; every look now
    // marks the whole row, column and block.
    if (m_theme == 0 || d <= 0) {
        v.highlight->setVisible(on);
        return;
    }
    if (d <= 9) {
        auto idx = static_cast<std::size_t>(d - 1);
        // Wood once showed its matching-digit picture here, so the band could not be told
        // from the digits matching the selection; it takes the band's wash like the others.
        if ((m_theme == 3 || m_theme == 4) && v.rowcolBlock[idx]) {
            v.rowcolBlock[idx]->setVisible(on);
        }
    }
    if (m_theme == 3 && on) {
        return;
    }
    v.highlight->setVisible(on);
}

void GameplayScene::toggleHighlightSpr(int digit, CellView& v, bool on) {
    if (m_theme == 0 || m_theme == 3) {
        v.filledSelect->setVisible(on);
    } else if (digit >= 1 && digit <= 9) {
        if (engine::Sprite* s = v.numBlock[static_cast<std::size_t>(digit - 1)]) {
            s->setVisible(on);
        }
    }
}

void GameplayScene::toggleSelectedNode(bool on) {
    if (m_theme != 1 && m_theme != 2 && m_theme != 4) {
        return;
    }
    for (const Cell& c : m_game.getMatchingCells(m_game.getSelectedCell())) {
        if (isCellOnBoard(c)) {
            toggleHighlightSpr(c.getNumber(), cellView(c), on);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Completed-set spin

namespace {
constexpr int kSpinTag = 0x5b1;
constexpr float kSpinTime = 0.8f;
}  // namespace

// A cell where a row and a block (say) complete together is listed once per set; it spins
// once. Every part of the spin ends at an absolute state (level, scale 1), so a cell ends
// level even if another spin runs on it at the same time. The cell node and the board are raised
// while the spin runs so that the grown cell lies over its neighbours and the header.
void GameplayScene::spinCompletedCells(const std::vector<Cell>& cells, std::function<void()> done) {
    std::set<int> seen;
    std::vector<CellView*> views;
    for (const Cell& cell : cells) {
        if (isCellOnBoard(cell) && cellView(cell).filled && seen.insert(cell.getIndex()).second) {
            views.push_back(&cellView(cell));
        }
    }
    if (views.empty()) {
        if (done) {
            done();
        }
        return;
    }
    engine::Node* board = child(GUIIDs::CELL_PARENT_NODE);
    if (board) {
        board->setLocalZOrder(15);
    }
    engine::NodeHandle boardHandle(board);
    for (std::size_t i = 0; i < views.size(); ++i) {
        CellView& v = *views[i];
        engine::Button* button = v.filled;
        v.node->setLocalZOrder(1);
        button->setLocalZOrder(1);
        engine::NodeHandle cellHandle(v.node);
        engine::NodeHandle handle(button);
        bool last = i + 1 == views.size();
        auto spin = engine::Spawn::create(
            engine::RotateTo::spin(kSpinTime, 0, 1),
            engine::Sequence::create(engine::ScaleTo::create(kSpinTime / 2, 1.5f),
                                     engine::ScaleTo::create(kSpinTime / 2, 1.0f)));
        auto settle = engine::CallFunc::create([handle, cellHandle, boardHandle, last, done] {
            if (engine::Node* n = handle.get()) {
                n->setRotation(0);
                n->setScale(1.0f);
                n->setLocalZOrder(0);
            }
            if (engine::Node* n = cellHandle.get()) {
                n->setLocalZOrder(0);
            }
            if (!last) {
                return;
            }
            if (engine::Node* n = boardHandle.get()) {
                n->setLocalZOrder(0);
            }
            if (done) {
                done();
            }
        });
        engine::Action* a =
            button->runAction(engine::Sequence::create(std::move(spin), std::move(settle)));
        a->setTag(kSpinTag);
    }
}

// ---------------------------------------------------------------------------------------
// Selection and highlight events

void GameplayScene::wantHints(bool on) {
    if (m_hintsBatch > 0) {
        m_hintsWanted = on;
    } else if (on) {
        enableHints();
    } else {
        disableHints();
    }
}

GameplayScene::HintsBatch::HintsBatch(GameplayScene& scene) : scene_(scene) {
    ++scene_.m_hintsBatch;
}

GameplayScene::HintsBatch::~HintsBatch() {
    if (--scene_.m_hintsBatch == 0 && scene_.m_hintsWanted) {
        bool on = *scene_.m_hintsWanted;
        scene_.m_hintsWanted.reset();
        scene_.wantHints(on);
    }
}

void GameplayScene::CBEmptyCellSelect(engine::EventCustom* e) {
    wantHints(true);
    const Cell* cell = cellPayload(e);
    if (cell && isCellOnBoard(*cell) && cellView(*cell).node) {
        cellView(*cell).emptySelect->setVisible(true);
    }
    if (m_state.getFloatingKeysBtn()) {
        handleFloatingKeysDialog();
    }
}

void GameplayScene::CBEmptyCellUnSelect(engine::EventCustom* e) {
    wantHints(false);
    const Cell* cell = cellPayload(e);
    if (cell && isCellOnBoard(*cell) && cellView(*cell).node) {
        cellView(*cell).emptySelect->setVisible(false);
    }
    if (m_state.getFloatingKeysBtn() && m_floatingParent) {
        m_floatingParent->setVisible(false);
    }
}

void GameplayScene::CBFilledCellSelect(engine::EventCustom* e) {
    wantHints(false);
    const Cell* cell = cellPayload(e);
    if (!cell || !isCellOnBoard(*cell) || !cellView(*cell).node) {
        return;
    }
    CellView& v = cellView(*cell);
    setDigitColour(v, engine::Color3B::WHITE);
    if (!v.filled->isVisible()) {
        v.filledSelect->setVisible(true);
    }
    if (m_game.isProMode() && m_state.getFloatingKeysBtn() && !cell->getLevelFilledCell()) {
        handleFloatingKeysDialog();
    }
}

void GameplayScene::CBFilledCellUnSelect(engine::EventCustom* e) {
    wantHints(false);
    const Cell* cell = cellPayload(e);
    if (cell && isCellOnBoard(*cell) && cellView(*cell).node) {
        CellView& v = cellView(*cell);
        setDigitColour(v, defaultInk());
        if (!v.filled->isVisible()) {
            v.filledSelect->setVisible(false);
        }
    }
    if (m_game.isProMode() && m_state.getFloatingKeysBtn() && m_floatingParent) {
        m_floatingParent->setVisible(false);
    }
}

std::vector<std::pair<Cell, GameplayScene::CellView*>> GameplayScene::shownCellsOf(
    engine::EventCustom* e) {
    std::vector<std::pair<Cell, CellView*>> shown;
    if (const std::vector<Cell>* cells = cellsPayload(e)) {
        for (const Cell& cell : *cells) {
            if (isCellOnBoard(cell) && cellView(cell).node) {
                shown.emplace_back(cell, &cellView(cell));
            }
        }
    }
    return shown;
}

void GameplayScene::CBEmptyCellSelectRowCol(engine::EventCustom* e, bool on) {
    for (auto& [cell, view] : shownCellsOf(e)) {
        CellView& v = *view;
        if (m_dark) {
            setDigitColour(v, on ? highlightInk() : defaultInk());
            updateNoteColor(cell, on);
            v.highlight->setVisible(on);
        }
        toggleHighlightNode(cell, on);
    }
}

void GameplayScene::CBFilledCellSelectMatching(engine::EventCustom* e, bool on) {
    for (auto& [cell, view] : shownCellsOf(e)) {
        CellView& v = *view;
        if (m_dark) {
            setDigitColour(v, on ? engine::Color3B::WHITE : defaultInk());
            v.filledSelect->setVisible(on);
        } else {
            toggleHighlightSpr(cell.getNumber(), v, on);
        }
    }
}

void GameplayScene::CBFilledCellSelectNotes(engine::EventCustom* e, bool on) {
    if (m_state.getHighlightNotes()) {
        CBHighlightNotes(e, on);
    }
}

void GameplayScene::CBHighlightNotes(engine::EventCustom* e, bool on) {
    const std::vector<Cell>* cells = cellsPayload(e);
    if (!cells) {
        return;
    }
    for (const Cell& cell : *cells) {
        if (isCellOnBoard(cell) && cellView(cell).node) {
            cellView(cell).emptySelect->setVisible(on);
        }
    }
}

void GameplayScene::CBAllNotesCleared(engine::EventCustom* e) {
    const Cell* payload = cellPayload(e);
    if (!payload || !isCellOnBoard(*payload)) {
        return;
    }
    Cell cell = *payload;
    cell.setNotes({});
    if (cellView(cell).node) {
        hideCellNotes(cellView(cell));
    }
}

void GameplayScene::CBNotesAutoRemoved(engine::EventCustom* e) {
    const std::vector<Cell>* cells = cellsPayload(e);
    if (!cells) {
        return;
    }
    for (const Cell& cell : *cells) {
        showCellNotes(cell);
    }
}

// ---------------------------------------------------------------------------------------
// Digits left

void GameplayScene::updateDigitsLeft(int digit) {
    if (digit < 1 || digit > 9) {
        return;
    }
    auto idx = static_cast<std::size_t>(digit - 1);
    engine::Sprite* counters[] = {m_footer[idx].counter, m_floating[idx].counter};
    int n = m_game.getRemainingNumberCount(digit);
    bool hide = m_game.isProMode() || n < 1 || m_game.getPencilModeStatus();
    for (engine::Sprite* s : counters) {
        if (!s) {
            continue;
        }
        if (hide) {
            s->setVisible(false);
        } else {
            s->setSpriteFrame(getSprName(GUIIDs::SPR_DIGITS_COUNT, n));
        }
    }
}

void GameplayScene::toggleDigitCountNodes(bool on) {
    Pad& pad = m_state.getFloatingKeysBtn() ? m_floating : m_footer;
    for (KeyView& k : pad) {
        if (k.counter) {
            k.counter->setVisible(on);
        }
    }
}

}  // namespace gui
