// OptionsSettingDailogue: the switch pairs, pro mode, sound, the info bubbles, close and menu.
#include "gui/options/OptionsSettingDailogue.h"

#include <iostream>

#include "core/Config.h"
#include "core/Events.h"
#include "core/session/SavedGame.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "gui/LocGUIID.h"
#include "gui/common/Navigator.h"
#include "gui/dialogs/DiscardGameDialog.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace {
namespace E = core::Events;
using GSM = core::GameStateManager;

// These names are matched as plain strings against the nodes of the loaded layout, so their
// spelling, odd as it is in places, has to equal the layout's. A name changed only here makes its
// lookup return null.
constexpr const char* kMask = "bkgMask";
constexpr const char* kBtnClose = "btnClose";
constexpr const char* kBtnMenu = "btnMenu";
constexpr const char* kBtnSound = "btnSoundOn";
constexpr const char* kSprSoundOn = "sprSoundOn";
constexpr const char* kSprSoundOff = "sprSoundOff";
constexpr const char* kBtnFloatingInfo = "btnFloatingKeyInfo";
constexpr const char* kFloatingBubble = "sprFlaotingSpeechBubble";
constexpr const char* kFloatingInfoLabel = "lblFloatingKeyInfo";
constexpr const char* kBtnNumPaintInfo = "bntNumPaintInfo";
constexpr const char* kNumPaintBubble = "sprNumPaintSpeechBubble";
constexpr const char* kNumPaintInfoLabel = "lblNumPaintInfo";
constexpr const char* kProModeNode = "proModeBtnNode";
constexpr const char* kBtnProModeOn = "btnProModeOn";
constexpr const char* kBtnProModeOff = "btnProModeOff";
constexpr const char* kProModeNote = "promodeNode";
constexpr const char* kProModeTitle = "txtPromode";
// Compared with the label texts in localizeExtras; a listed label that reads exactly this is
// hidden.
constexpr const char* kNew = "NEW";
constexpr int kQuestionZ = 100;  // over every part of the dialog

// Each enumerator is the position of its row in toggles(), so both must keep the same order.
// HIDE_TIMER is 3, for example, and toggles()[3] is the timerNode row. A row inserted in only one
// of them would make the handlers redraw the wrong pair.
enum ToggleIndex { AUTO_FILL, AUTO_SELECT, HIGHLIGHT, HIDE_TIMER, FLOATING_KEYS, NUM_PAINTING };
}  // namespace

// The table is built on the first call and shared from then on. Each row ties a pair's node and
// its two buttons to the getter that decides which of them shows. A new row also needs an
// enumerator above and two entries in buttons(), or its buttons have no handler.
const std::vector<OptionsSettingDailogue::Toggle>& OptionsSettingDailogue::toggles() {
    static const std::vector<Toggle> list = {
        {"autoFillNode", "btnAutoFillNotesOn", "btnAutoFillNotesOff", &GSM::getAutoFillNotesBtn},
        {"autoSelectNode", "btnAutoSelectOn", "btnAutoSelectOff", &GSM::getUseAutoSelect},
        {"highlightNode", "btnHighlightNotesOn", "btnHighlightNotesOff", &GSM::getHighlightNotes},
        {"timerNode", "btnHideTimeOn", "btnHideTimeOff", &GSM::getHideTimer},
        {"floatingKeysNode", "btnFloatingKeyOn", "btnFloatingKeyOff", &GSM::getFloatingKeysBtn},
        {"numberPaintingNode", "btnNumPaintingOn", "btnNumPaintingOff", &GSM::getNumberPaintingBtn},
    };
    return list;
}

std::unique_ptr<engine::Scene> OptionsSettingDailogue::createScene() {
    return loadScreenScene<OptionsSettingDailogueReader>(READER_NAME, LAYOUT_FILE);
}

std::unique_ptr<OptionsSettingDailogue> OptionsSettingDailogue::create() {
    return std::make_unique<OptionsSettingDailogue>();
}

