// The tutorial: a tap-through slide show of five animated scenes with a paged caption and a
// closing "start" banner, driven by the names of its layout's nodes.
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
// In their own inline namespace, so the board's and the difficulty screen's names of the same
// namespace can never collide with them in one translation unit.
inline namespace tutorial {
inline constexpr const char* NODE_SCENE_1 = "scene_1";
inline constexpr const char* NODE_SCENE_2 = "scene_2";
inline constexpr const char* NODE_SCENE_3 = "scene_3";
inline constexpr const char* NODE_SCENE_4 = "scene_4";
inline constexpr const char* NODE_SCENE_5 = "scene_5";
inline constexpr const char* NODE_POP_UP = "bkgPopupDialogue";
inline constexpr const char* TXT_TUTORIAL_NOTES = "lblNotesText";
inline constexpr const char* NODE_START_SLIDER = "StartSliderNode";
inline constexpr const char* SPR_START_SLIDER = "sprStartSlider";
inline constexpr const char* BTN_TUTORIAL_SKIP = "btnSkip";
inline constexpr const char* NODE_ANIMATION = "animation";
inline constexpr const char* NODE_ANIMATION_2 = "animation_2";
inline constexpr const char* NODE_ANIMATION_3 = "animation_3";
inline constexpr const char* NODE_ANIMATION_4 = "animation_4";
inline constexpr const char* NODE_ACTION_OPACITY = "anim_opacity";
inline constexpr const char* NODE_ACTION_OPACITY_SCALE = "anim_opacity_scale";
inline constexpr const char* SPR_BKG_COFFEE = "bkgCoffeeOne";
inline constexpr const char* SPR_BKG_NOTES = "bkgNotes";
inline constexpr const char* SPR_NOTES = "sprNotes";
inline constexpr const char* SPR_SPRITE4 = "spr4";
inline constexpr const char* SPR_HINT = "sprHint";
// Captions of the layout besides the paged notes (not in the notes' localization lists: a
// language file without them keeps the layout's English).
inline constexpr const char* LBL_TUTORIAL_TITLE = "lblTutorialTitle";
inline constexpr const char* LBL_TUTORIAL_SKIP = "lblTutorialSkip";
inline constexpr const char* LBL_TUTORIAL_START = "lblTutorialStart";
}  // namespace tutorial
}  // namespace GUIIDs

class NewUserExperience : public engine::Node,
                          public LayoutCallbacks,
                          public platform::LocalizationManager,
                          public platform::AnalyticsManager {
  public:
    static constexpr const char* LAYOUT_FILE = "NewUserExperience.csb";
    static constexpr const char* READER_NAME = "NewUserExperienceReader";
    static constexpr int SCENE_COUNT = 5;
    static constexpr float SCALE_TIME = 0.4f;
    static constexpr float FADE_IN_TIME = 0.4f;
    static constexpr float FADE_OUT_TIME = 0.3f;
    static constexpr float SPRITE_GAP = 0.05f;
    static constexpr float FIRST_SCENE_SCALE = 1.1f;
    static constexpr float SCENE_SCALE = 1.4f;
    static constexpr float BANNER_TIME = 0.3f;
    static constexpr float BANNER_STAY = 2.0f;

    // Whether the tutorial was opened from the difficulty screen's button (it then returns
    // there; otherwise it leads on to the board).
    static inline bool isTutorialBtnPressed = false;

    // Loads the layout into a new scene; a broken layout leaves a stand-in with a way back.
    static std::unique_ptr<engine::Scene> createScene(bool isTutorialBtnPressed);
    static const ScreenDescription<NewUserExperience>& description();
    // Null when there is no settings store or resource source.
    static std::unique_ptr<NewUserExperience> create();
    NewUserExperience(engine::SettingsStore& store, const engine::FileSource& files);
    ~NewUserExperience() override;
    const char* getTypeName() const override { return "NewUserExperience"; }

    void onEnter() override;
    void onExit() override;

    // A touch ended somewhere: the next step, unless the caption is moving.
    void CBTouchEnded();
    void onSkipBtn();
    void handleBackButton();
    void handleCongratsPopup();
    void handleTutorialComplete();

    // The caption cut into pages: every piece that ends at a "_", in order.
    static std::vector<std::string> splitPages(std::string_view text);

    int sceneIndex() const { return m_sceneIndex; }
    int pageIndex() const { return m_pageIndex; }
    bool isBusy() const { return m_busy; }
    bool isLeaving() const { return m_leaving; }
    const std::vector<std::string>& pages() const { return m_pages; }
    // The group being played in the current scene, and whether a scene is playing.
    int groupIndex() const { return m_groupIndex; }
    bool isPlaying() const { return m_playing; }

  protected:
    void onClick(engine::Node* sender) override;
    void initTxtNodeIds() override;
    void initTxtParentNodeIds() override;

  private:
    static std::unique_ptr<engine::Node> createFallback();
    void initCocosPListFile();
    void addBackButtonListener();
    void addTouchListener();
    void localizeCaptions();
    void initLocalNotes();
    void updateLocalNotes(int page);
    void moveCaption();
    void showScene(int index);
    void clearAnimationState();
    void playScene();
    void playGroup();
    void playAction();
    void playSprite();
    void groupDone();
    void finish(bool backKey);
    engine::Node* scene(int index) const;
    engine::Node* captionPanel() const;
    engine::Node* banner() const;

    core::GameStateManager m_state;
    std::vector<std::string> m_sceneNames;
    std::vector<std::string> m_pages;
    int m_sceneIndex = -1;
    int m_pageIndex = 0;
    bool m_busy = false;
    bool m_leaving = false;
    engine::Vec2 m_captionHome;

    // The scene being played: its groups, the action kinds of the current group and the
    // sprites of the current kind. A new scene bumps the generation, so completions still
    // under way in the old one are dropped.
    std::vector<engine::NodeHandle> m_groups;
    int m_groupIndex = 0;
    engine::NodeHandle m_actionNode;
    std::vector<std::string> m_actions;
    std::size_t m_actionIndex = 0;
    std::vector<engine::NodeHandle> m_sprites;
    std::size_t m_spriteIndex = 0;
    unsigned m_generation = 0;
    bool m_playing = false;
    bool m_animatedThisRound = false;

    std::shared_ptr<engine::EventListenerKeyboard> m_backListener;
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_touchListener;
};

using NewUserExperienceReader = ScreenReader<NewUserExperience>;

}  // namespace gui
