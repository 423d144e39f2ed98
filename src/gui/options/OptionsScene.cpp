// OptionsScene: entering, the switch pairs, localization, frame fitting and the way back.
#include "gui/options/OptionsScene.h"

#include <algorithm>
#include <iostream>

#include "core/Config.h"
#include "core/EventUtils.h"
#include "core/Events.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Label.h"
#include "engine/Layout.h"
#include "engine/Texture.h"
#include "gui/LocGUIID.h"
#include "gui/common/BackKey.h"
#include "gui/common/LayoutScreen.h"
#include "gui/common/Navigator.h"
#include "gui/dialogs/GameInfoLayer.h"
#include "modules/CommonUtils.h"
#include "platform/bridge/HostBridge.h"
#include "platform/localization/LocManager.h"
#include "platform/sound/SoundUtils.h"
#include "util/SudokuUtils.h"

namespace gui {

namespace {
// fitToFrame uses these two as a ratio, 480 / 800 = 0.6 wide to high.
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 800;
constexpr int kKeyListZ = 50;  // above the list and the buttons

// Does nothing without a Director, so handlers can call it before changing a setting and need no
// check of their own.
void publish(std::string_view event) {
    if (engine::Director* d = engine::Director::getInstance()) {
        core::EventUtils::dispatchEvent(*d->getEventDispatcher(), event);
    }
}

// The index of each pair in toggles().
enum ToggleIndex {
    AUTO_REMOVE,
    AUTO_SELECT,
    HIGHLIGHT,
    LEVEL_BEST,
    STATUS_BAR,
    HIDE_TIMER,
    MELODY,
    EFFECTS,
};
}  // namespace

const std::vector<OptionsScene::Toggle>& OptionsScene::toggles() {
    using namespace GUIIDs;
    using G = core::GameStateManager;
    // The rows must stay in the order of ToggleIndex, because flip() picks a row by that number:
    // MELODY is 6 and row 6 is "melodyNode". A row inserted in one place alone would make later
    // switches refresh the wrong pair. Each row names the section, the slot, both buttons and the
    // getter that tells which button to show.
    static const std::vector<Toggle> list = {
        {OPTIONS_GAME_SECTION, "autoRemoveNode", "btnAutoRemoveNotesOn", "btnAutoRemoveNotesOff",
         &G::getAutoRemoveNotes},
        {OPTIONS_GAME_SECTION, "autoSelectNode", "btnAutoSelectOn", "btnAutoSelectOff",
         &G::getUseAutoSelect},
        {OPTIONS_GAME_SECTION, "highlightNode", "btnHighlightNotesOn", "btnHighlightNotesOff",
         &G::getHighlightNotes},
        {OPTIONS_GAME_SECTION, "levelBestNode", "btnLevelBestScoreOn", "btnLevelBestScoreOff",
         &G::getUseLevelBestScore},
        {OPTIONS_SOUND_SECTION, "statusBarNode", "btnStatusBarOn", "btnStatusBarOff",
         &G::getShowStatusBar},
        {OPTIONS_SOUND_SECTION, "timerNode", "btnHideTimeOn", "btnHideTimeOff", &G::getHideTimer},
        {OPTIONS_SOUND_SECTION, "melodyNode", "btnMelodyVolumeOn", "btnMelodyVolumeOff",
         &G::getMelodyVolume},
        {OPTIONS_SOUND_SECTION, "effectsNode", "btnEffectsVolumeOn", "btnEffectsVolumeOff",
         &G::getEffectsVolume},
    };
    return list;
}

// An "On" button is the one visible while the setting is on, so its handler switches the setting
// off, and the "Off" button's handler switches it on. Both buttons of all eight pairs need an
// entry here, as do the back, privacy and keys buttons.
const ScreenDescription<OptionsScene>& OptionsScene::description() {
    using S = OptionsScene;
    static const ScreenDescription<S> d{
        .id = ScreenId::Options,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        .standInTitle = "Options",
        .back = ScreenId::MainMenu,
        .buttons = {{"btnMelodyVolumeOn", &S::CBMelodyOn},
                    {"btnMelodyVolumeOff", &S::CBMelodyOff},
                    {"btnEffectsVolumeOn", &S::CBVolumeOn},
                    {"btnEffectsVolumeOff", &S::CBVolumeOff},
                    {"btnAutoRemoveNotesOn", &S::CBBtnAutoRemoveNotesOn},
                    {"btnAutoRemoveNotesOff", &S::CBBtnAutoRemoveNotesOff},
                    {"btnAutoSelectOn", &S::CBBtnUseAutoSelectOn},
                    {"btnAutoSelectOff", &S::CBBtnUseAutoSelectOff},
                    {"btnHighlightNotesOn", &S::CBBtnHighlightNotesOn},
                    {"btnHighlightNotesOff", &S::CBBtnHighlightNotesOff},
                    {"btnLevelBestScoreOn", &S::CBBtnUseLevelBestScoreOn},
                    {"btnLevelBestScoreOff", &S::CBBtnUseLevelBestScoreOff},
                    {"btnStatusBarOn", &S::CBBtnShowStatusBarOn},
                    {"btnStatusBarOff", &S::CBBtnShowStatusBarOff},
                    {"btnHideTimeOn", &S::CBBtnHideTimerOn},
                    {"btnHideTimeOff", &S::CBBtnHideTimerOff},
                    {GUIIDs::BTN_OPTIONS_BACK, &S::CBBtnBack},
                    {GUIIDs::BTN_PRIVACY_POLICY, &S::CBBtnPrivacyPolicy},
                    {GUIIDs::BTN_KEYS, &S::CBBtnKeys}}};
    return d;
}

// The nodes come from the layout named in the description, not from code in this class. The
// methods below find them by name and have to cope with a missing one.
std::unique_ptr<engine::Scene> OptionsScene::createScene() {
    return loadDescribedScene(description());
}

std::unique_ptr<OptionsScene> OptionsScene::create() {
    return createOnGameState<OptionsScene>("options screen");
}

OptionsScene::OptionsScene(engine::SettingsStore& store, const engine::FileSource& files)
    : m_state(store, files) {
    setName("OptionsScene");
}

OptionsScene::~OptionsScene() = default;

// Handlers are bound and the switches set from the store before the texts go in. Hiding the status
// bar slot comes after that, and it hides the slot without removing it, so the child order that
// localizeSection counts on is unchanged. The frame fit comes last and needs the Director for the
// frame size; without one the layout keeps its scales.
void OptionsScene::onEnter() {
    engine::Node::onEnter();
    addBackButtonListener();
    initBtnCBMap();
    refreshAll();
    localize();
    // On a platform with no status bar its switch would have no effect, so the slot is hidden and
    // the gap closed. A missing list is passed on as a null section, which leaveOut ignores.
    if (!kHasStatusBar) {
        engine::Node* list = getChildByName(GUIIDs::OPTIONS_LIST);
        leaveOut(list ? list->getChildByName(GUIIDs::OPTIONS_SOUND_SECTION) : nullptr,
                 GUIIDs::OPTIONS_STATUS_BAR_SLOT);
    }
    engine::Director* d = engine::Director::getInstance();
    if (d) {
        initAnalytics(*d->getEventDispatcher(), this);
        fitToFrame(*this, d->getFrameSize());
    } else {
        initAnalytics(this);
    }
    // No per-frame update: the screen has nothing to animate, and an idle screen should let
    // the window loop sleep.
}

// Unused textures are swept after the transition has ended, which keeps that work out of the
// slide.
void OptionsScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    publish(core::Events::OPENED_OPTIONS);
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getTextureCache()->removeUnusedTextures();
    }
    onSceneEnter(OPTIONS_SCENE);
}

