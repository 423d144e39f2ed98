// Button maps, single answers and the touch barrier of the layout dialogs; the confirmation
// dialogs' texts and buttons.
#include "gui/dialogs/LayoutDialog.h"

#include "gui/LocGUIID.h"
#include "gui/dialogs/DialogSupport.h"

namespace gui {

// Runs a layout dialog from entering to its single answer. ConfirmDialog::onEnter fills the texts,
// rebuilds the button map from buttons(), raises the touch barrier and starts the scale-in. A tap
// then goes from onClick through the map to CBBtnOk or CBBtnCancel, and both end in answer(),
// which publishes one event per dialog.
void LayoutDialog::initBtnCallbackMapping() {
    m_btnMap.clear();
    m_btnMap.fill(buttons());
}

void LayoutDialog::onClick(engine::Node* sender) {
    m_btnMap.dispatch(sender);
}

void LayoutDialog::answer(std::string_view eventName) {
    if (m_answered) {
        return;
    }
    // Set before publishing, so a listener that leads back here finds the dialog already answered.
    m_answered = true;
    dialogs::publish(eventName);
}

void LayoutDialog::blockTouchesBelow() {
    // Entering again keeps the first barrier instead of adding another.
    if (!m_touchBarrier) {
        m_touchBarrier = dialogs::swallowTouches(this);
    }
}

ConfirmDialog::ConfirmDialog(std::string infoKey, std::string_view okEvent,
                             std::string_view cancelEvent)
    : m_infoKey(std::move(infoKey)), m_okEvent(okEvent), m_cancelEvent(cancelEvent) {}

void ConfirmDialog::onEnter() {
    engine::Node::onEnter();
    engine::Node* panel = getChildByName(PANEL_NODE);
    // Without a panel the texts are looked up directly under the dialog.
    engine::Node* textRoot = panel ? panel : this;
    showTexts(textRoot);
    initBtnCallbackMapping();
    blockTouchesBelow();
    dialogs::fitScreen(this);
    dialogs::scaleIn(panel, SCALE_IN_FROM, SCALE_IN_TIME, getChildByName(MASK_NODE));
}

void ConfirmDialog::showTexts(engine::Node* textRoot) {
    showLocalizedTexts(textRoot);
    if (engine::Node* heading = textRoot->getChildByName(HEADING_NODE)) {
        dialogs::setNodeText(heading, dialogs::localized(LocGUIID::GAME_DIALOG_TITLE_NODE));
    }
}

void ConfirmDialog::CBBtnOk(engine::Node*) {
    answer(m_okEvent);
}

void ConfirmDialog::CBBtnCancel(engine::Node*) {
    answer(m_cancelEvent);
}

LayoutDialog::ButtonList ConfirmDialog::buttons() {
    return bindButtons(
        *this, {{BTN_OKAY, &ConfirmDialog::CBBtnOk}, {BTN_CANCEL, &ConfirmDialog::CBBtnCancel}});
}

void ConfirmDialog::initTxtNodeIds() {
    // One inner list, just as initTxtParentNodeIds names one parent.
    m_txtNodeIds = {{m_infoKey, LocGUIID::GAME_DIALOG_OK, LocGUIID::GAME_DIALOG_CANCEL}};
}

void ConfirmDialog::initTxtParentNodeIds() {
    m_txtParentNodeIds = {LocGUIID::GAME_DIALOG_NODE};
}

}  // namespace gui
