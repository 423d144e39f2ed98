// The question asked before a game in progress is thrown away: a reset of the board, or a
// switch between training and pro mode. The opener asks only when the game holds moves
// (core::holdsPlayerMoves); a fresh board goes straight on.
#pragma once

#include <memory>

#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "gui/dialogs/LayoutDialog.h"

namespace gui {

// The confirm button publishes EVENT_DISCARD_GAME_CONFIRM, "Keep playing"
// EVENT_DISCARD_GAME_CANCEL. Keeping the game is the default action (Enter with no button
// focused), and Escape answers it too: unlike the other confirmations this dialog takes the
// back key itself, so it answers the same way over the board, over the settings dialog on the
// board and over the difficulty screen.
class DiscardGameDialog : public ConfirmDialog {
  public:
    enum class Reason { Reset, ModeSwitch };

    static constexpr const char* LAYOUT_FILE = "DiscardGameDialog.csb";
    static constexpr const char* READER_NAME = "DiscardGameDialogReader";
    static constexpr const char* INFO_NODE = "lblDiscardInfo";
    static constexpr const char* OK_NODE = "lblDiscardOk";
    static constexpr const char* CANCEL_NODE = "lblDiscardCancel";

    // A scene holding the dialog, asking for `reason`; the opener adds it to its own scene and
    // removes it after the answer. Null when the layout could not be built (the loader has
    // said why): the opener then goes on as the player asked.
    static std::unique_ptr<engine::Scene> createScene(Reason reason);
    static std::unique_ptr<DiscardGameDialog> create();
    const char* getTypeName() const override { return "DiscardGameDialog"; }

    DiscardGameDialog();
    void setReason(Reason reason) { m_reason = reason; }
    Reason reason() const { return m_reason; }

    void onEnter() override;
    void onExit() override;

  protected:
    void showTexts(engine::Node* textRoot) override;

  private:
    Reason m_reason = Reason::Reset;
    std::shared_ptr<engine::EventListenerKeyboard> m_backKey;
};

using DiscardGameDialogReader = ScreenReader<DiscardGameDialog>;

}  // namespace gui
