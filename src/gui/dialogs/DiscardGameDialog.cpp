// DiscardGameDialog: its texts per reason, the default answer and its own back key.
#include "gui/dialogs/DiscardGameDialog.h"

#include "core/Events.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Widget.h"
#include "gui/LocGUIID.h"
#include "gui/dialogs/DialogSupport.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace {

// Holds bare pointers and copies nothing, so what it is filled with must outlive it; the literals
// below last for the whole run.
struct Texts {
    const char* heading;
    const char* info;
    const char* ok;
    // The layout's English, for a language file without the key.
    const char* headingEnglish;
    const char* infoEnglish;
    const char* okEnglish;
};

// Any reason other than ModeSwitch gets the reset texts, so a new Reason needs its own branch
// here.
Texts textsFor(DiscardGameDialog::Reason reason) {
    if (reason == DiscardGameDialog::Reason::ModeSwitch) {
        return {LocGUIID::MODE_DIALOG_HEADING,
                LocGUIID::MODE_DIALOG_INFO,
                LocGUIID::MODE_DIALOG_OK,
                "Change mode?",
                "Switching mode ends the game in progress.",
                "Switch"};
    }
    return {LocGUIID::RESET_DIALOG_HEADING,
            LocGUIID::RESET_DIALOG_INFO,
            LocGUIID::RESET_DIALOG_OK,
            "Start over?",
            "Every digit and note you entered on this puzzle will be cleared.",
            "Reset"};
}

}  // namespace

DiscardGameDialog::DiscardGameDialog()
    : ConfirmDialog(INFO_NODE, core::Events::EVENT_DISCARD_GAME_CONFIRM,
                    core::Events::EVENT_DISCARD_GAME_CANCEL) {}

std::unique_ptr<engine::Scene> DiscardGameDialog::createScene(Reason reason) {
    auto scene = loadScreenScene<DiscardGameDialogReader>(READER_NAME, LAYOUT_FILE);
    auto* dialog = scene->getChildByName<DiscardGameDialog>("DiscardGameDialog");
    // Without the dialog in it the scene is of no use; it is destroyed on return and the opener
    // gets null.
    if (!dialog) {
        return nullptr;
    }
    // Only stores the value and redraws nothing. showTexts() picks the wording from it when it
    // runs, so the reason has to be set before then.
    dialog->setReason(reason);
    return scene;
}

std::unique_ptr<DiscardGameDialog> DiscardGameDialog::create() {
    return std::make_unique<DiscardGameDialog>();
}

void DiscardGameDialog::onEnter() {
    ConfirmDialog::onEnter();
    engine::Node* panel = getChildByName(PANEL_NODE);
    // A layout without the panel or the cancel button is tolerated; the dialog then just has no
    // default action from here.
    if (auto* keep = panel ? panel->getChildByName<engine::Widget>(BTN_CANCEL) : nullptr) {
        keep->setDefaultAction(true);
    }
    engine::Director* d = engine::Director::getInstance();
    // A listener still held from an earlier entry is kept, so one key press does not answer twice.
    if (!d || m_backKey) {
        return;
    }
    // Drawn over its opener, the dialog hears the back key first and keeps it from the opener.
    m_backKey = engine::EventListenerKeyboard::create();
    // The press is only held back; the answer comes on release. Both halves have to be stopped, or
    // the opener would see one of them and could act on it. Other keys pass through.
    m_backKey->onKeyPressed = [](engine::KeyCode key, engine::Event* e) {
        if (key == engine::KeyCode::KEY_BACK) {
            e->stopPropagation();
        }
    };
    // The callback uses a bare `this`, which is why onExit() has to unregister it.
    m_backKey->onKeyReleased = [this](engine::KeyCode key, engine::Event* e) {
        if (key != engine::KeyCode::KEY_BACK) {
            return;
        }
        e->stopPropagation();
        SoundUtils::getInstance()->playEfxBtnTouched();
        // Goes through the cancel handler with no sender, so the back key gives the same answer as
        // "Keep playing".
        CBBtnCancel(nullptr);
    };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(m_backKey, this);
}

void DiscardGameDialog::onExit() {
    if (m_backKey) {
        // Without a director there is nothing to unregister from, but the pointer below is still
        // dropped so that a later onEnter() can register afresh.
        if (engine::Director* d = engine::Director::getInstance()) {
            d->getInputDispatcher()->removeEventListener(m_backKey.get());
        }
        m_backKey.reset();
    }
    ConfirmDialog::onExit();
}

void DiscardGameDialog::showTexts(engine::Node* textRoot) {
    const Texts t = textsFor(m_reason);
    engine::Node* labels = textRoot->getChildByName(LocGUIID::GAME_DIALOG_NODE);
    // The heading is looked up directly under textRoot, the other three under the GAME_DIALOG_NODE
    // child. A layout without that child has them searched under textRoot as well.
    engine::Node* under = labels ? labels : textRoot;
    const struct {
        engine::Node* node;
        const char* key;
        const char* english;
    } fills[] = {
        {textRoot->getChildByName(HEADING_NODE), t.heading, t.headingEnglish},
        {under->getChildByName(INFO_NODE), t.info, t.infoEnglish},
        {under->getChildByName(OK_NODE), t.ok, t.okEnglish},
        {under->getChildByName(CANCEL_NODE), LocGUIID::DISCARD_DIALOG_KEEP, "Keep playing"},
    };
    // Nodes the layout lacks are skipped. For ModeSwitch with no translated heading, localized()
    // returns "Change mode?" and the heading node shows that.
    for (const auto& f : fills) {
        if (f.node) {
            dialogs::setNodeText(f.node, dialogs::localized(f.key, f.english));
        }
    }
}

}  // namespace gui
