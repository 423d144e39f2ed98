// The language screen: six languages, each a row with its flag; the chosen one is stored and
// shown pressed-in, and the texts follow at their next look-up.
#pragma once

#include <memory>
#include <string>

#include "core/GameStateManager.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/localization/LocalizationManager.h"
#include "views/CommonLayout.h"
#include "views/CustomButton.h"

namespace gui {

namespace GUIIDs {
// In their own inline namespace so that other screens' names of this namespace never clash.
inline namespace language {
inline constexpr const char* BTN_LANG_AUTO = "btnAuto";
inline constexpr const char* BTN_LANG_ENGLISH = "btnEnglish";
inline constexpr const char* BTN_LANG_FRENCH = "btnFrench";
inline constexpr const char* BTN_LANG_GERMAN = "btnGerman";
inline constexpr const char* BTN_LANG_SPANISH = "btnSpanish";
inline constexpr const char* BTN_LANG_ITALIAN = "btnItalian";
inline constexpr const char* BTN_LANG_PORTUGUESE = "btnPortuguese";
inline constexpr const char* BTN_LANG_BACK = "btnBack";
inline constexpr const char* LANG_LIST = "languageList";
}  // namespace language
}  // namespace GUIIDs

class LanguageSelection : public engine::Scene,
                          public platform::AnalyticsManager,
                          public platform::LocalizationManager {
  public:
    using Button = views::CustomButton<LanguageSelection>;

    static constexpr const char* BACKGROUND = "BG-gradient.jpg";
    static constexpr const char* HEADER_BACKGROUND = "bkgHeaderMask.png";
    static constexpr const char* BACK_PICTURE = "btnBack.png";
    static constexpr const char* ROW_PICTURE = "btnLanguage.png";
    static constexpr const char* ROW_CHOSEN_PICTURE = "btnLanguage-disable.png";

    // The screen itself (an empty scene, with a message, when the game has no settings
    // store to read).
    static std::unique_ptr<engine::Scene> createScene();
    LanguageSelection(engine::SettingsStore& store, const engine::FileSource& files);
    ~LanguageSelection() override;
    const char* getTypeName() const override { return "LanguageSelection"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The row of a stored language value; "btnAuto" for 0 and anything unknown.
    static std::string getBtnFromLanguage(int language);

    void CBBtnAuto(engine::Node* sender);
    void CBBtnEnglish(engine::Node* sender);
    void CBBtnFrench(engine::Node* sender);
    void CBBtnGerman(engine::Node* sender);
    void CBBtnSpanish(engine::Node* sender);
    void CBBtnItalian(engine::Node* sender);
    void CBBtnPortuguese(engine::Node* sender);
    void CBBtnBack(engine::Node* sender);
    // Back to the main menu, sliding in from the left (once per visit).
    void goBack();

    CommonLayout* getLanguageList() const { return m_languageList; }

  private:
    void addBackButtonListener();
    void createUI();
    void selectLanguage(int language);
    void dehighlightSelectedLangBtn();
    void highlightSelectedLangBtn();
    Button* findLanguageButton(const std::string& name) const;

    core::GameStateManager m_state;
    engine::Size m_size;
    CommonLayout* m_root = nullptr;
    CommonLayout* m_header = nullptr;
    CommonLayout* m_languageList = nullptr;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
    bool m_leaving = false;
};

// One row of the list: the row picture, the title, the flag at the row's left, the name.
LanguageSelection::Button* commonButton(CommonLayout* list, LanguageSelection* screen,
                                        const std::string& title, const std::string& flagFrame,
                                        LanguageSelection::Button::Callback handler,
                                        const std::string& name);

}  // namespace gui