// The key list is closed while its layer is still a child, because its touch listener is tied to
// that node. Removing all children first would leave m_keyList pointing at a node that is gone.
void OptionsScene::onExit() {
    closeKeyList();
    gui::removeBackKeyListener(m_backListener);
    m_btnMap.clear();
    removeAllChildrenWithCleanup(true);
    engine::Node::onExit();
}

void OptionsScene::addBackButtonListener() {
    if (!m_backListener) {
        m_backListener = gui::addBackKeyListener(*this, [this] { goBack(); });
    }
}

void OptionsScene::initBtnCBMap() {
    m_btnMap.clear();
    m_btnMap.bind(*this, description().buttons);
}

// Taps are ignored once m_leaving is set, so a switch cannot be flipped while the screen slides
// away. The click sound is started before the handler runs, so the tap that turns effects off is
// still played under the old setting.
void OptionsScene::onClick(engine::Node* sender) {
    if (!sender || m_leaving) {
        return;
    }
    SoundUtils::getInstance()->playEfxBtnClick();
    onBtnClick(sender->getName());
    m_btnMap.dispatch(sender);
}

// ---------------------------------------------------------------------------------------
// The pairs

engine::Node* OptionsScene::findToggleButton(const Toggle& toggle, const char* name) const {
    // The path is list, section, slot, button. A null at one step carries through to the end, so a
    // changed layout gives a null result and not a crash.
    engine::Node* list = getChildByName(GUIIDs::OPTIONS_LIST);
    engine::Node* section = list ? list->getChildByName(toggle.section) : nullptr;
    engine::Node* slot = section ? section->getChildByName(toggle.slot) : nullptr;
    return slot ? slot->getChildByName(name) : nullptr;
}

