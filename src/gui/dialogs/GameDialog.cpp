// GameDialog: OK publishes EVENT_DIALOG_CONFIRM, Cancel EVENT_DIALOG_CANCEL.
#include "gui/dialogs/GameDialog.h"

#include "core/Events.h"
#include "gui/LocGUIID.h"

namespace gui {

// The confirm event goes before the cancel event; swapped, OK would announce a refusal.
GameDialog::GameDialog()
    : ConfirmDialog(LocGUIID::GAME_DIALOG_INFO, core::Events::EVENT_DIALOG_CONFIRM,
                    core::Events::EVENT_DIALOG_CANCEL) {}

std::unique_ptr<engine::Scene> GameDialog::createScene() {
    // Unlike DiscardGameDialog, nothing is set on the dialog after loading, so the scene is passed
    // straight on.
    return loadScreenScene<GameDialogReader>(READER_NAME, LAYOUT_FILE);
}

std::unique_ptr<GameDialog> GameDialog::create() {
    return std::make_unique<GameDialog>();
}

}  // namespace gui