void OptionsSettingDailogue::onEnter() {
    engine::Node::onEnter();
    initBtnCallbackMapping();
    // Every pair gets its state from the stored preferences first; updateProModeview below then
    // adds what pro mode changes on the auto-fill pair.
    for (const Toggle& t : toggles()) {
        refresh(t);
    }
    updateSoundView();
    showLocalizedTexts(this);
    // Runs after the common texts are shown, because it tests the labels' current wording and
    // hands the current wording on when it looks up a text.
    localizeExtras();
    // The bubbles grow to the size the layout gives them.
    for (bool floating : {true, false}) {
        // The scale has to be read before the first showBubble, which sets the bubble to 0 and
        // animates it, so a later reading could catch a value in between. A bubble the layout
        // lacks counts as 1.
        engine::Node* b = floating ? bubble(kBtnFloatingInfo, kFloatingBubble)
                                   : bubble(kBtnNumPaintInfo, kNumPaintBubble);
        (floating ? m_floatingBubbleScale : m_paintBubbleScale) = b ? b->getScaleX() : 1.0f;
    }
    hideBubbles();
    updateProModeview();
    updateProModeButtonView();
    if (engine::Director* d = engine::Director::getInstance()) {
        initAnalytics(*d->getEventDispatcher(), this);
    } else {
        initAnalytics(this);
    }
    blockTouchesBelow();
    dialogs::fitScreen(this);
    dialogs::scaleIn(nullptr, 1, 0.25f, getChildByName(kMask));
}

LayoutDialog::ButtonList OptionsSettingDailogue::buttons() {
    using D = OptionsSettingDailogue;
    const auto& t = toggles();
    // A pair's "On" button is the one visible while the preference is on, so its handler switches
    // the preference off, and the "Off" handler switches it on. The pair names come from
    // toggles(), so the button that refresh shows is also the one bound here.
    return bindButtons(*this, {{t[AUTO_FILL].onButton, &D::CBBtnUseAutoFillNotesOn},
                               {t[AUTO_FILL].offButton, &D::CBBtnUseAutoFillNotesOff},
                               {t[AUTO_SELECT].onButton, &D::CBBtnUseAutoSelectOn},
                               {t[AUTO_SELECT].offButton, &D::CBBtnUseAutoSelectOff},
                               {t[HIGHLIGHT].onButton, &D::CBBtnHighlightNotesOn},
                               {t[HIGHLIGHT].offButton, &D::CBBtnHighlightNotesOff},
                               {t[HIDE_TIMER].onButton, &D::CBBtnHideTimerOn},
                               {t[HIDE_TIMER].offButton, &D::CBBtnHideTimerOff},
                               {kBtnClose, &D::CBBtnClose},
                               {kBtnMenu, &D::CBBtnMenu},
                               {kBtnSound, &D::CBBtnSound},
                               {t[FLOATING_KEYS].onButton, &D::CBBtnFloatingKeyOn},
                               {t[FLOATING_KEYS].offButton, &D::CBBtnFloatingKeyOff},
                               {t[NUM_PAINTING].onButton, &D::CBBtnNumPaintingOn},
                               {t[NUM_PAINTING].offButton, &D::CBBtnNumPaintingOff},
                               {kBtnFloatingInfo, &D::CBBtnFloatingKeyInfo},
                               {kBtnNumPaintInfo, &D::CBBtnNumPaintingInfo},
                               {kBtnProModeOn, &D::CBBtnProModeBtnOn},
                               {kBtnProModeOff, &D::CBBtnProModeBtnOff}});
}

void OptionsSettingDailogue::onClick(engine::Node* sender) {
    // Once the dialog has answered (closed, or left for the menu) it only waits to go.
    if (!sender || isAnswered() || m_leaving) {
        return;
    }
    // The name is a std::string, so the comparisons with the constants below compare the
    // characters and not the pointers.
    const std::string& name = sender->getName();
    // The board answers the sound switch and the menu with its own click.
    if (name != kBtnSound && name != kBtnMenu) {
        SoundUtils::getInstance()->playEfxBtnClick();
    }
    onBtnClick(name);
    LayoutDialog::onClick(sender);
}

