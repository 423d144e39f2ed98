// The board screen: one puzzle on the board, its header, pads and pro-mode controls, the
// game clock and hint countdown, and the dialogs opened over it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Cell.h"
#include "core/GameManager.h"
#include "core/GameMode.h"
#include "core/GameStateManager.h"
#include "core/session/BoardSession.h"
#include "engine/Button.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "gui/common/EventListenerManager.h"
#include "gui/common/LayoutScreen.h"
#include "platform/analytics/AnalyticsManager.h"

namespace gui {

class RankDisplay;

// Opens the board for a theme's layout file.
class GameplayContainer {
  public:
    static inline std::string s_themeFile;
    static constexpr const char* READER_NAME = "GameplaySceneReader";
    // A scene holding the loaded board; an empty scene (with a message) if the layout is
    // broken.
    static std::unique_ptr<engine::Scene> createScene(std::string_view themeFile);
};

class GameplayScene : public engine::Node,
                      public LayoutCallbacks,
                      public EventListenerManager,
                      public platform::AnalyticsManager {
  public:
    // The dialogs and layers that open over the board, one slot each.
    enum class Slot {
        GameOver,
        Exit,
        Theme,
        Settings,
        Toast,
        GameInfo,
        RankInfo,
        Confirm,  // the question before a reset throws the game away
    };
    static constexpr int SLOT_COUNT = 8;
    // The floating keys' scale: their 48-unit pictures stay at least 44 units wide.
    static constexpr float kFloatingKeyScale = 0.92f;
    // Makes the node of a dialog (null when that dialog is not available); the scene puts it
    // in its slot and adds it as a child.
    using DialogFactory = std::function<std::unique_ptr<engine::Node>(Slot, GameplayScene&)>;

    // The difficulty of the game on the board (copied from the store on entering).
    static inline core::GAME_MODE mode = core::GAME_MODE::FLASH;
    // A hint countdown may be running on the host and must be asked for on the next visit.
    static inline bool isTimer = true;

    // Null when no settings store or files are available.
    static std::unique_ptr<GameplayScene> create();
    GameplayScene(engine::SettingsStore& store, const engine::FileSource& files,
                  engine::EventDispatcher& events);
    ~GameplayScene() override;
    const char* getTypeName() const override { return "GameplayScene"; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    // Rebuilds the board from the saved game in the selected theme.
    static void startGameplayScreen();
    void goBack();
    void initTimer();
    void pauseTimer();
    void saveStats();
    void showGameOver();

    // Dialogs.
    void setDialogFactory(DialogFactory factory) { m_dialogFactory = std::move(factory); }
    engine::Node* getDialog(Slot slot) const;
    void handleThemeSettingClick();
    void handleOptionsSettingClick();
    void handleBackButtonClick();
    void handleBackButton();
    void handleInfoBtnClick();
    void handleRankInfoBtnClick();
    void removeThemeSettingDlg();
    void removeOptionsSettingDlg();
    void removeToastMsgDialog();
    void removeExitDialog();
    void removeGameInfo();
    void removeRankInfo();

    // Read-only views for tests and tools.
    core::GameManager& gameManager() { return m_session.game(); }
    core::GameStateManager& gameState() { return m_session.state(); }
    core::BoardSession& session() { return m_session; }
    int elapsedSeconds() const { return m_session.elapsedSeconds(); }
    int hintCountdown() const { return m_session.hintCountdown(); }
    bool isAnimating() const { return m_animating; }
    bool isNotesPainting() const { return m_notesPainting; }
    int themeIndex() const { return m_theme; }
    // The Explain panel is open, and the step it shows (null when closed).
    bool isExplaining() const { return m_explanation.has_value(); }
    const puzzles::Explanation* explanation() const {
        return m_explanation ? &*m_explanation : nullptr;
    }

  protected:
    void onClick(engine::Node* sender) override;
    // The board's named events and what answers each.
    std::vector<EventBinding> eventBindings();

  private:
    struct CellView {
        engine::Node* node = nullptr;
        engine::Button* empty = nullptr;
        engine::Button* filled = nullptr;
        engine::Sprite* filledSelect = nullptr;
        engine::Sprite* highlight = nullptr;
        engine::Sprite* emptySelect = nullptr;
        engine::Label* noteLabel = nullptr;
        engine::Node* noteNode = nullptr;
        std::array<engine::Node*, 9> notes{};  // sprites, or labels in the text looks
        std::array<engine::Sprite*, 9> numBlock{};
        std::array<engine::Sprite*, 9> rowcolBlock{};
    };
    struct KeyView {
        engine::Node* node = nullptr;
        engine::Button* number = nullptr;
        engine::Sprite* counter = nullptr;
        engine::Button* noteOn = nullptr;
        engine::Sprite* noteHighlight = nullptr;
        engine::Button* noteOff = nullptr;
    };
    using Pad = std::array<KeyView, 9>;

    // ---- lifecycle (GameplayScene.cpp)
    void addBackButtonListener();
    void reenter();
    void createMultiplayerUi();
    void initMemberVars();
    void initCocosPListFile();
    void initGamePlayUi();
    void initGameView();
    void initTouchHandlers();
    void uiScaleFactor();
    void initAutoFillNotes();
    void timer(float dt);
    void openDialog(Slot slot, std::unique_ptr<engine::Node> dialog);
    void closeDialog(Slot slot);
    bool anyBlockingDialogOpen() const;
    std::unique_ptr<engine::Node> makeDialog(Slot slot);
    void leaveToMenu();
    void prepareToLeave();
    void switchTheme(core::THEME_TYPE theme);
    std::unique_ptr<engine::Button> createBtn(engine::Node* placeholder);
    void createBkg();
    engine::Node* child(const char* name) const;

    // ---- board view (GameplayBoardView.cpp)
    CellView& cellView(int row, int column) {
        return m_cells[static_cast<std::size_t>(row * 9 + column)];
    }
    CellView& cellView(const core::Cell& cell) {
        return cellView(cell.getRowId(), cell.getColumnId());
    }
    bool isCellOnBoard(const core::Cell& cell) const { return cell.isValidPosition(); }
    bool usesNoteSprites() const;
    void createGridView();
    // ---- cues and marks (GameplayCues.cpp)
    void createBoardMarks();
    void appendCueEvents(std::vector<EventBinding>& bindings);
    void showSelectionRing(const core::Cell* cell);
    void showMistakesCount(int count);
    void showWrongDigit(const core::Cell& cell);
    void explainBrokenRun();
    static std::string brokenRunText(int count);
    // "4:59": the hint box's countdown to the next free hint.
    static std::string formatCountdown(int seconds);
    void createCompleteGrid(int row, int column);
    void createHighlightSprites(int row, int column, int digit);
    void initGridView();
    void initCellView(int row, int column, int digit);
    void setFilledCellNumber(int row, int column, int digit);
    void toggleFilledCell(int row, int column, bool on);
    void toggleEmptyCell(int row, int column, bool on);
    void showCellNotes(const core::Cell& cell);
    void hideCellNotes(CellView& view);
    void toggleHighlightNode(const core::Cell& cell, bool on);
    void toggleHighlightSpr(int digit, CellView& view, bool on);
    void toggleSelectedNode(bool on);
    // Spins the cells of the completed sets once each and calls `done` when the last ends.
    void spinCompletedCells(const std::vector<core::Cell>& cells, std::function<void()> done);
    void updateNoteColor(const core::Cell& cell, bool on);
    void setDigitColour(CellView& view, engine::Color3B colour);
    void updateDigitsLeft(int digit);
    void toggleDigitCountNodes(bool on);
    engine::Color3B defaultInk() const;
    engine::Color3B highlightInk() const;
    void CBEmptyCellSelect(engine::EventCustom* e);
    void CBEmptyCellUnSelect(engine::EventCustom* e);
    void CBFilledCellSelect(engine::EventCustom* e);
    void CBFilledCellUnSelect(engine::EventCustom* e);
    // The cells of an event's cell list that are on the board and drawn, with their views.
    std::vector<std::pair<core::Cell, CellView*>> shownCellsOf(engine::EventCustom* e);
    void CBEmptyCellSelectRowCol(engine::EventCustom* e, bool on);
    void CBFilledCellSelectMatching(engine::EventCustom* e, bool on);
    void CBFilledCellSelectNotes(engine::EventCustom* e, bool on);
    void CBHighlightNotes(engine::EventCustom* e, bool on);
    void CBAllNotesCleared(engine::EventCustom* e);
    void CBNotesAutoRemoved(engine::EventCustom* e);

    // ---- input (GameplayInput.cpp)
    void createfooterView();
    void createFloatingView();
    void createPad(engine::Node* parent, Pad& pad, bool floating);
    Pad& activePad();
    void handleCellClick(engine::Node* button);
    void handleNumpadNumberClick(engine::Node* button);
    void handleSelectableNoteClick(engine::Node* button);
    void handlePencilModeBtnClick();
    void handlePenModeBtnClick();
    void updateNumpadNumberClick(int digit);
    void updateNoteNumberClick(int digit);
    void handleNumberPaintNumberClick();
    void numpadFunc(core::Cell cell, int digit);
    void notepadFunc(core::Cell cell, int digit);
    void proModeDigitEntry(const core::Cell& cell, int digit);
    // A note in pro mode: recorded in the undo history (which ends the redo side) and saved.
    void proModeNoteEntry(const core::Cell& cell, int digit);
    void handleAnimOnWrongNote(const core::Cell& blocker, int digit);
    void handleFloatingKeysDialog();
    engine::Vec2 getBlockPosition(int row, int column) const;
    void initNumberPaintNumpadView();
    void initNumberPaintNotepadView();
    void initNumpadVisibility();
    void toggleNumpad(bool on);
    void toggleSelectableNotespad(bool on);
    void toggleUnSelectableNotespad(bool on);
    void togglePenModeBtn(bool on);
    void togglePencilModeBtn(bool on);
    void toggleNumpadView(int digit, bool enabled);
    void toggleNotepadView(int digit, bool on);
    // The digit whose `key` button is on show in the active pad: `digit` itself, else the
    // first shown; 0 when none is, or 9 is hidden.
    int keyOnShow(int digit, engine::Button* KeyView::*key) const;
    // keyOnShow, and the first shown key becomes the selected number.
    int followKeyOnShow(int digit, engine::Button* KeyView::*key);
    void updateNotePadView(int digit, bool on);
    void toggleNoteHighlight(int digit, bool on);
    bool isNoteVisible(int digit) const;
    void toggleFooterKeys(bool on);
    void toggleRemainingNodes(const core::Cell& cell, int digit);
    void applyPadMode(bool withPainting);
    void enterNoteMode(bool withPainting);
    void enterDigitMode(bool withPainting);
    bool isDigitMode() const;
    int firstVisibleKey() const;
    void CBSelectableNotes(engine::EventCustom* e, bool selectable);
    void CBAvailableNumbers(engine::EventCustom* e);
    void CBNoteAdded(engine::EventCustom* e);
    void CBNoteRemoved(engine::EventCustom* e);
    void CBBtnFloatingKeysOn(engine::EventCustom* e);
    void CBBtnFloatingKeysOff(engine::EventCustom* e);
    void CBBtnNumpaintingOn(engine::EventCustom* e);
    void CBBtnNumpaintingOff(engine::EventCustom* e);

    // ---- hints (GameplayHints.cpp)
    void createHintBtns();
    void initHints();
    void enableHints();
    void disableHints();
    void updateHintText(int count);
    void updateHint();
    void handleHintButtonClick();
    void handleHintButtonOnDisableClick();
    void CBHintsUpdated(engine::EventCustom* e);
    void hintTimer(float dt);
    // The countdown to the next free hint runs on the clock's second while the clock is
    // redrawn each second, else on a timer of its own: one wake a second either way.
    void startHintCountdown();
    void stopHintCountdown();
    void hintSecond(bool gaveHint);
    void checkHintTimer();
    void jniHintTimer(float dt);
    void updateHintTime(int answer);
    void handOverHintTime();

    // ---- the Explain hint (GameplayExplain.cpp)
    void createExplainButton();
    void handleExplainClick();
    void openExplainPanel(const puzzles::Explanation& e);
    void showExplainMarks(const puzzles::Explanation& e);
    void applyExplanation();
    void closeExplanation();

    // ---- pro mode (GameplayProMode.cpp)
    void createProModelabels();
    void initSpeechBubble();
    void initWrongAttempts();
    void toggleProModeBtns(bool on);
    void toggleUndoBtn(bool on);
    void toggleRedoBtn(bool on);
    void initProModeView(const core::History& redo);
    void handleUndoBtn();
    void handleRedoBtn();
    void handleResetGameBtn();
    void handleWrongAttemptBtn();
    void toggleWrongAttemptCells(const std::vector<core::Cell>& cells, bool show);
    void saveWrongAttempts();
    void showCellDigit(const core::Cell& cell);
    void showSpeechBubble();
    void restartBoard(bool resetButtons);
    void CBUnHighlightRedoBtn(engine::EventCustom* e);
    void CBBtnPromodeButtonClick(engine::EventCustom* e);
    void CBDiscardAnswered(bool confirmed);
    void CBWrongNote(engine::EventCustom* e, bool added);

    // ---- header and completion (GameplayHeader.cpp)
    void createTimerSpr();
    void createMistakesNode();
    void initScore();
    void initBrokenRun();
    void updateTimerText();
    void updateScoreText(int score);
    void toggleMistakeSpr(int count, bool on);
    void updateBrokenRunText(int count);
    void startRankTimer();
    // Ends the rank polls when the game is over or the board is left or rebuilt.
    void stopRankTimers();
    std::string getRankLabel() const;
    void CBScoreUpdated(engine::EventCustom* e);
    void CBMultiplierUpdated(engine::EventCustom* e);
    void CBAllowedMistakes(engine::EventCustom* e);
    void CBBrokenRunUpdated(engine::EventCustom* e);
    void CBCellCompleted(engine::EventCustom* e);
    void CBCompletedSet(engine::EventCustom* e);
    void CBNumberCompleted(engine::EventCustom* e);
    void CBInvalidAttempt(engine::EventCustom* e);
    void onAnimationComplete();
    void dispacthEventGameplayCompleted();

  public:
    // How a format and a digit or cell name a node ("cellNode_%d_%d" with 1-based R, C).
    static std::string getGridItem(const char* format, int row, int column);
    static std::string getSprName(const char* format, int digit);
    // "1,234,567": a comma before every full group of three from the right.
    static std::string formatWithDecimalSaperator(const std::string& text);
    // Notes as text: at most two lines ("12", "12\n345", "123\n456").
    static std::string formatNotes(const std::vector<int>& notes);
    // Undoes the stretch of the design area on the board's direct children (not on its
    // backgrounds and header) for a frame of another shape than 480 x 800.
    static void fitToFrame(engine::Node& root, engine::Size frame);
    // The completion report's time bucket ("_0-1", "_1-2", "_2-5", "_5-").
    static std::string timeBucket(int seconds);

  private:
    engine::EventDispatcher& m_events;
    // The game on the board: the screen sends it intents and draws from its events and
    // state; it alone writes the game to the store.
    core::BoardSession m_session;
    const core::GameStateManager& m_state;  // settings and saved values, read only
    const core::GameManager& m_game;        // the rules' state, read only

    // UI state
    int m_theme = 0;
    bool m_dark = false;
    int m_invalidAttempts = 0;
    engine::Node* m_selectionRing = nullptr;
    engine::Label* m_mistakesCount = nullptr;
    int m_cueHints = -1;
    bool m_hintCountdownRuns = false;
    bool m_clockEverySecond = false;  // the shown clock's timer runs, one call a second
    bool m_gameCompleted = false;
    bool m_clockWasRunning = false;  // when the board was covered
    bool m_animating = false;
    bool m_notesPainting = false;
    bool m_rememberedAutoSelect = false;
    bool m_rememberedHighlightNotes = false;
    bool m_rememberedAutoFill = false;
    std::array<engine::NodeHandle, SLOT_COUNT> m_slots;
    engine::Handle<RankDisplay> m_rank;  // the rank polls and label, a child of the board
    std::shared_ptr<engine::EventListenerTouchOneByOne> m_touchListener;
    std::shared_ptr<engine::EventListenerKeyboard> m_keyListener;
    DialogFactory m_dialogFactory;
    std::optional<puzzles::Explanation> m_explanation;  // the step on show
    engine::NodeHandle m_explainLayer;
    engine::NodeHandle m_explainMarks;
    std::vector<engine::NodeHandle> m_explainHidden;  // the pads and tools under the panel

    // Draw state: pointers into this scene's own subtree, built once on entering.
    std::array<CellView, 81> m_cells{};
    Pad m_footer{};
    Pad m_floating{};
    engine::Node* m_footerParent = nullptr;
    engine::Node* m_floatingParent = nullptr;
    engine::Button* m_btnPen = nullptr;
    engine::Button* m_btnPencil = nullptr;
    engine::Color3B m_noteColour{60, 74, 94};
    engine::Vec2 m_bubbleHome;
    bool m_built = false;
    bool m_entered = false;      // the first entering has finished
    bool m_listenAgain = false;  // the board heard events when a scene covered it
};

using GameplaySceneReader = ScreenReader<GameplayScene>;

}  // namespace gui