// Exactly one button of the pair is left visible: for on = true the "On" button shows and the
// "Off" button hides. If either is missing, neither is touched and the message names the pair, so
// a half-found pair cannot end up with no visible button.
void OptionsScene::refresh(const Toggle& toggle, bool on) {
    engine::Node* onButton = findToggleButton(toggle, toggle.onButton);
    engine::Node* offButton = findToggleButton(toggle, toggle.offButton);
    if (!onButton || !offButton) {
        std::cerr << "options screen: the layout has no pair " << toggle.onButton << " / "
                  << toggle.offButton << " under " << toggle.slot << "\n";
        return;
    }
    onButton->setVisible(on);
    offButton->setVisible(!on);
}

void OptionsScene::refreshAll() {
    for (const Toggle& t : toggles()) {
        // The getter is a pointer to member taken from the row, so a new switch is covered as soon
        // as it has a row in toggles().
        refresh(t, (m_state.*t.get)());
    }
}

// Each handler writes, then shows what the store now holds: a write the store refused
// leaves the switch where it was.
void OptionsScene::flip(std::size_t index, bool (core::GameStateManager::*setter)(bool), bool on) {
    (m_state.*setter)(on);
    // For a tap on "btnMelodyVolumeOn" the index is 6 and the written value false. Row 6 then
    // supplies getMelodyVolume, and if that returns false the "Off" button takes over.
    const Toggle& t = toggles()[index];
    refresh(t, (m_state.*t.get)());
}