// ---------------------------------------------------------------------------------------
// The pairs

void OptionsSettingDailogue::refresh(const Toggle& toggle) {
    // The node is looked up directly under the dialog and the buttons directly under that node. If
    // either button is missing the pair is reported and left alone, and a preference the caller
    // has just stored stays stored.
    engine::Node* node = getChildByName(toggle.node);
    engine::Node* on = node ? node->getChildByName(toggle.onButton) : nullptr;
    engine::Node* off = node ? node->getChildByName(toggle.offButton) : nullptr;
    if (!on || !off) {
        std::cerr << "settings dialog: the layout has no pair " << toggle.onButton << " / "
                  << toggle.offButton << " under " << toggle.node << "\n";
        return;
    }
    // The getter is called through the row's member pointer, so one function serves all six pairs.
    // Exactly one button ends up visible: when getHideTimer gives true, btnHideTimeOn shows and
    // btnHideTimeOff is hidden.
    const bool value = (m_state.get().*toggle.get)();
    on->setVisible(value);
    off->setVisible(!value);
}

void OptionsSettingDailogue::refreshAutoFill() {
    refresh(toggles()[AUTO_FILL]);
}

// In the auto-fill, auto-select, highlight and timer handlers the event carries the name of the
// tapped button, not of the new state: the ..._ON event goes out as the preference becomes false.
// It is also published before the value is stored, so a listener called during the publish still
// reads the old value.
void OptionsSettingDailogue::CBBtnUseAutoFillNotesOn(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_USE_AUTO_FILL_NOTES_ON);
    m_state.get().setAutoFillNotesBtn(false);
    refreshAutoFill();
}

void OptionsSettingDailogue::CBBtnUseAutoFillNotesOff(engine::Node*) {
    // Pro mode keeps auto-fill off (its button is disabled there too).
    if (m_state.get().IsProModeOpened()) {
        // Leaves before the event and the store, so a refused tap changes nothing and nobody is
        // told.
        return;
    }
    dialogs::publish(E::EVENT_BTN_USE_AUTO_FILL_NOTES_OFF);
    m_state.get().setAutoFillNotesBtn(true);
    refreshAutoFill();
}

void OptionsSettingDailogue::CBBtnUseAutoSelectOn(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_USE_AUTO_SELECT_ON);
    m_state.get().setUseAutoSelect(false);
    refresh(toggles()[AUTO_SELECT]);
}

void OptionsSettingDailogue::CBBtnUseAutoSelectOff(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_USE_AUTO_SELECT_OFF);
    m_state.get().setUseAutoSelect(true);
    refresh(toggles()[AUTO_SELECT]);
}

void OptionsSettingDailogue::CBBtnHighlightNotesOn(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_HIGHLIGHT_NOTES_ON);
    m_state.get().setHighlightNotes(false);
    refresh(toggles()[HIGHLIGHT]);
}

void OptionsSettingDailogue::CBBtnHighlightNotesOff(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_HIGHLIGHT_NOTES_OFF);
    m_state.get().setHighlightNotes(true);
    refresh(toggles()[HIGHLIGHT]);
}

void OptionsSettingDailogue::CBBtnHideTimerOn(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_HIDE_TIMER_ON);
    m_state.get().setHideTimer(false);
    refresh(toggles()[HIDE_TIMER]);
}

void OptionsSettingDailogue::CBBtnHideTimerOff(engine::Node*) {
    dialogs::publish(E::EVENT_BTN_HIDE_TIMER_OFF);
    m_state.get().setHideTimer(true);
    refresh(toggles()[HIDE_TIMER]);
}

