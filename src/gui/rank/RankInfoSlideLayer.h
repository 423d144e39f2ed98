// The rank-info layer over the board: the five leaderboard entries around the player, the
// player's row marked. It takes no touches; the board closes it on the next touch or press.
#pragma once

#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "gui/rank/PlayersData.h"

namespace gui {

class RankInfoSlideLayer : public engine::Node {
  public:
    static constexpr const char* CSB_NODE_NAME = "rankInfoSlideLayer";
    static constexpr const char* ROWS_NODE = "rankInfoLayerNode";
    static constexpr const char* TITLE = "lblRankInfoTitle";
    static constexpr const char* HIGHLIGHT = "sprHighlight3";
    static constexpr float SLIDE_TIME = 0.25f;
    static constexpr float SLIDE_FROM = 420.0f;  // the panel drops in from this far above

    // The layer with its layout loaded under CSB_NODE_NAME; null without a settings store.
    // A layout that cannot be read (the loader says why) leaves the layer empty.
    static std::unique_ptr<RankInfoSlideLayer> createRankInfoLayer();
    static std::unique_ptr<RankInfoSlideLayer> create();
    RankInfoSlideLayer(engine::SettingsStore& store, const engine::FileSource& files);
    const char* getTypeName() const override { return "RankInfoSlideLayer"; }

    void onEnter() override;
    void initView();
    void updateTextFieldData(const rank::PlayersData& data);
    // Row i (1-based) of the layout, null when the layout has no such label.
    engine::Label* getTextRanknode(int i) const;
    engine::Label* getTextNameNode(int i) const;
    engine::Label* getTextScoreNode(int i) const;

  private:
    engine::Node* rows() const;
    engine::Label* rowLabel(const char* prefix, int i) const;

    core::GameStateManager m_state;
    std::string m_playerName;
};

}  // namespace gui
