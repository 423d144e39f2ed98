// The quit-the-app dialog of the main menu, built in code: yes / no, rating, the sibling
// game, share, like and feedback, with the rating stars pulsing one after another.
#pragma once

#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/dialogs/DialogSupport.h"
#include "platform/analytics/AnalyticsManager.h"
#include "platform/localization/LocalizationManager.h"

namespace gui {

class QuitGameDialog : public engine::Scene,
                       public platform::AnalyticsManager,
                       public platform::LocalizationManager {
  public:
    static constexpr int STAR_COUNT = 5;
    static constexpr float STAR_DELAY = 0.05f;
    static constexpr float STAR_ROUND_DELAY = 0.2f;
    static constexpr float STAR_PULSE_TIME = 0.8f;
    static constexpr float STAR_BIG = 1.1f;
    static constexpr float STAR_SMALL = 0.8f;
    static constexpr const char* TITLE_TEXT = "Quit the game ?";
    static constexpr const char* ROOT_NODE = "quitGameLayout";
    static constexpr const char* PANEL_NODE = "bkgQuitGame";

    static std::unique_ptr<QuitGameDialog> createScene();
    static std::unique_ptr<QuitGameDialog> create();
    const char* getTypeName() const override { return "QuitGameDialog"; }

    void onEnter() override;

    void CBBtnYes(engine::Node* sender);
    void CBBtnNo(engine::Node* sender);
    void CBBtnRating(engine::Node* sender);
    void CBBtnBrindle(engine::Node* sender);
    void CBBtnShare(engine::Node* sender);
    void CBBtnFBLike(engine::Node* sender);
    void CBBtnFeedback(engine::Node* sender);

    // The rating stars, left to right, and the one pulsing now.
    const std::vector<engine::Node*>& stars() const { return m_stars; }
    int animatedStar() const { return m_starIndex; }

  private:
    void createUi();
    void animateStar(float delay);
    void answer(const char* eventName);

    dialogs::DialogState m_state;
    std::vector<engine::Node*> m_stars;  // children of the rating button
    int m_starIndex = 0;
    int m_starCount = STAR_COUNT;
    bool m_built = false;
    bool m_answered = false;
};

}  // namespace gui