// The sound update follows flip(), so the new value is already in the store when the music volume
// is updated. The other three sound handlers keep the same order.
void OptionsScene::CBMelodyOn(engine::Node*) {
    flip(MELODY, &core::GameStateManager::setMelodyVolume, false);
    SoundUtils::getInstance()->updateMusicVolume();
}
void OptionsScene::CBMelodyOff(engine::Node*) {
    flip(MELODY, &core::GameStateManager::setMelodyVolume, true);
    SoundUtils::getInstance()->updateMusicVolume();
}
void OptionsScene::CBVolumeOn(engine::Node*) {
    flip(EFFECTS, &core::GameStateManager::setEffectsVolume, false);
    SoundUtils::getInstance()->updateEfxVolume();
}
void OptionsScene::CBVolumeOff(engine::Node*) {
    flip(EFFECTS, &core::GameStateManager::setEffectsVolume, true);
    SoundUtils::getInstance()->updateEfxVolume();
}
void OptionsScene::CBBtnAutoRemoveNotesOn(engine::Node*) {
    flip(AUTO_REMOVE, &core::GameStateManager::setAutoRemoveNotes, false);
}
void OptionsScene::CBBtnAutoRemoveNotesOff(engine::Node*) {
    flip(AUTO_REMOVE, &core::GameStateManager::setAutoRemoveNotes, true);
}
// The event carries the name of the button that was tapped, not of the new state: the ON event
// goes out just before the setting becomes false. The highlight and hide-timer handlers work the
// same way.
void OptionsScene::CBBtnUseAutoSelectOn(engine::Node*) {
    publish(core::Events::EVENT_BTN_USE_AUTO_SELECT_ON);
    flip(AUTO_SELECT, &core::GameStateManager::setUseAutoSelect, false);
}
void OptionsScene::CBBtnUseAutoSelectOff(engine::Node*) {
    publish(core::Events::EVENT_BTN_USE_AUTO_SELECT_OFF);
    flip(AUTO_SELECT, &core::GameStateManager::setUseAutoSelect, true);
}
void OptionsScene::CBBtnHighlightNotesOn(engine::Node*) {
    publish(core::Events::EVENT_BTN_HIGHLIGHT_NOTES_ON);
    flip(HIGHLIGHT, &core::GameStateManager::setHighlightNotes, false);
}
void OptionsScene::CBBtnHighlightNotesOff(engine::Node*) {
    publish(core::Events::EVENT_BTN_HIGHLIGHT_NOTES_OFF);
    flip(HIGHLIGHT, &core::GameStateManager::setHighlightNotes, true);
}
void OptionsScene::CBBtnUseLevelBestScoreOn(engine::Node*) {
    flip(LEVEL_BEST, &core::GameStateManager::setUseLevelBestScore, false);
}
void OptionsScene::CBBtnUseLevelBestScoreOff(engine::Node*) {
    flip(LEVEL_BEST, &core::GameStateManager::setUseLevelBestScore, true);
}
void OptionsScene::CBBtnShowStatusBarOn(engine::Node*) {
    flip(STATUS_BAR, &core::GameStateManager::setShowStatusBar, false);
}
void OptionsScene::CBBtnShowStatusBarOff(engine::Node*) {
    flip(STATUS_BAR, &core::GameStateManager::setShowStatusBar, true);
}
// The setting is "hide", so false here means the timer is shown again.
void OptionsScene::CBBtnHideTimerOn(engine::Node*) {
    publish(core::Events::EVENT_BTN_HIDE_TIMER_ON);
    flip(HIDE_TIMER, &core::GameStateManager::setHideTimer, false);
}
void OptionsScene::CBBtnHideTimerOff(engine::Node*) {
    publish(core::Events::EVENT_BTN_HIDE_TIMER_OFF);
    flip(HIDE_TIMER, &core::GameStateManager::setHideTimer, true);
}

void OptionsScene::CBBtnBack(engine::Node*) {
    goBack();
}

void OptionsScene::CBBtnPrivacyPolicy(engine::Node*) {
    platform::gotoPrivacyPolicyPage();
}

void OptionsScene::CBBtnKeys(engine::Node*) {
    engine::Director* d = engine::Director::getInstance();
    // One layer at a time. The Director is checked before the layer is made, because a layer
    // without its touch listener could not be closed by a touch.
    if (m_keyList || !d) {
        return;
    }
    auto layer = GameInfoLayer::createInfoLayer("");  // no game: titled "How to play"
    m_keyList = addChild(std::move(layer), kKeyListZ);
    // The layer takes no touches itself: the first touch anywhere closes it, and nothing
    // under it hears that touch.
    m_keyListTouch = engine::EventListenerTouchOneByOne::create();
    m_keyListTouch->setSwallowTouches(true);
    // Returning true claims the touch. With false, onTouchEnded would not be called and the layer
    // would stay open.
    m_keyListTouch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The layer closes when the finger lifts, not when it lands, so the whole touch is swallowed
    // and its end cannot reach a button underneath.
    m_keyListTouch->onTouchEnded = [this](engine::Touch*, engine::Event*) { closeKeyList(); };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(m_keyListTouch, m_keyList);
}

// Reached from a touch, from goBack and from onExit, so both halves check first and a second call
// does nothing. The listener is taken out before the layer whose place in the scene sets its
// priority.
void OptionsScene::closeKeyList() {
    if (m_keyListTouch) {
        if (engine::Director* d = engine::Director::getInstance()) {
            d->getInputDispatcher()->removeEventListener(m_keyListTouch.get());
        }
        m_keyListTouch.reset();
    }
    if (m_keyList) {
        removeChild(m_keyList);
        m_keyList = nullptr;
    }
}

