// RankInfoSlideLayer: loading, the slide-in, and filling the rows from the stored window.
#include "gui/rank/RankInfoSlideLayer.h"

#include <iostream>

#include "core/Config.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/LocGUIID.h"
#include "gui/common/LayoutScreen.h"
#include "platform/localization/LocManager.h"
#include "util/SudokuUtils.h"

namespace gui {

// Shows the stored leaderboard window in a panel that drops in over the board. createRankInfoLayer
// makes the layer and hangs the loaded layout under a fixed name; onEnter scales that layout, lets
// initView fill in title and rows, and then starts the slide. The rows come from text kept in the
// game state, parsed again by separatePlayersData, and their labels are found by a prefix plus a
// row number. No request goes to the host from here.
std::unique_ptr<RankInfoSlideLayer> RankInfoSlideLayer::createRankInfoLayer() {
    auto layer = create();
    if (!layer) {
        return nullptr;
    }
    if (auto content =
            engine::LayoutLoader::getInstance().createNode(core::Config::CSB_RANK_INFO)) {
        content->setName(CSB_NODE_NAME);
        layer->addChild(std::move(content));
    }
    return layer;
}

std::unique_ptr<RankInfoSlideLayer> RankInfoSlideLayer::create() {
    return createOnGameState<RankInfoSlideLayer>("rank-info layer");
}

RankInfoSlideLayer::RankInfoSlideLayer(engine::SettingsStore& store,
                                       const engine::FileSource& files)
    : m_state(store, files) {
    setName("RankInfoSlideLayer");
    setContentSize({480, 800});
}

// Null when the layout was not loaded or lacks the panel, so callers test the result before using
// it.
engine::Node* RankInfoSlideLayer::rows() const {
    engine::Node* content = getChildByName(CSB_NODE_NAME);
    return content ? content->getChildByName(ROWS_NODE) : nullptr;
}

void RankInfoSlideLayer::onEnter() {
    engine::Node::onEnter();
    if (engine::Node* content = getChildByName(CSB_NODE_NAME)) {
        SudokuUtils::scaleFactor(content);
    }
    // Filled before the slide starts, so the panel comes in with its texts already set.
    initView();
    if (engine::Node* panel = rows()) {
        // The layout's own position is the end point, so it is read before the panel is moved.
        // With a home y of 100 the slide starts at 520; the easing makes it quick at first and
        // slow on arrival.
        const engine::Vec2 home = panel->getPosition();
        panel->setPosition(home.x, home.y + SLIDE_FROM);
        panel->runAction(engine::EaseOut::create(engine::MoveTo::create(SLIDE_TIME, home), 2.5f));
    }
}

void RankInfoSlideLayer::initView() {
    engine::Node* panel = rows();
    if (!panel) {
        return;
    }
    if (auto* title = dynamic_cast<engine::Label*>(panel->getChildByName(TITLE))) {
        std::string text =
            platform::LocManager::GetInstance()->GetString(LocGUIID::TXT_RANK_INFO_TITLE);
        // Without a translation the title from the layout stays.
        if (!text.empty()) {
            title->setString(text);
        }
    }
    // The marker shows only on the player's own row.
    if (engine::Node* highlight = panel->getChildByName(HIGHLIGHT)) {
        highlight->setVisible(false);
    }
    const std::string window = m_state.getUpdatedPlayerData();
    // Read before the rows are filled, because updateTextFieldData compares each name with it.
    m_playerName = m_state.getPlayerName();
    if (window.empty()) {
        return;
    }
    updateTextFieldData(rank::separatePlayersData(window));
}

void RankInfoSlideLayer::updateTextFieldData(const rank::PlayersData& data) {
    engine::Node* panel = rows();
    if (!panel) {
        return;
    }
    // A window cut near the end of the list can hold fewer than five records; the rows after them
    // keep the layout's text.
    for (std::size_t k = 0; k < data.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        engine::Label* r = getTextRanknode(i);
        engine::Label* n = getTextNameNode(i);
        engine::Label* s = getTextScoreNode(i);
        // The loop ends only when all three labels of a row are missing. A single missing one is
        // passed over by the null test below.
        if (!r && !n && !s) {
            break;  // more records than rows
        }
        if (data.names[k] == m_playerName) {
            // The highlight is itself the marker of row 3, so there it is simply made visible; for
            // row 2 it takes the position of "sprHighlight2".
            engine::Node* marker = panel->getChildByName("sprHighlight" + std::to_string(i));
            engine::Node* highlight = panel->getChildByName(HIGHLIGHT);
            if (marker && highlight) {
                highlight->setPosition(marker->getPosition());
                highlight->setVisible(true);
            }
        }
        // Ranks and scores come as digits; they are shown the player's language's way.
        platform::LocManager* loc = platform::LocManager::GetInstance();
        for (auto [label, text] :
             {std::pair{r, loc->formatDigits(data.ranks[k])}, std::pair{n, data.names[k]},
              std::pair{s, loc->formatDigits(data.scores[k])}}) {
            if (label) {
                label->setString("");
                label->setString(text);
            }
        }
    }
}

// Joins prefix and number, so "lblRank" with 1 looks up "lblRank1". The cast also gives null when
// the node found is not a label.
engine::Label* RankInfoSlideLayer::rowLabel(const char* prefix, int i) const {
    engine::Node* panel = rows();
    return panel ? dynamic_cast<engine::Label*>(panel->getChildByName(prefix + std::to_string(i)))
                 : nullptr;
}

engine::Label* RankInfoSlideLayer::getTextRanknode(int i) const {
    return rowLabel("lblRank", i);
}
engine::Label* RankInfoSlideLayer::getTextNameNode(int i) const {
    return rowLabel("lblName", i);
}
engine::Label* RankInfoSlideLayer::getTextScoreNode(int i) const {
    return rowLabel("lblScore", i);
}

}  // namespace gui
