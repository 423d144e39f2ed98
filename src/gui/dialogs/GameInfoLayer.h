// The pause-info layer shown over the board: which game is paused, and how to play.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "gui/common/LayoutScreen.h"

namespace gui {

// It has no buttons and takes no touches: the board closes it on the next press or touch.
class GameInfoLayer : public engine::Node, public LayoutCallbacks {
  public:
    static constexpr const char* CSB_NODE_NAME = "gameInfoLayer";
    static constexpr const char* SLIDER_NODE = "infoSliderNode";
    static constexpr const char* MASK_NODE = "bkgMask";
    static constexpr const char* TXT_PAUSED = "txtPausedGame";
    static constexpr const char* PAUSED_PREFIX = "Game Paused";
    static constexpr float FADE_IN_TIME = 0.25f;

    // The mode name of the layer being made ("EASY", ...).
    static inline std::string s_txtPause;

    // The layer with the pause-info layout loaded under it as "gameInfoLayer".
    static std::unique_ptr<GameInfoLayer> createInfoLayer(std::string_view modeName);
    static std::unique_ptr<GameInfoLayer> create();
    const char* getTypeName() const override { return "GameInfoLayer"; }

    void onEnter() override;

    // "Game Paused - " and the mode name, in the player's language.
    static std::string pausedText(std::string_view modeName);

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void initView();
    void showLocalizedTexts(engine::Node* slider);
};

}  // namespace gui
