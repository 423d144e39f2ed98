// The confirmation asked before leaving the board.
#pragma once

#include <memory>

#include "engine/Scene.h"
#include "gui/dialogs/LayoutDialog.h"

namespace gui {

class GameExitDialog : public ConfirmDialog {
  public:
    static constexpr const char* LAYOUT_FILE = "GameExitDialog.csb";
    static constexpr const char* READER_NAME = "GameExitDialogReader";

    // A scene holding the dialog loaded from its layout; the opener adds it to its own scene
    // and removes it after the dialog's answer.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<GameExitDialog> create();
    const char* getTypeName() const override { return "GameExitDialog"; }

    GameExitDialog();
};

using GameExitDialogReader = ScreenReader<GameExitDialog>;

}  // namespace gui
