// The theme dialog over the board: one button per look, a tick under the chosen one; picking
// a look asks the board to rebuild itself in it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/GameMode.h"
#include "engine/Scene.h"
#include "gui/dialogs/DialogSupport.h"
#include "gui/dialogs/LayoutDialog.h"
#include "platform/localization/LocalizationManager.h"

namespace gui {

class ThemeSelectDialog : public LayoutDialog, public platform::LocalizationManager {
  public:
    static constexpr const char* LAYOUT_FILE = "ThemeSelectDialog.csb";
    static constexpr const char* READER_NAME = "ThemeSelectDialogReader";
    // The panel that holds everything but the dimmer; the theme nodes are its children.
    static constexpr const char* PANEL = "dlgNode";
    static constexpr const char* BTN_CLOSE = "btnClose";
    static constexpr const char* TITLE = "sprThemesTitle";
    static constexpr const char* TICK_MARK = "sprTickMark";
    static constexpr int THEME_COUNT = 8;

    // Per THEME_TYPE value: the button (and node) name, its label key and the event the
    // dialog publishes; glass (5) is never offered and has empty names.
    struct Theme {
        const char* button;
        const char* label;
        const char* event;
    };
    static const std::array<Theme, THEME_COUNT>& themes();

    // A scene holding the dialog loaded from its layout (empty, with the loader's message,
    // when the layout is broken); the board adds it to itself and removes it after
    // EVENT_THEME_SETTING_CLOSE, or is replaced after a theme event.
    static std::unique_ptr<engine::Scene> createScene();
    static std::unique_ptr<ThemeSelectDialog> create();
    ThemeSelectDialog() { setName("ThemeSelectDialog"); }
    const char* getTypeName() const override { return "ThemeSelectDialog"; }

    void onEnter() override;

    void CBBtnClose(engine::Node* sender);
    void CBBtnTiles(engine::Node* sender);
    void CBBtnMetal(engine::Node* sender);
    void CBBtnWood(engine::Node* sender);
    void CBBtnChalkboard(engine::Node* sender);
    void CBBtnFabric(engine::Node* sender);
    void CBBtnNightMode(engine::Node* sender);
    void CBBtnCoffee(engine::Node* sender);

    core::THEME_TYPE entryTheme() const { return m_entryTheme; }

  protected:
    ButtonList buttons() override;
    void onClick(engine::Node* sender) override;
    void initTxtNodeIds() override;
    void initTxtParentNodeIds() override;

  private:
    void pick(core::THEME_TYPE theme);
    void showTick(int theme, bool on);

    dialogs::DialogState m_state;
    core::THEME_TYPE m_entryTheme = core::THEME_TYPE::TILES;
    std::array<std::string, THEME_COUNT> m_themeNodes;
};

using ThemeSelectDialogReader = ScreenReader<ThemeSelectDialog>;

}  // namespace gui
