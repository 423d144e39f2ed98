// TostMessageDialog: close publishes EVENT_BTN_TOAST_MESSAGE_CLOSE; the board removes it.
#include "gui/dialogs/TostMessageDialog.h"

#include "core/Events.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "gui/LocGUIID.h"
#include "gui/dialogs/DialogSupport.h"

namespace gui {

// Shows a short toast message and reports its close button through an event. The scene is built
// from the layout by the reader; on entry the dialog binds its button, puts the message in the
// player's language, blocks touches below and scales the panel in. A press reaches CBBtnClose,
// which only answers with the close event.
std::unique_ptr<engine::Scene> TostMessageDialog::createScene() {
    return loadScreenScene<TostMessageDialogReader>(READER_NAME, LAYOUT_FILE);
}

std::unique_ptr<TostMessageDialog> TostMessageDialog::create() {
    return std::make_unique<TostMessageDialog>();
}

void TostMessageDialog::onEnter() {
    engine::Node::onEnter();
    initBtnCallbackMapping();
    // Without a Director there is no dispatcher to pass on, so analytics starts with the dialog
    // alone.
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    // The panel may be missing from the layout; the message step is then skipped.
    engine::Node* panel = getChildByName(PANEL_NODE);
    // The layout carries the English message; the player's language replaces it when the
    // language file has it.
    if (auto* message = panel ? panel->getChildByName<engine::Label>(MESSAGE_NODE) : nullptr) {
        message->setString(dialogs::localized(LocGUIID::MSG_RANK_TOAST, message->getString()));
    }
    blockTouchesBelow();
    dialogs::fitScreen(this);
    dialogs::scaleIn(panel, ConfirmDialog::SCALE_IN_FROM, ConfirmDialog::SCALE_IN_TIME,
                     getChildByName(MASK_NODE));
}

void TostMessageDialog::CBBtnClose(engine::Node*) {
    answer(core::Events::EVENT_BTN_TOAST_MESSAGE_CLOSE);
}

LayoutDialog::ButtonList TostMessageDialog::buttons() {
    return bindButtons(*this, {{BTN_CLOSE, &TostMessageDialog::CBBtnClose}});
}

}  // namespace gui
