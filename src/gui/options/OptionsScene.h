// The options screen: the sound switches and the general game switches, each stored the
// moment it is tapped.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/LayoutScreen.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/localization/LocalizationManager.h"

namespace gui {

namespace GUIIDs {
// In their own inline namespace so that other screens' names of this namespace never clash.
inline namespace options {
inline constexpr const char* OPTIONS_LIST = "listOptions";
inline constexpr const char* OPTIONS_BACK_NODE = "lblBackNode";
inline constexpr const char* OPTIONS_SOUND_SECTION = "soundSectionNode";
inline constexpr const char* OPTIONS_GAME_SECTION = "gameNode";
inline constexpr const char* OPTIONS_BKG = "bkg";
inline constexpr const char* OPTIONS_SECTION_PANEL = "sectionPanel";
inline constexpr const char* OPTIONS_STATUS_BAR_SLOT = "statusBarNode";
inline constexpr const char* BTN_PRIVACY_POLICY = "btnPrivacyPolicy";
inline constexpr const char* BTN_KEYS = "btnKeys";
inline constexpr const char* BTN_OPTIONS_BACK = "btnBack";
}  // namespace options
}  // namespace GUIIDs

class OptionsScene : public engine::Node,
                     public LayoutCallbacks,
                     public platform::AnalyticsManager,
                     public platform::LocalizationManager {
  public:
    static constexpr const char* LAYOUT_FILE = "OptionsScene.csb";
    static constexpr const char* READER_NAME = "OptionsSceneReader";

    // One on/off preference: where its pair sits and which buttons show "on" and "off".
    struct Toggle {
        const char* section;
        const char* slot;
        const char* onButton;
        const char* offButton;
        bool (core::GameStateManager::*get)() const;
    };
    // In the order the screen refreshes them on entering.
    static const std::vector<Toggle>& toggles();

    // A desktop window and a browser page have no status bar to show or hide, so the screen
    // leaves that switch out; its stored value stays as it is, for a build that has one.
    static constexpr bool kHasStatusBar = false;

    // The screen loaded from its layout; a stand-in with a way back when the layout is
    // broken (the loader says why).
    static std::unique_ptr<engine::Scene> createScene();
    static const ScreenDescription<OptionsScene>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<OptionsScene> create();
    OptionsScene(engine::SettingsStore& store, const engine::FileSource& files);
    ~OptionsScene() override;
    const char* getTypeName() const override { return "OptionsScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Back to the main menu, sliding in from the left (once per visit).
    void goBack();

    // Button handlers: the "On" button of a pair switches its preference off, the "Off"
    // button switches it on.
    void CBMelodyOn(engine::Node* sender);
    void CBMelodyOff(engine::Node* sender);
    void CBVolumeOn(engine::Node* sender);
    void CBVolumeOff(engine::Node* sender);
    void CBBtnAutoRemoveNotesOn(engine::Node* sender);
    void CBBtnAutoRemoveNotesOff(engine::Node* sender);
    void CBBtnUseAutoSelectOn(engine::Node* sender);
    void CBBtnUseAutoSelectOff(engine::Node* sender);
    void CBBtnHighlightNotesOn(engine::Node* sender);
    void CBBtnHighlightNotesOff(engine::Node* sender);
    void CBBtnUseLevelBestScoreOn(engine::Node* sender);
    void CBBtnUseLevelBestScoreOff(engine::Node* sender);
    void CBBtnShowStatusBarOn(engine::Node* sender);
    void CBBtnShowStatusBarOff(engine::Node* sender);
    void CBBtnHideTimerOn(engine::Node* sender);
    void CBBtnHideTimerOff(engine::Node* sender);
    void CBBtnBack(engine::Node* sender);
    void CBBtnPrivacyPolicy(engine::Node* sender);
    // Shows how to play and the keys (the board's pause-info layer) over the screen; the
    // next touch or the back key closes it.
    void CBBtnKeys(engine::Node* sender);
    bool isKeyListOpen() const { return m_keyList != nullptr; }
    void closeKeyList();

    // The button `name` of a pair: "listOptions" / section / slot / button.
    engine::Node* findToggleButton(const Toggle& toggle, const char* name) const;

    // Undoes the stretch of the design area for a frame of another shape: a taller frame
    // gets the common fitting; otherwise every child's width is scaled (the background
    // keeps its own, and the list passes the scale on to its sections).
    static void fitToFrame(engine::Node& root, engine::Size frame);

    // Hides a slot of a section and closes the gap: what sits above it moves down, the
    // section and its panel shrink by the slot's room, and the list lays itself out again.
    static void leaveOut(engine::Node* section, std::string_view slot);

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void initBtnCBMap();
    void addBackButtonListener();
    void refreshAll();
    void refresh(const Toggle& toggle, bool on);
    void flip(std::size_t index, bool (core::GameStateManager::*setter)(bool), bool on);
    void localize();
    void localizeSection(engine::Node* section, const std::vector<std::string>& keys);

    core::GameStateManager m_state;
    ButtonCallbackMap m_btnMap;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
    bool m_leaving = false;
    engine::Node* m_keyList = nullptr;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_keyListTouch;
};

using OptionsSceneReader = ScreenReader<OptionsScene>;

}  // namespace gui
