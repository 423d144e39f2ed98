// The level-pack overview: a tab per difficulty and one listing all five packs; a pack
// opens its level list.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/Button.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/LayoutScreen.h"
#include "gui/levelpacks/LevelPackButton.h"
#include "gui/levelpacks/PackListView.h"

namespace gui {

class TouchSceneLayer : public engine::Node, public LayoutCallbacks, public EventListenerManager {
  public:
    static constexpr const char* LAYOUT_FILE = "TouchSceneLayer.csb";
    static constexpr const char* READER_NAME = "TouchSceneLayerReader";
    static constexpr const char* PLIST_FILE = "PuzzlePackScene.plist";
    // Tab index of the all-packs tab (the five difficulties come first).
    static constexpr int ALL_PACKS_TAB = 5;

    // The overview loaded from its layout; a stand-in with a way back when the layout is
    // broken (the loader says why).
    static std::unique_ptr<engine::Scene> createScene();
    static const ScreenDescription<TouchSceneLayer>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<TouchSceneLayer> create();
    TouchSceneLayer(engine::SettingsStore& store, const engine::FileSource& files);
    ~TouchSceneLayer() override;
    const char* getTypeName() const override { return "TouchSceneLayer"; }

    void onEnter() override;
    void onExit() override;

    // Back to the main menu, sliding in from the left.
    void goBack();

    // Tab handlers, each called with the pressed tab.
    void CBBtnFlash(engine::Node* sender);
    void CBBtnEasy(engine::Node* sender);
    void CBBtnMedium(engine::Node* sender);
    void CBBtnHard(engine::Node* sender);
    void CBBtnExpert(engine::Node* sender);
    void CBBtnAll(engine::Node* sender);
    void CBBtnBack(engine::Node* sender);
    // A pack card was pressed (payload: the card's name).
    void CBPuzzlePackButton(engine::EventCustom* event);

    // Disables the tab at `index` (it shows as selected) and enables the other five.
    void toggleButtonsState(int index);
    // The one pack of a difficulty.
    void createScrollViewItems(core::GAME_MODE mode);
    // The five packs, flash to expert.
    void createAllPackButtons();
    // Levels 0..199 of the difficulty found in its completed-levels text.
    int completedLevels(core::GAME_MODE mode) const;

    PackListView* getListView() const { return m_list.get(); }
    bool isAnimating() const { return m_animating; }
    const std::vector<LevelPackButton>& packButtons() const { return m_packButtons; }

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void addBackButtonListener();
    void loadSheet();
    void createBackground();
    void createListView();
    void createHeader();
    void createTabs();
    void createBackButton();
    void initCallbacks();
    void showDifficultyTab(const std::string& tab);
    void addSpacer(bool first);
    void addPackButton(core::GAME_MODE mode, int packNumber, const std::string& countText);

    core::GameStateManager m_state;
    engine::Handle<PackListView> m_list;
    bool m_animating = false;
    bool m_leaving = false;
    std::vector<engine::Button*> m_tabs;
    std::vector<LevelPackButton> m_packButtons;
    ButtonCallbackMap m_callbacks;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
};

using TouchSceneLayerReader = ScreenReader<TouchSceneLayer>;

}  // namespace gui
