// The Explain hint on the board: the button, the panel with the technique's name and its
// one-line explanation, Apply and Close, and the marks on the cells. The step comes from the
// board session (core/techniques: true candidates, wrong digits first); Apply goes back
// through the session, so its store writes are one transaction like every other move.
//
// Decisions: Explain costs no hint. The panel is modal (only Apply, Close and Escape work
// while it shows) so the marks never go stale, and it covers the pads, not the board. The
// clock keeps running: the player is still solving. Close removes what the panel added and
// nothing else.
#include <cstdio>
#include <string>

#include "engine/Button.h"
#include "engine/DrawNode.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

using puzzles::ExplainKind;
using puzzles::Explanation;

namespace {

constexpr const char* kExplainLayer = "explainLayer";
constexpr const char* kExplainPanel = "explainPanel";
constexpr const char* kExplainMarks = "explainMarks";
constexpr const char* kPanelFrame = "floatingPanel.png";
constexpr const char* kButtonFrame = "spr-block.png";
constexpr int kLayerZ = 45;  // over the board and its cues, under the dialogs (50)
constexpr int kMarksZ = 12;  // over the cells and the selection ring

// Mark colours per look. The marks stand on small grounds of their own (`ground`), so each
// ink only has to read on that ground: light grounds on the light cells, dark ones on the
// chalkboard and night mode. Pattern: blue; what the step removes: red, struck through; what
// it places: green; candidates the notes lack: violet or orange (never the removal red).
struct ExplainInk {
    engine::Color4B ground;
    engine::Color4B pattern;
    engine::Color4B removed;
    engine::Color4B placed;
    engine::Color4B missing;
};

bool darkCells(int theme) {
    return theme == static_cast<int>(core::THEME_TYPE::CHALKBOARD) ||
           theme == static_cast<int>(core::THEME_TYPE::NIGHT_MODE);
}

ExplainInk explainInk(int theme) {
    if (darkCells(theme)) {
        return {{16, 20, 28, 235},
                {120, 190, 255, 255},
                {255, 120, 120, 255},
                {120, 230, 150, 255},
                {255, 196, 90, 255}};
    }
    return {{255, 255, 255, 235},
            {16, 84, 200, 255},
            {196, 24, 24, 255},
            {0, 120, 56, 255},
            {120, 40, 160, 255}};
}

std::string text(const std::string& key) {
    return platform::LocManager::GetInstance()->GetString(key);
}

std::string digitText(int d) {
    return std::string(1, static_cast<char>('0' + d));
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The button

void GameplayScene::createExplainButton() {
    if (auto* btn = getChildByName<engine::Button>(GUIIDs::BTN_EXPLAIN)) {
        const std::string title = text("btnExplain");
        if (!title.empty()) {
            btn->setTitleText(title);
        }
    }
}

// ---------------------------------------------------------------------------------------
// Opening and closing

void GameplayScene::handleExplainClick() {
    // Finished, paused, at the result, or already explaining: nothing to show.
    if (isExplaining() || m_gameCompleted || m_session.isWon() || !m_session.isClockRunning() ||
        getDialog(Slot::GameInfo) || getDialog(Slot::RankInfo) || anyBlockingDialogOpen()) {
        return;
    }
    Explanation e = m_session.explain();
    if (e.kind != ExplainKind::Step && e.kind != ExplainKind::WrongDigit) {
        return;  // solved, or a board the solution does not fit (reported by the session)
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    m_explanation = std::move(e);
    showExplainMarks(*m_explanation);
    openExplainPanel(*m_explanation);
}

void GameplayScene::closeExplanation() {
    if (engine::Node* n = m_explainLayer.get()) {
        removeChild(n);
    }
    m_explainLayer.reset();
    for (engine::NodeHandle& h : m_explainHidden) {
        if (engine::Node* n = h.get()) {
            n->setVisible(true);
        }
    }
    m_explainHidden.clear();
    if (engine::Node* marks = m_explainMarks.get()) {
        if (engine::Node* parent = marks->getParent()) {
            parent->removeChild(marks);
        }
    }
    m_explainMarks.reset();
    m_explanation.reset();
}

void GameplayScene::applyExplanation() {
    if (!m_explanation) {
        return;
    }
    const Explanation e = std::move(*m_explanation);
    closeExplanation();
    if (e.kind != ExplainKind::Step) {
        return;  // a wrong digit is the player's to fix
    }
    const bool changed = e.cell >= 0 ? m_session.placeExplainedDigit(e.cell, e.digit)
                                     : m_session.removeExplainedNotes(e.eliminations) > 0;
    if (changed && m_game.isProMode()) {
        // A step like any other: it can be undone, and it ends the redo side.
        toggleUndoBtn(true);
        if (m_game.getSizeOfRedoVector() == 0) {
            toggleRedoBtn(false);
        }
    }
}

// ---------------------------------------------------------------------------------------
// The panel

void GameplayScene::openExplainPanel(const Explanation& e) {
    // Text in the look's header ink, which reads on the look's background; the panel's own
    // ground is dark under a light ink and light under a dark one, so the text reads on it
    // whatever shows through the frame.
    engine::Color3B ink{44, 70, 110};
    if (auto* timer = child(GUIIDs::TIMER_NODE)) {
        if (auto* t = timer->getChildByName<engine::Label>(GUIIDs::TXT_TIMER)) {
            const engine::Color4B& c = t->getTextColor();
            ink = {c.r, c.g, c.b};
        }
    }
    const bool lightInk = 299 * ink.r + 587 * ink.g + 114 * ink.b > 128 * 1000;
    // The Explain button's title: the key ink, made for the cell picture the buttons use.
    engine::Color3B keyInk = ink;
    if (auto* btn = getChildByName<engine::Button>(GUIIDs::BTN_EXPLAIN)) {
        keyInk = btn->getTitleColor();
    }
    // The panel takes the place of the pads and tools, which cannot be used meanwhile.
    for (const char* name : {"footerParentNode", "footerParentNode_0", "btnHintBoxParentNode",
                             "btnHintBoxOffParentNode", GUIIDs::GAMESCENE_PRO_MODE_NODE,
                             GUIIDs::BTN_EXPLAIN, GUIIDs::NODE_GAME_PLAY_SPEECH_BUBBLE}) {
        if (engine::Node* n = child(name); n && n->isVisible()) {
            n->setVisible(false);
            m_explainHidden.emplace_back(n);
        }
    }
    auto layer = engine::Node::create();
    layer->setName(kExplainLayer);
    // Placed at the panel's middle, so the frame fitting's scale (copied from the pads it
    // covers) keeps it where they are.
    layer->setPosition(240, 120);
    if (engine::Node* pads = child("footerParentNode")) {
        layer->setScale(pads->getScaleX(), pads->getScaleY());
    }
    // Modal: the board under it cannot be played while its marks show.
    dialogs::swallowTouches(layer.get());

    constexpr float kW = 464;
    constexpr float kH = 236;  // from the screen's foot to just under the board
    auto panel = engine::Node::create();
    panel->setName(kExplainPanel);
    panel->setContentSize({kW, kH});
    panel->setPosition(-kW / 2, -kH / 2);
    const engine::Color4B ground =
        lightInk ? engine::Color4B(18, 22, 30, 240) : engine::Color4B(252, 250, 244, 245);
    // The look's frame as the border, the ground over its middle.
    auto frame = engine::Scale9Sprite::createWithSpriteFrameName(kPanelFrame);
    frame->setContentSize({kW, kH});
    frame->setPosition(kW / 2, kH / 2);
    panel->addChild(std::move(frame));
    auto fill = engine::LayerColor::create(ground, kW - 14, kH - 14);
    fill->setPosition(7, 7);
    panel->addChild(std::move(fill));

    std::string title;
    std::string body;
    std::string extra;
    if (e.kind == ExplainKind::WrongDigit) {
        title = text("btnExplain");
        body = text("txtExplainWrongDigit");
    } else {
        const std::string stem = puzzles::techniqueKey(e.technique);
        title = text("lblTech" + stem);
        body = text("txtTech" + stem);
        if (!e.missingNotes.empty()) {
            extra = text("txtExplainMissingNotes");
        }
    }
    auto addLabel = [&](const char* name, const std::string& s, const char* font, float size,
                        float y, float h) {
        auto l = engine::Label::createWithTTF(s, font, size, {kW - 36, h},
                                              engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
        l->setName(name);
        l->setTextColor(engine::Color4B(ink));
        l->setPosition(kW / 2, y);
        panel->addChild(std::move(l));
    };
    addLabel("lblExplainTitle", title, "OpenSans-Bold.ttf", 19, kH - 20, 26);
    // Room for four lines: the longest explanations (German, French) need them.
    addLabel("lblExplainText", body, "OpenSans-Semibold.ttf", 14, kH - 86, 98);
    addLabel("lblExplainNote", extra, "OpenSans-Semibold.ttf", 12.5f, kH - 156, 34);

    auto addButton = [&](const char* name, const char* key, float x, bool isDefault) {
        auto b = engine::Button::create(kButtonFrame, kButtonFrame, kButtonFrame,
                                        engine::TextureResType::PLIST);
        b->setName(name);
        b->setScale9Enabled(true);
        b->setCapInsets({10, 10, 10, 10});
        b->ignoreContentAdaptWithSize(false);
        b->setContentSize({150, 44});
        b->setTitleText(text(key));
        b->setTitleFontName("OpenSans-Bold.ttf");
        b->setTitleFontSize(18);
        b->setTitleColor(darkCells(m_theme) || m_dark ? defaultInk() : keyInk);
        b->setPressedActionEnabled(true);
        b->setZoomScale(-0.05f);
        b->setDefaultAction(isDefault);
        b->setPosition(x, 36);
        engine::Button* raw = panel->addChild(std::move(b));
        return raw;
    };
    const bool canApply = e.kind == ExplainKind::Step;
    if (canApply) {
        addButton("btnExplainApply", "btnExplainApply", kW / 2 - 86, true)
            ->addClickEventListener([this](engine::Node*) {
                SoundUtils::getInstance()->playEfxBtnClick();
                applyExplanation();
            });
    }
    addButton("btnExplainClose", "btnExplainClose", canApply ? kW / 2 + 86 : kW / 2, !canApply)
        ->addClickEventListener([this](engine::Node*) {
            SoundUtils::getInstance()->playEfxBtnClick();
            closeExplanation();
        });
    layer->addChild(std::move(panel));
    m_explainLayer = addChild(std::move(layer), kLayerZ);
}

// ---------------------------------------------------------------------------------------
// The marks

void GameplayScene::showExplainMarks(const Explanation& e) {
    engine::Node* cells = child(GUIIDs::CELL_PARENT_NODE);
    if (!cells) {
        return;
    }
    const ExplainInk ink = explainInk(m_theme);
    auto marks = engine::Node::create();
    marks->setName(kExplainMarks);
    auto lines = engine::DrawNode::create();
    lines->setName("explainOutlines");
    engine::DrawNode* draw = lines.get();
    marks->addChild(std::move(lines));
    engine::Node* holder = marks.get();
    // Strokes through removed candidates, over their digits.
    auto strokes = engine::DrawNode::create();
    strokes->setName("explainStrokes");
    engine::DrawNode* strike = strokes.get();

    auto centreOf = [&](int cell) -> engine::Vec2 {
        CellView& v = cellView(cell / 9, cell % 9);
        return v.node ? v.node->getPosition() : engine::Vec2{};
    };
    // Where note digit d sits in a cell, relative to the cell's centre.
    auto noteOffset = [&](int cell, int d) -> engine::Vec2 {
        CellView& v = cellView(cell / 9, cell % 9);
        engine::Node* note = v.notes[static_cast<std::size_t>(d - 1)];
        if (!v.node || !note || !v.noteNode) {
            return {};
        }
        const engine::Vec2 at = note->getPosition() + v.noteNode->getPosition();
        return at;
    };
    // A cell outline over a ground stroke, so it reads on every cell picture and marker.
    auto outline = [&](int cell, float half, const engine::Color4B& colour, float width) {
        const engine::Vec2 c = centreOf(cell);
        draw->drawRect({c.x - half, c.y - half}, {c.x + half, c.y + half}, ink.ground, width + 2);
        draw->drawRect({c.x - half, c.y - half}, {c.x + half, c.y + half}, colour, width);
    };
    // A candidate digit on its own ground at its note place.
    auto candidate = [&](int cell, int d, const engine::Color4B& colour, bool struck,
                         const char* name) {
        const engine::Vec2 at = centreOf(cell) + noteOffset(cell, d);
        auto ground = engine::LayerColor::create(ink.ground, 17, 17);
        ground->setPosition(at.x - 8.5f, at.y - 8.5f);
        holder->addChild(std::move(ground));
        auto l = engine::Label::createWithTTF(digitText(d), "OpenSans-Bold.ttf", 16, {17, 17},
                                              engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
        char full[48];
        std::snprintf(full, sizeof full, "%s_%d_%d_%d", name, cell / 9 + 1, cell % 9 + 1, d);
        l->setName(full);
        l->setTextColor(colour);
        l->setPosition(at);
        holder->addChild(std::move(l));
        if (struck) {
            strike->drawLine({at.x - 8, at.y - 7}, {at.x + 8, at.y + 7}, colour, 2.5f);
        }
    };

    if (e.kind == ExplainKind::WrongDigit) {
        outline(e.cell, 20.5f, ink.removed, 4);
    } else {
        // The pattern's candidates in its colour, those the notes lack in their own.
        for (auto [cell, mask] : e.pattern) {
            outline(cell, 20.5f, ink.pattern, 3);
            if (cell == e.cell) {
                continue;  // the placed digit says it
            }
            puzzles::Mask missing = 0;
            for (auto [c, m] : e.missingNotes) {
                missing = c == cell ? static_cast<puzzles::Mask>(missing | m) : missing;
            }
            for (int d = 1; d <= 9; ++d) {
                if ((mask & puzzles::bitOf(d)) == 0) {
                    continue;
                }
                const bool lacked = (missing & puzzles::bitOf(d)) != 0;
                candidate(cell, d, lacked ? ink.missing : ink.pattern, false,
                          lacked ? "explainMissing" : "explainPattern");
            }
        }
        for (auto [cell, mask] : e.eliminations) {
            outline(cell, 17.5f, ink.removed, 2);
            for (int d = 1; d <= 9; ++d) {
                if (mask & puzzles::bitOf(d)) {
                    candidate(cell, d, ink.removed, true, "explainRemoved");
                }
            }
        }
        if (e.cell >= 0) {
            outline(e.cell, 17.5f, ink.placed, 3);
            const engine::Vec2 c = centreOf(e.cell);
            auto ground = engine::LayerColor::create(ink.ground, 30, 34);
            ground->setPosition(c.x - 15, c.y - 17);
            holder->addChild(std::move(ground));
            auto l = engine::Label::createWithTTF(digitText(e.digit), "OpenSans-Bold.ttf", 28,
                                                  {30, 34}, engine::TextHAlignment::CENTER,
                                                  engine::TextVAlignment::CENTER);
            l->setName("explainPlaced");
            l->setTextColor(ink.placed);
            l->setPosition(c);
            holder->addChild(std::move(l));
        }
    }
    marks->addChild(std::move(strokes));
    m_explainMarks = cells->addChild(std::move(marks), kMarksZ);
}

}  // namespace gui