// Floating keys and number painting exclude each other: neither switches on while the
// other is on.
void OptionsSettingDailogue::CBBtnFloatingKeyOn(engine::Node*) {
    // The order and the naming differ from the pairs above. The value is stored and drawn first,
    // and the event names the new state, so the "On" button ends in EVENT_FLOATING_KEY_BTN_OFF. A
    // listener therefore reads the new value.
    m_state.get().setFloatingKeysBtn(false);
    refresh(toggles()[FLOATING_KEYS]);
    dialogs::publish(E::EVENT_FLOATING_KEY_BTN_OFF);
}

void OptionsSettingDailogue::CBBtnFloatingKeyOff(engine::Node*) {
    // With number painting on, this tap is dropped without an event and the pair keeps showing
    // "off". The player has to switch number painting off first; it is not switched off for them.
    if (m_state.get().getNumberPaintingBtn()) {
        return;
    }
    m_state.get().setFloatingKeysBtn(true);
    refresh(toggles()[FLOATING_KEYS]);
    dialogs::publish(E::EVENT_FLOATING_KEY_BTN_ON);
}

// Switching off needs no look at the other preference, since both may be off at once.
void OptionsSettingDailogue::CBBtnNumPaintingOn(engine::Node*) {
    m_state.get().setNumberPaintingBtn(false);
    refresh(toggles()[NUM_PAINTING]);
    dialogs::publish(E::EVENT_NUM_PAINTING_BTN_OFF);
}

void OptionsSettingDailogue::CBBtnNumPaintingOff(engine::Node*) {
    // The mirror of the check in CBBtnFloatingKeyOff. Both are needed, because either preference
    // may be the one that is already on.
    if (m_state.get().getFloatingKeysBtn()) {
        return;
    }
    m_state.get().setNumberPaintingBtn(true);
    refresh(toggles()[NUM_PAINTING]);
    dialogs::publish(E::EVENT_NUM_PAINTING_BTN_ON);
}

// ---------------------------------------------------------------------------------------
// Training or pro mode

void OptionsSettingDailogue::CBBtnProModeBtnOn(engine::Node*) {
    // The "On" button shows while training mode is not open, so tapping it asks for training mode,
    // which is pro == false.
    askToSwitchPlayMode(false);
}

void OptionsSettingDailogue::CBBtnProModeBtnOff(engine::Node*) {
    askToSwitchPlayMode(true);
}

// The switch throws the game on the board away: with moves made the player is asked first.
void OptionsSettingDailogue::askToSwitchPlayMode(bool pro) {
    // One question at a time: a second one would overwrite m_questionListeners, and the first pair
    // of listeners could no longer be removed.
    if (m_question.get()) {
        return;
    }
    engine::Director* d = engine::Director::getInstance();
    // The director is needed because the answers come back through its event dispatcher. Without
    // one, or with no moves to lose, the switch happens at once.
    if (d && core::resumableGameHoldsMoves(m_state.get())) {
        if (auto question = DiscardGameDialog::createScene(DiscardGameDialog::Reason::ModeSwitch)) {
            engine::EventDispatcher* events = d->getEventDispatcher();
            // The wanted mode is captured by value, since the answer arrives long after this call
            // has returned. The question is closed on either answer, and before the switch, so it
            // is already gone when switchPlayMode publishes its event.
            auto answered = [this, pro](bool confirmed) {
                closeQuestion();
                if (confirmed) {
                    switchPlayMode(pro);
                }
            };
            // The ids are kept so that closeQuestion can take the listeners off again. They
            // capture this dialog and must not outlive its time on screen.
            m_questionListeners = {events->addCustomEventListener(
                                       E::EVENT_DISCARD_GAME_CONFIRM,
                                       [answered](engine::EventCustom*) { answered(true); }),
                                   events->addCustomEventListener(
                                       E::EVENT_DISCARD_GAME_CANCEL,
                                       [answered](engine::EventCustom*) { answered(false); })};
            // The question's ownership moves into the node tree; m_question only refers to it, for
            // the check at the top and for removing it later.
            m_question = addChild(std::move(question), kQuestionZ);
            return;
        }
    }
    // Also reached when the question could not be created, in which case the mode changes without
    // asking.
    switchPlayMode(pro);
}

