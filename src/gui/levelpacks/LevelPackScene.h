// The level list of one pack: its 200 levels, 50 at a time, with solved marks and empty-cell
// counts; a level pressed starts the board on it.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameStateManager.h"
#include "engine/EventListener.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/LayoutScreen.h"
#include "gui/levelpacks/LevelButton.h"
#include "gui/levelpacks/PackListView.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

class LevelPackScene : public engine::Node,
                       public LayoutCallbacks,
                       public EventListenerManager,
                       public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "LevelPackScene.csb";
    static constexpr const char* READER_NAME = "LevelPackSceneReader";
    static constexpr const char* PLIST_FILE = "LevelPackScene.plist";
    static constexpr int LEVELS_PER_BATCH = 50;
    static constexpr int LAST_BATCH = 4;  // 4 × 50 = the 200 levels of a pack
    static constexpr float LOADING_TIME = 2.0f;
    // The board slides in almost at once.
    static constexpr float GAMEPLAY_TRANSITION_TIME = 0.001f;

    // The pack and mode text the list was last opened with (kept for the whole run; the
    // list's content comes from the stored difficulty).
    static inline int levelPackNumber = 1;
    static inline std::string LevelModeType;

    // Stores both values, then loads the list from its layout (a stand-in with a way back
    // when the layout is broken).
    static std::unique_ptr<engine::Scene> createScene(int packNumber, std::string_view modeText);
    static const ScreenDescription<LevelPackScene>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<LevelPackScene> create();
    LevelPackScene(engine::SettingsStore& store, const engine::FileSource& files);
    ~LevelPackScene() override;
    const char* getTypeName() const override { return "LevelPackScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // The next 50 level cards, and the spacer after them.
    void createLevels();
    // Every frame: loads the next batch once the player has scrolled to the end of the list.
    void checkScrollIndex(float dt);
    // A level card was pressed (payload: the level index).
    void CBLevelPackButton(engine::EventCustom* event);
    void CBBtBack(engine::Node* sender);
    // Back to the overview at once.
    void goBack();

    // The empty-cell count shown for a level of the difficulty ("43").
    std::string emptyCellsText(core::GAME_MODE mode, int levelIndex) const;

    PackListView* getListView() const { return m_list.get(); }
    bool isReady() const { return m_ready; }
    bool isLoading() const { return m_loading; }
    int nextLevelNumber() const { return m_nextLevel; }
    int batchCounter() const { return m_batchCounter; }
    const std::vector<LevelButton>& levelButtons() const { return m_levelButtons; }

  protected:
    void onClick(engine::Node* sender) override;

  private:
    void addBackButtonListener();
    void loadSheet();
    void createBackground();
    void createListView();
    void createHeader();
    void createButtons();
    void createLoadingImage();
    void initCallbacks();
    void addSpacer(int tag);
    void startNextBatch();
    void finishBatch();
    void startGameplayScreen();

    core::GameStateManager m_state;
    core::GAME_MODE m_mode = core::GAME_MODE::FLASH;
    engine::Handle<PackListView> m_list;
    engine::Handle<engine::Sprite> m_loadingImage;
    engine::NodeHandle m_timer;
    bool m_ready = false;
    bool m_loading = false;
    bool m_leaving = false;
    int m_nextLevel = -1;
    int m_batchCounter = 1;
    std::string m_completedLevels;
    std::string m_emptyCells;
    std::vector<LevelButton> m_levelButtons;
    ButtonCallbackMap m_callbacks;
    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
};

using LevelPackSceneReader = ScreenReader<LevelPackScene>;

}  // namespace gui
