// The confirmation asked before a new game replaces the saved one.
#pragma once

#include <memory>

#include "engine/Scene.h"
#include "gui/dialogs/LayoutDialog.h"

namespace gui {

class GameDialog : public ConfirmDialog {
  public:
    static constexpr const char* LAYOUT_FILE = "GameDialog.csb";
    static constexpr const char* READER_NAME = "GameDialogReader";

    // A scene holding the dialog loaded from its layout; the opener adds it to its own scene
    // and removes it after the dialog's answer.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<GameDialog> create();
    const char* getTypeName() const override { return "GameDialog"; }

    GameDialog();
};

using GameDialogReader = ScreenReader<GameDialog>;

}  // namespace gui