// Called after an answer and again from onExit, so it has to cope with no question being open: the
// listener list is then empty and the handle gives null. Resetting the handle lets
// askToSwitchPlayMode ask again.
void OptionsSettingDailogue::closeQuestion() {
    if (engine::Director* d = engine::Director::getInstance()) {
        for (engine::ListenerId id : m_questionListeners) {
            d->getEventDispatcher()->removeEventListener(id);
        }
    }
    m_questionListeners.clear();
    if (engine::Node* question = m_question.get()) {
        removeChild(question);
    }
    m_question.reset();
}

void OptionsSettingDailogue::switchPlayMode(bool pro) {
    // The mode is stored first because both views below read it back from the state. The event
    // goes out last, when the state and the dialog already agree.
    m_state.get().choosePlayMode(pro);
    updateProModeButtonView();
    updateProModeview();
    dialogs::publish(E::EVENT_ON_PROMODE_BUTTON_CLICK);
}

void OptionsSettingDailogue::onExit() {
    // Leaving with the question still open would otherwise keep its two listeners registered, and
    // a later answer would call into this dialog.
    closeQuestion();
    LayoutDialog::onExit();
}

void OptionsSettingDailogue::updateProModeButtonView() {
    engine::Node* node = getChildByName(kProModeNode);
    engine::Node* on = node ? node->getChildByName(kBtnProModeOn) : nullptr;
    engine::Node* off = node ? node->getChildByName(kBtnProModeOff) : nullptr;
    if (!on || !off) {
        std::cerr << "settings dialog: the layout has no pro-mode pair\n";
        return;
    }
    // Whatever is not training mode counts as "on" here, so one of the two buttons is always
    // visible.
    const bool training = m_state.get().IsTrainingModeOpened();
    on->setVisible(!training);
    off->setVisible(training);
}

// Applies pro mode to the auto-fill row: the title takes its pro colour, the note appears and the
// "Off" button stops taking taps. Outside pro mode each of these is put back, so this can be
// called after a change in either direction. A missing part is skipped and the others are still
// updated.
void OptionsSettingDailogue::updateProModeview() {
    const Toggle& autoFill = toggles()[AUTO_FILL];
    engine::Node* node = getChildByName(autoFill.node);
    auto* title = node ? dynamic_cast<engine::Label*>(
                             node->getChildByName(LocGUIID::OPTIONS_DIALOG_AUTOFILLNOTES_TITLE))
                       : nullptr;
    auto* off =
        node ? dynamic_cast<engine::Button*>(node->getChildByName(autoFill.offButton)) : nullptr;
    engine::Node* note = getChildByName(kProModeNote);
    const bool pro = m_state.get().IsProModeOpened();
    const engine::Color3B c = pro ? AUTO_FILL_TITLE_PRO : AUTO_FILL_TITLE;
    if (title) {
        title->setTextColor(engine::Color4B(c.r, c.g, c.b, 255));
    }
    if (note) {
        note->setVisible(pro);
    }
    if (off) {
        off->setEnabled(!pro);
    }
    if (!pro) {
        // Outside pro mode the pair is drawn again from the stored preference.
        refreshAutoFill();
    }
}

// ---------------------------------------------------------------------------------------
// Sound, close, menu

void OptionsSettingDailogue::updateSoundView() {
    // Sound has one button with two sprites instead of a pair of buttons, so the same button takes
    // the tap in both states and only the picture changes.
    engine::Node* button = getChildByName(kBtnSound);
    if (!button) {
        return;
    }
    const bool on = m_state.get().getEffectsVolume();
    if (engine::Node* n = button->getChildByName(kSprSoundOn)) {
        n->setVisible(on);
    }
    if (engine::Node* n = button->getChildByName(kSprSoundOff)) {
        n->setVisible(!on);
    }
}

