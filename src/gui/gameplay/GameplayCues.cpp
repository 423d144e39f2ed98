// What the board adds to the rules' events so that every move is felt: block lines and the
// selection ring, a short visual and sound cue for a right digit, a completed set, a used-up
// digit, a wrong digit and a hint, and the mistakes count beside the marks. Everything here
// answers the events the board already receives; none of it blocks input.
#include <cstdio>
#include <string>

#include "core/Events.h"
#include "engine/Action.h"
#include "engine/DrawNode.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

using core::Cell;

namespace {

constexpr const char* kSelectionRing = "sprSelectionRing";
constexpr const char* kBlockLines = "blockLines";
constexpr const char* kWrongDigit = "lblWrongDigit";
constexpr const char* kMistakesCount = "lblMistakesCount";
constexpr const char* kBrokenRunInfo = "brokenRunInfo";
constexpr int kCueTag = 0xc0e;

const Cell* cellOf(engine::EventCustom* e) {
    return e ? static_cast<const Cell*>(e->getUserData()) : nullptr;
}
const int* intOf(engine::EventCustom* e) {
    return e ? static_cast<const int*>(e->getUserData()) : nullptr;
}

// Per look: the lines between the 3 x 3 blocks, and the selection ring. The lines read
// against the board plate, the ring against the cell picture and every marker.
struct LookInk {
    engine::Color3B blockLine;
    engine::Color3B ring;
};
LookInk lookInk(int theme) {
    switch (theme) {
        case 1:
            return {{18, 22, 28}, {20, 90, 200}};
        case 2:
            return {{226, 150, 40}, {150, 60, 0}};
        case 3:
            return {{226, 230, 218}, {250, 235, 150}};
        case 4:
            return {{34, 42, 74}, {190, 40, 60}};
        case 6:
            return {{150, 168, 204}, {110, 214, 200}};
        case 7:
            return {{104, 68, 40}, {150, 80, 20}};
        default:
            return {{52, 76, 114}, {20, 80, 180}};
    }
}

// Gentle pop of a node to `peak` and back, ending exactly at scale 1.
void pop(engine::Node* node, float peak, float time) {
    if (!node) {
        return;
    }
    node->stopActionByTag(kCueTag);
    auto a = engine::Sequence::create(
        engine::EaseOut::create(engine::ScaleTo::create(time / 2, peak), 2.0f),
        engine::EaseIn::create(engine::ScaleTo::create(time / 2, 1.0f), 2.0f));
    engine::Action* raw = node->runAction(std::move(a));
    raw->setTag(kCueTag);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Building

void GameplayScene::createBoardMarks() {
    const LookInk ink = lookInk(m_theme);
    // Block lines: 4 units wide in the 6-unit gaps between blocks, over the plate (and the
    // dark looks' grid picture) and under the cells.
    if (engine::Node* board = child(GUIIDs::BOARD_NODE)) {
        auto lines = engine::DrawNode::create();
        lines->setName(kBlockLines);
        const engine::Color4B c(ink.blockLine);
        constexpr float kHalf = 220;
        for (float at : {-74.0f, 74.0f}) {
            lines->drawSolidRect({at - 2, -kHalf}, {at + 2, kHalf}, c);
            lines->drawSolidRect({-kHalf, at - 2}, {kHalf, at + 2}, c);
        }
        board->addChild(std::move(lines), 1);
    }
    if (engine::Node* cells = child(GUIIDs::CELL_PARENT_NODE)) {
        // The selected cell's ring: it sets the cell apart from the cells sharing its digit,
        // which only get a wash.
        auto ring = engine::DrawNode::create();
        ring->setName(kSelectionRing);
        ring->drawRect({-21.5f, -21.5f}, {21.5f, 21.5f}, engine::Color4B(ink.ring), 3.0f);
        ring->setVisible(false);
        m_selectionRing = cells->addChild(std::move(ring), 10);
    }
    // The mistakes count beside the marks.
    if (engine::Node* marks = child(GUIIDs::NODE_MISTAKES)) {
        engine::Color3B header{44, 70, 110};
        if (auto* timer = child(GUIIDs::TIMER_NODE)) {
            if (auto* t = timer->getChildByName<engine::Label>(GUIIDs::TXT_TIMER)) {
                const engine::Color4B& tc = t->getTextColor();
                header = {tc.r, tc.g, tc.b};
            }
        }
        auto label = engine::Label::createWithTTF("", "OpenSans-Bold.ttf", 16, {44, 24},
                                                  engine::TextHAlignment::LEFT,
                                                  engine::TextVAlignment::CENTER);
        label->setName(kMistakesCount);
        label->setTextColor(engine::Color4B(header));
        label->setPosition(62, 0);
        label->setVisible(false);
        m_mistakesCount = marks->addChild(std::move(label));
        showMistakesCount(m_state.getWrongAttempts());
    }
    m_cueHints = m_state.getHints();
}

void GameplayScene::showSelectionRing(const Cell* cell) {
    if (!m_selectionRing) {
        return;
    }
    if (!cell || !isCellOnBoard(*cell) || !cellView(*cell).node) {
        m_selectionRing->setVisible(false);
        return;
    }
    m_selectionRing->setPosition(cellView(*cell).node->getPosition());
    m_selectionRing->setVisible(true);
}

void GameplayScene::showMistakesCount(int count) {
    if (!m_mistakesCount) {
        return;
    }
    const int allowed = 3;
    if (count < 1 || count > allowed) {
        m_mistakesCount->setVisible(false);
        return;
    }
    m_mistakesCount->setString(platform::LocManager::GetInstance()->formatNumber(count) + "/" +
                               platform::LocManager::GetInstance()->formatNumber(allowed));
    m_mistakesCount->setVisible(true);
}

std::string GameplayScene::brokenRunText(int count) {
    // The translated text with its one number; the English one when the file has none.
    std::string format = platform::LocManager::GetInstance()->GetString("fmtBrokenRun");
    if (format.find("%d") == std::string::npos) {
        format = GUIIDs::FMT_BROKEN_RUN;
    }
    // Filled by hand: a format from a resource file is never handed to printf.
    std::size_t at = format.find("%d");
    return format.substr(0, at) + platform::LocManager::GetInstance()->formatNumber(count) +
           format.substr(at + 2);
}

// ---------------------------------------------------------------------------------------
// Cues

void GameplayScene::appendCueEvents(std::vector<EventBinding>& bindings) {
    namespace E = core::Events;
    auto add = [&bindings](const char* name, std::function<void(engine::EventCustom*)> h) {
        bindings.push_back({name, std::move(h)});
    };
    add(E::EVENT_EMPTY_CELL_SELECTED,
        [this](engine::EventCustom* e) { showSelectionRing(cellOf(e)); });
    add(E::EVENT_FILLED_CELL_SELECTED,
        [this](engine::EventCustom* e) { showSelectionRing(cellOf(e)); });
    add(E::EVENT_EMPTY_CELL_UNSELECTED,
        [this](engine::EventCustom*) { showSelectionRing(nullptr); });
    add(E::EVENT_FILLED_CELL_UNSELECTED,
        [this](engine::EventCustom*) { showSelectionRing(nullptr); });
    // A right digit: the cell gives a small nod (its sound is the right-answer chime).
    add(E::EVENT_CELL_COMPLETED, [this](engine::EventCustom* e) {
        if (const Cell* c = cellOf(e); c && isCellOnBoard(*c)) {
            pop(cellView(*c).node, 1.12f, 0.22f);
        }
    });
    add(E::EVENT_COMPLETED_SET, [](engine::EventCustom* e) {
        const auto* cells = e ? static_cast<const std::vector<Cell>*>(e->getUserData()) : nullptr;
        if (cells && !cells->empty()) {
            SoundUtils::getInstance()->playSound(GUIIDs::EFX_SET_COMPLETED);
        }
    });
    // A used-up digit: its cells nod together and a small bell rings.
    add(E::EVENT_NUMBER_COMPLETED, [this](engine::EventCustom* e) {
        const int* d = intOf(e);
        if (!d || *d < 1 || *d > 9) {
            return;
        }
        SoundUtils::getInstance()->playSound(GUIIDs::EFX_DIGIT_COMPLETED);
        for (int i = 0; i < 81; ++i) {
            if (m_game.getCell(i / 9, i % 9).getNumber() == *d) {
                pop(cellView(i / 9, i % 9).node, 1.08f, 0.3f);
            }
        }
    });
    add(E::EVENT_WRONG_ATTEMPT, [this](engine::EventCustom* e) {
        if (const Cell* c = cellOf(e)) {
            showWrongDigit(*c);
        }
    });
    // A hint taken (the pool went down): the hint box and the hinted cell glow once.
    add(E::EVENT_HINTS_UPDATED, [this](engine::EventCustom* e) {
        const int* n = intOf(e);
        if (!n) {
            return;
        }
        if (m_cueHints >= 0 && *n < m_cueHints) {
            SoundUtils::getInstance()->playSound(GUIIDs::EFX_HINT_USED);
            if (engine::Node* box = child(GUIIDs::NODE_HINT_PARENT)) {
                pop(box, 1.15f, 0.3f);
            }
            Cell selected = m_game.getSelectedCell();
            if (isCellOnBoard(selected)) {
                pop(cellView(selected).node, 1.2f, 0.35f);
            }
        }
        m_cueHints = *n;
    });
    add(E::EVENT_ALLOWED_MISTAKES, [this](engine::EventCustom* e) {
        if (const int* n = intOf(e)) {
            showMistakesCount(*n);
        }
    });
    add(E::EVENT_BROKEN_RUN_UPDATED, [this](engine::EventCustom* e) {
        showMistakesCount(0);
        if (intOf(e)) {
            explainBrokenRun();
        }
    });
}

void GameplayScene::showWrongDigit(const Cell& cell) {
    if (!isCellOnBoard(cell) || !cellView(cell).node || m_game.isProMode()) {
        return;
    }
    int d = cell.getNumber();
    if (d < 1 || d > 9) {
        return;
    }
    engine::Node* node = cellView(cell).node;
    if (engine::Node* old = node->getChildByName(kWrongDigit)) {
        old->removeFromParent();
    }
    // The refused digit in red, held a moment and faded: the cell itself stays empty.
    auto label = engine::Label::createWithTTF(
        std::string(1, static_cast<char>('0' + d)), "OpenSans-Semibold.ttf", 40, {46, 46},
        engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->setName(kWrongDigit);
    label->setTextColor(m_theme == 6 || m_theme == 3 ? engine::Color4B(255, 120, 120, 255)
                                                     : engine::Color4B(196, 24, 24, 255));
    engine::Label* raw = node->addChild(std::move(label), 50);
    raw->runAction(engine::Sequence::create(engine::DelayTime::create(0.25f),
                                            engine::FadeOut::create(0.45f),
                                            engine::RemoveSelf::create()));
}

// The first broken run the player meets says what it means, once for good (the store
// remembers it across games and restarts).
void GameplayScene::explainBrokenRun() {
    std::string text = platform::LocManager::GetInstance()->GetString("lblBrokenRunInfo");
    if (text.empty() || !m_session.explainBrokenRunOnce()) {
        return;
    }
    engine::Node* info = getChildByName(kBrokenRunInfo);
    if (!info) {
        auto panel = engine::Scale9Sprite::createWithSpriteFrameName("sprSpeechBubble.png");
        panel->setName(kBrokenRunInfo);
        panel->setContentSize({300, 70});
        panel->setPosition(300, 650);
        panel->setScaleY(-1);  // the tail points up, at the broken-run text
        auto label = engine::Label::createWithTTF(text, "OpenSans-Semibold.ttf", 13, {280, 52},
                                                  engine::TextHAlignment::CENTER,
                                                  engine::TextVAlignment::CENTER);
        label->setTextColor({30, 30, 30, 255});
        label->setScaleY(-1);
        label->setPosition(150, 35);
        panel->addChild(std::move(label));
        info = addChild(std::move(panel), 30);
    }
    info->stopAllActions();
    info->setVisible(true);
    info->setOpacity(255);
    info->runAction(engine::Sequence::create(
        engine::DelayTime::create(4.0f), engine::FadeOut::create(0.4f), engine::Hide::create()));
}

}  // namespace gui
