// The statistics screen: per difficulty the best score, best run and best time, and across
// difficulties the high score, games played, perfect games and total playing time.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/GameMode.h"
#include "core/GameStateManager.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/LayoutScreen.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

class StatsScene : public engine::Node, public LayoutCallbacks, public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "StatsScene.csb";
    static constexpr const char* READER_NAME = "StatsSceneReader";

    // The screen loaded from its layout; a stand-in with a way back when the layout is
    // broken (the loader says why).
    static std::unique_ptr<engine::Scene> createScene();
    static const ScreenDescription<StatsScene>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<StatsScene> create();
    StatsScene(engine::SettingsStore& store, const engine::FileSource& files);
    ~StatsScene() override;
    const char* getTypeName() const override { return "StatsScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Writes every record from the store into its text node.
    void updateView();
    void CBBtnBack(engine::Node* sender);
    // Back to the main menu, sliding in from the left.
    void goBack();

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void addBackButtonListener();
    void initLists();
    void localize();
    void setText(const std::string& node, const std::string& text);

    core::GameStateManager m_state;
    std::vector<core::GAME_MODE> m_modes;
    std::vector<std::string> m_bestScoreNodes;
    std::vector<std::string> m_bestRunNodes;
    std::vector<std::string> m_bestTimeNodes;
    ButtonCallbackMap m_callbacks;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
    bool m_leaving = false;
};

using StatsSceneReader = ScreenReader<StatsScene>;

}  // namespace gui