void OptionsSettingDailogue::CBBtnSound(engine::Node*) {
    GSM& s = m_state.get();
    // Only the effects: the music keeps its own switch on the options screen.
    s.setEffectsVolume(!s.getEffectsVolume());
    updateSoundView();
    // The call is given no value, so the new setting has to be stored before it.
    SoundUtils::getInstance()->updateEfxVolume();
    dialogs::publish(E::EVENT_THEME_SETTING_SOUND);
}

void OptionsSettingDailogue::CBBtnClose(engine::Node*) {
    // Once this has answered, onClick drops further taps through isAnswered(), so the dialog
    // cannot answer twice while it waits to be removed.
    answer(E::EVENT_OPTIONS_SETTING_CLOSE);
}

void OptionsSettingDailogue::CBBtnMenu(engine::Node*) {
    // onClick makes this check too, but the handler is public and can be called without going
    // through it.
    if (m_leaving) {
        return;
    }
    // Set before anything else happens, so that a repeated tap cannot start a second move to the
    // menu.
    m_leaving = true;
    dialogs::publish(E::EVENT_THEME_SETTING_MENU);
    GSM& s = m_state.get();
    // With a level pack open, both flags are cleared before the main menu is requested, so it
    // finds no game to resume from the pack. Otherwise the resume flag is left as it is. The menu
    // event above goes out before this, while the flags still hold their old values.
    if (s.isLevelPackOpned()) {
        s.setCanResumeGame(false);
        s.setLevelPackOpened(false);
    }
    navigator().go(ScreenId::MainMenu, Slide::FromLeft, core::Config::TRANSITION_TIME);
}

// ---------------------------------------------------------------------------------------
// Info bubbles

engine::Node* OptionsSettingDailogue::bubble(const char* infoButton, const char* name) const {
    // The info button may sit at any depth of the dialog, but its bubble must be a direct child of
    // it. The result is null when either is missing, and the callers check for that.
    engine::Node* button = findDescendantByName(infoButton);
    return button ? button->getChildByName(name) : nullptr;
}

void OptionsSettingDailogue::hideBubbles() {
    for (engine::Node* b :
         {bubble(kBtnFloatingInfo, kFloatingBubble), bubble(kBtnNumPaintInfo, kNumPaintBubble)}) {
        if (b) {
            // A bubble shown earlier must not hide the new one when its own time runs out.
            b->stopAllActions();
            b->setVisible(false);
        }
    }
}

void OptionsSettingDailogue::showBubble(bool floating) {
    // Both bubbles go, not just the other one, so at most one is visible and a repeated tap starts
    // the same bubble afresh.
    hideBubbles();
    engine::Node* b = floating ? bubble(kBtnFloatingInfo, kFloatingBubble)
                               : bubble(kBtnNumPaintInfo, kNumPaintBubble);
    if (!b) {
        return;
    }
    if (engine::Node* label =
            b->getChildByName(floating ? kFloatingInfoLabel : kNumPaintInfoLabel)) {
        label->setVisible(true);
    }
    // The remembered scale is used because hideBubbles may have stopped an earlier animation
    // halfway, which leaves the node's own scale at some value in between.
    const float full = floating ? m_floatingBubbleScale : m_paintBubbleScale;
    b->setVisible(true);
    b->setScale(0);
    // The bubble pops to 90% in 0.1 s, bounces to full size in 0.5 s, stays for BUBBLE_SHOW_TIME
    // and is then hidden, about 5.6 s in all. With a layout scale of 0.8 it goes 0, 0.72, 0.8. The
    // move targets the bubble's present position, so it stays where it is.
    b->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.9f * full),
                              engine::MoveTo::create(0.1f, b->getPosition())),
        engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, full)),
        engine::DelayTime::create(BUBBLE_SHOW_TIME),
        engine::CallFunc::create([this] { hideBubbles(); })));
}

