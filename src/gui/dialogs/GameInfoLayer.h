// The pause-info layer shown over the board: which game is paused, how to play, and the
// keyboard and mouse keys.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
    static constexpr const char* KEY_LIST_NODE = "keyListNode";
    static constexpr float FADE_IN_TIME = 0.25f;

    // The mode name of the layer being made ("EASY", ...).
    static inline std::string s_txtPause;

    // The layer with the pause-info layout loaded under it as "gameInfoLayer".
    static std::unique_ptr<GameInfoLayer> createInfoLayer(std::string_view modeName);
    static std::unique_ptr<GameInfoLayer> create();
    const char* getTypeName() const override { return "GameInfoLayer"; }

    void onEnter() override;

    // "Game Paused - " and the mode's name ("EASY": "Easy"), in the player's language; without
    // a mode (the layer
    // shown away from the board) "How to play".
    static std::string pausedText(std::string_view modeName);

    // One line of the key list: the text keys of the keys and of what they do.
    struct KeyRow {
        const char* keys;
        const char* does;
    };
    // In the order of the README's key list, which a test keeps in step with it.
    static const std::vector<KeyRow>& keyRows();

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void initView();
    void showLocalizedTexts(engine::Node* slider);
    // Fills the layout's key-list area: one line per row, keys on the left, the action
    // wrapped beside them.
    static void showKeyList(engine::Node* slider);
};

}  // namespace gui