// Shared by the back key and the on-screen back button. The slide comes from the left, the reverse
// of the one the main menu uses to open this screen. m_leaving goes to leaveOnce, and onClick
// reads the same flag.
void OptionsScene::goBack() {
    if (m_keyList) {
        closeKeyList();  // the back key closes the layer first
        return;
    }
    leaveOnce(m_leaving, description().back, Slide::FromLeft, core::Config::TRANSITION_TIME);
}

// ---------------------------------------------------------------------------------------
// Texts

void OptionsScene::localize() {
    using namespace LocGUIID;
    // The first key of each list names a label directly under its parent; the others go, in
    // order, to the labels found inside the parent's further children.
    m_txtParentNodeIds = {GUIIDs::OPTIONS_BACK_NODE, GUIIDs::OPTIONS_SOUND_SECTION,
                          GUIIDs::OPTIONS_GAME_SECTION};
    // List i belongs to parent i of m_txtParentNodeIds, and the calls below rely on that
    // numbering. Inside a list the order must follow the order of the labels in the layout, since
    // the texts are dealt out by position. In the game section a title key is followed by its info
    // key, so a slot holding two labels uses up two keys.
    m_txtNodeIds = {
        {OPTIONS_TITLE},
        {OPTIONS_SEC_SOUND_TITLE, OPTIONS_MELODY_TITLE, OPTIONS_EFFECTS_TITLE, OPTIONS_TIMER_TITLE,
         OPTIONS_STATUSBAR_TITLE, OPTIONS_DAILY_HINT_POPUP_TITLE},
        {OPTIONS_SEC_GAME_TITLE, OPTIONS_AUTOREMOVE_TITLE, OPTIONS_AUTOREMOVE_INFO,
         OPTIONS_AUTOSELECT_TITLE, OPTIONS_AUTOSELECT_INFO, OPTIONS_HIGHLIGHT_TITLE,
         OPTIONS_HIGHLIGHT_INFO, OPTIONS_LEVELBEST_TITLE, OPTIONS_LEVELBEST_INFO},
    };
    engine::Node* list = getChildByName(GUIIDs::OPTIONS_LIST);
    localizeSection(getChildByName(GUIIDs::OPTIONS_BACK_NODE), m_txtNodeIds[0]);
    localizeSection(list ? list->getChildByName(GUIIDs::OPTIONS_SOUND_SECTION) : nullptr,
                    m_txtNodeIds[1]);
    localizeSection(list ? list->getChildByName(GUIIDs::OPTIONS_GAME_SECTION) : nullptr,
                    m_txtNodeIds[2]);

    // The cast gives null both for a missing node and for one that is not a button. An empty
    // translation is skipped, so the title from the layout stays in place of a blank button.
    if (auto* keys = dynamic_cast<engine::Button*>(getChildByName(GUIIDs::BTN_KEYS))) {
        std::string text =
            platform::LocManager::GetInstance()->GetString(LocGUIID::GAME_INFO_KEYS_TITLE);
        if (!text.empty()) {
            keys->setTitleText(text);
        }
    }
    if (auto* privacy = dynamic_cast<engine::Button*>(getChildByName(GUIIDs::BTN_PRIVACY_POLICY))) {
        std::string text =
            platform::LocManager::GetInstance()->GetString(LocGUIID::OPTIONS_PRIVACY_POLICY);
        if (!text.empty()) {
            privacy->setTitleText(text);
        }
    }
}

void OptionsScene::localizeSection(engine::Node* section, const std::vector<std::string>& keys) {
    if (!section || keys.empty()) {
        // A missing section is reported, because it means the layout and the names have drifted
        // apart. An empty key list just means there is nothing to do.
        if (!section) {
            std::cerr << "options screen: a localized section is missing from the layout\n";
        }
        return;
    }
    if (engine::Label* title = getTextElement(section, keys[0])) {
        updateText(title, keys[0]);
    }
    // Key 0 went to the section title, so dealing starts at key 1, and the loop starts at child 1,
    // passing over the first child. If child 1 holds two labels they take keys 1 and 2, and the
    // first label of the next child takes key 3. Nodes that are not labels use no key. Surplus
    // labels keep their text, and surplus keys are ignored.
    std::size_t next = 1;
    const std::vector<engine::Node*> slots = section->getChildren();
    for (std::size_t i = 1; i < slots.size() && next < keys.size(); ++i) {
        for (engine::Node* child : slots[i]->getChildren()) {
            if (next >= keys.size()) {
                break;
            }
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                updateText(label, keys[next++]);
            }
        }
    }
}