void OptionsSettingDailogue::CBBtnFloatingKeyInfo(engine::Node*) {
    showBubble(true);
}

void OptionsSettingDailogue::CBBtnNumPaintingInfo(engine::Node*) {
    showBubble(false);
}

// ---------------------------------------------------------------------------------------
// Texts

void OptionsSettingDailogue::initTxtParentNodeIds() {
    using namespace LocGUIID;
    // Runs parallel to m_txtNodeIds: entry i here is the parent of the labels in entry i there.
    // Both have seven entries, and a new text needs one at the same place in each.
    m_txtParentNodeIds = {OPTIONS_DIALOG_SETTINGS_NODE,   OPTIONS_DIALOG_AUTOFILL_NODE,
                          OPTIONS_DIALOG_AUTOSELECT_NODE, OPTIONS_DIALOG_HIGHLIGHT_NODE,
                          OPTIONS_DIALOG_TIMER_NODE,      OPTIONS_DLG_FLOATING_KEY_NODE,
                          OPTIONS_DLG_NUM_PAINTING_NODE};
}

void OptionsSettingDailogue::initTxtNodeIds() {
    using namespace LocGUIID;
    // The second entry holds two keys because the auto-fill node carries the "NEW" badge next to
    // its title.
    m_txtNodeIds = {{OPTIONS_DIALOG_SETTINGS_TITLE},
                    {OPTIONS_DIALOG_AUTOFILLNOTES_TITLE, OPTIONS_DIALOG_LBLNEW_TITLE},
                    {SETTING_AUTOSELECT_TITLE},
                    {OPTIONS_HIGHLIGHT_TITLE},
                    {OPTIONS_TIMER_TITLE},
                    {OPTIONS_DLG_FLOATING_KEY_TITLE},
                    {OPTIONS_DLG_NUM_PAINTING_TITLE}};
}

// The texts beyond the common lists (the pro-mode switch and note, the bubbles), and the
// "NEW" badge, which stays hidden while its text is the plain word.
void OptionsSettingDailogue::localizeExtras() {
    // Stops at the end of the shorter list, so lists of unequal length are never read past their
    // end.
    for (std::size_t i = 0; i < m_txtParentNodeIds.size() && i < m_txtNodeIds.size(); ++i) {
        engine::Node* parent = getChildByName(m_txtParentNodeIds[i]);
        for (const std::string& key : m_txtNodeIds[i]) {
            auto* label =
                parent ? dynamic_cast<engine::Label*>(parent->getChildByName(key)) : nullptr;
            // Tested on every listed label, not only on the badge, and nothing here makes a hidden
            // label visible again.
            if (label && label->getString() == kNew) {
                label->setVisible(false);
            }
        }
    }
    // The node's name and the text's key are separate arguments because they can differ, as for
    // the pro-mode title below. The label's present text goes along with the key. A missing
    // parent, or a node that is not a label, is passed over.
    auto text = [](engine::Node* parent, const char* name, const char* key) {
        auto* label = parent ? dynamic_cast<engine::Label*>(parent->getChildByName(name)) : nullptr;
        if (label) {
            label->setString(dialogs::localized(key, label->getString()));
        }
    };
    text(getChildByName(kProModeNode), kProModeTitle, LocGUIID::TXT_PRO_MODE);
    // Here one constant serves as both the label's node name and its text key.
    text(getChildByName(kProModeNote), LocGUIID::TXT_PRO_MODE_NOTE, LocGUIID::TXT_PRO_MODE_NOTE);
    // The bubbles are already hidden by now, but their labels can still be found and given their
    // text, so showBubble has no wording to set.
    text(bubble(kBtnFloatingInfo, kFloatingBubble), kFloatingInfoLabel,
         LocGUIID::TXT_FLOATING_KEY_INFO);
    text(bubble(kBtnNumPaintInfo, kNumPaintBubble), kNumPaintInfoLabel,
         LocGUIID::TXT_NUM_PAINT_INFO);
}

}  // namespace gui
