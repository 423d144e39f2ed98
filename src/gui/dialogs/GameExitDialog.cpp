// GameExitDialog: OK publishes EVENT_GAME_EXIT_CONFIRM, Cancel EVENT_GAME_EXIT_CANCEL.
#include "gui/dialogs/GameExitDialog.h"

#include "core/Events.h"
#include "gui/LocGUIID.h"

namespace gui {

// Has its own pair of events, confirm before cancel, so a listener can tell an exit answer from
// one given to GameDialog.
GameExitDialog::GameExitDialog()
    : ConfirmDialog(LocGUIID::GAME_EXIT_DIALOG_INFO, core::Events::EVENT_GAME_EXIT_CONFIRM,
                    core::Events::EVENT_GAME_EXIT_CANCEL) {}

std::unique_ptr<engine::Scene> GameExitDialog::createScene() {
    // The caller owns the returned scene, which goes out just as the loader delivers it.
    return loadScreenScene<GameExitDialogReader>(READER_NAME, LAYOUT_FILE);
}

std::unique_ptr<GameExitDialog> GameExitDialog::create() {
    return std::make_unique<GameExitDialog>();
}

}  // namespace gui