void OptionsScene::leaveOut(engine::Node* section, std::string_view name) {
    engine::Node* slot = section ? section->getChildByName(name) : nullptr;
    // The visibility test makes a second call harmless. Without it the rows above would move down
    // again and the panel would shrink twice.
    if (!slot || !slot->isVisible()) {
        return;
    }
    // The slot's room: up to the next thing above it (the panel behind them all aside).
    const float y = slot->getPositionY();
    // Take a section 300 high with the slot at y = 100 and other rows at 160 and 260. Room starts
    // at 300 - 100 = 200, drops to 60 for the nearer row and stays there for the farther one. If
    // nothing lies above the slot, the room reaches up to the section's top edge.
    float room = section->getContentSize().height - y;
    engine::Node* panel = section->getChildByName(GUIIDs::OPTIONS_SECTION_PANEL);
    for (engine::Node* child : section->getChildren()) {
        if (child != slot && child != panel && child->getPositionY() > y) {
            room = std::min(room, child->getPositionY() - y);
        }
    }
    slot->setVisible(false);
    // Rows above the slot drop by the room, so 160 becomes 100 and 260 becomes 200. Rows below it
    // stay, as the section loses its height from the top.
    for (engine::Node* child : section->getChildren()) {
        if (child != slot && child != panel && child->getPositionY() > y) {
            child->setPositionY(child->getPositionY() - room);
        }
    }
    if (panel) {
        const engine::Size s = panel->getContentSize();
        // The content size is measured before scaling, so the room is divided by the scale: at
        // scale 2, closing 60 units takes 30 off the height. A scale of 0 counts as 1 to avoid
        // dividing by zero.
        const float scale = panel->getScaleY() != 0 ? panel->getScaleY() : 1;
        panel->setContentSize({s.width, std::max(0.0f, s.height - room / scale)});
        // Half the room keeps the lower edge of a centre-anchored panel in place. A panel 300 high
        // centred at 150 becomes 240 high centred at 120, and its bottom is at 0 both times.
        panel->setPositionY(panel->getPositionY() - room / 2);
    }
    const engine::Size size = section->getContentSize();
    section->setContentSize({size.width, std::max(0.0f, size.height - room)});
    if (auto* list = dynamic_cast<engine::Layout*>(section->getParent())) {
        // The section is shorter now, so the list has to place its sections again or the old gap
        // would remain between them.
        list->requestDoLayout();
    }
}

// ---------------------------------------------------------------------------------------
// Frame fitting

void OptionsScene::fitToFrame(engine::Node& root, engine::Size frame) {
    // Both sides are divisors in the factor below: a zero height, or a zero width through the
    // ratio, would give an unusable scale.
    if (frame.width <= 0 || frame.height <= 0) {
        return;
    }
    if (::scaleFactor == 2) {
        SudokuUtils::scaleFactor(&root, frame);
        return;
    }
    // The factor is 1 at the design ratio. A 1080 x 1920 frame has the ratio 0.5625, so 480 /
    // (0.5625 * 800) is about 1.07 and the nodes get wider; a 600 x 800 frame gives 480 / 600 =
    // 0.8 and they get narrower. setScaleX replaces the old scale, so fitting twice does not add
    // up.
    const float f = kDesignWidth / ((frame.width / frame.height) * kDesignHeight);
    for (engine::Node* child : root.getChildren()) {
        const std::string& name = child->getName();
        // The background keeps its horizontal scale, so a factor below 1 cannot leave uncovered
        // strips at its sides.
        if (name == GUIIDs::OPTIONS_BKG) {
            continue;
        }
        // The list keeps its own scale and its sections take the factor. Scaling the list as well
        // would apply the factor twice to what is inside it.
        if (name == GUIIDs::OPTIONS_LIST) {
            for (engine::Node* section : child->getChildren()) {
                section->setScaleX(f);
            }
            continue;
        }
        child->setScaleX(f);
    }
}

}  // namespace gui
