// The settings dialog over the board: the switches that matter while playing, training or pro
// mode, effects sound, and the way back to the main menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/Scene.h"
#include "engine/base/EventDispatcher.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/dialogs/LayoutDialog.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/localization/LocalizationManager.h"

namespace gui {

class OptionsSettingDailogue : public LayoutDialog,
                               public platform::LocalizationManager,
                               public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "OptionsSettingDailogue.csb";
    static constexpr const char* READER_NAME = "OptionsSettingDailogueReader";
    // The auto-fill title while pro mode keeps auto-fill off, and otherwise.
    static constexpr engine::Color3B AUTO_FILL_TITLE_PRO{214, 207, 207};
    static constexpr engine::Color3B AUTO_FILL_TITLE{0, 0, 0};
    static constexpr float BUBBLE_SHOW_TIME = 5.0f;

    // One switch directly under the dialog: its node and the buttons shown when on / off.
    struct Toggle {
        const char* node;
        const char* onButton;
        const char* offButton;
        bool (core::GameStateManager::*get)() const;
    };
    // In the order the dialog refreshes them on entering.
    static const std::vector<Toggle>& toggles();

    // A scene holding the dialog loaded from its layout (empty, with the loader's message,
    // when the layout is broken); the board adds it to itself and removes it after
    // EVENT_OPTIONS_SETTING_CLOSE.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<OptionsSettingDailogue> create();
    OptionsSettingDailogue() { setName("OptionsSettingDailogue"); }
    const char* getTypeName() const override { return "OptionsSettingDailogue"; }

    void onEnter() override;
    void onExit() override;

    void CBBtnUseAutoFillNotesOn(engine::Node* sender);
    void CBBtnUseAutoFillNotesOff(engine::Node* sender);
    void CBBtnUseAutoSelectOn(engine::Node* sender);
    void CBBtnUseAutoSelectOff(engine::Node* sender);
    void CBBtnHighlightNotesOn(engine::Node* sender);
    void CBBtnHighlightNotesOff(engine::Node* sender);
    void CBBtnHideTimerOn(engine::Node* sender);
    void CBBtnHideTimerOff(engine::Node* sender);
    void CBBtnClose(engine::Node* sender);
    void CBBtnMenu(engine::Node* sender);
    void CBBtnSound(engine::Node* sender);
    void CBBtnFloatingKeyOn(engine::Node* sender);
    void CBBtnFloatingKeyOff(engine::Node* sender);
    void CBBtnNumPaintingOn(engine::Node* sender);
    void CBBtnNumPaintingOff(engine::Node* sender);
    void CBBtnFloatingKeyInfo(engine::Node* sender);
    void CBBtnNumPaintingInfo(engine::Node* sender);
    void CBBtnProModeBtnOn(engine::Node* sender);
    void CBBtnProModeBtnOff(engine::Node* sender);

    void updateProModeview();
    void updateProModeButtonView();

  protected:
    ButtonList buttons() override;
    void onClick(engine::Node* sender) override;
    void initTxtNodeIds() override;
    void initTxtParentNodeIds() override;

  private:
    void refresh(const Toggle& toggle);
    void refreshAutoFill();
    void updateSoundView();
    void showBubble(bool floating);
    void hideBubbles();
    engine::Node* bubble(const char* infoButton, const char* name) const;
    void localizeExtras();
    void askToSwitchPlayMode(bool pro);
    void switchPlayMode(bool pro);
    void closeQuestion();

    dialogs::DialogState m_state;
    bool m_leaving = false;
    float m_floatingBubbleScale = 1;
    float m_paintBubbleScale = 1;
    // The question before a mode switch throws the board's game away, and its answers.
    engine::NodeHandle m_question;
    std::vector<engine::ListenerId> m_questionListeners;
};

using OptionsSettingDailogueReader = ScreenReader<OptionsSettingDailogue>;

}  // namespace gui
