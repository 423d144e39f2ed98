// Board keys as presses of the board's own buttons, found by their layout names.
#include "gui/gameplay/GameplayKeys.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/Cell.h"
#include "core/GameManager.h"
#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/InputDispatcher.h"
#include "engine/Widget.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/gameplay/GameplayScene.h"

namespace gui {

namespace {

// Turns zero-based positions into one-based names: an empty cell at row 0, column 4 is
// "cellEmpty_1_5". handleCellClick reads the row and column back from the end of such a name.
std::string cellName(bool filled, int row, int column) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s_%d_%d", filled ? "cellFilled" : "cellEmpty", row + 1,
                  column + 1);
    return buf;
}

// Turns keys and secondary clicks into presses on buttons that are on show, so a key can do no
// more than a tap could. Mode and selection are read from the scene each time; the only state kept
// here is noteOnce_.
class BoardKeys {
  public:
    explicit BoardKeys(GameplayScene& scene) : scene_(scene) {}

    // Returns true when the key was used, and the listener then stops the event. F1 is handled
    // before the dialog test because it must also close the layer it opened.
    bool onKey(engine::KeyCode key, unsigned mods) {
        if (key == engine::KeyCode::KEY_F1) {
            return toggleHelp();
        }
        if (dialogOpen()) {
            return false;
        }
        using engine::KeyCode;
        const bool ctrl = (mods & engine::KEY_MOD_CTRL) != 0;
        const bool shift = (mods & engine::KEY_MOD_SHIFT) != 0;
        // A digit with Ctrl held is not entered; it falls through to the switch and is reported as
        // unused.
        if (int d = engine::keyDigit(key); d >= 1 && !ctrl) {
            digit(d);
            return true;
        }
        switch (key) {
            case KeyCode::KEY_LEFT_ARROW:
                return move(0, -1);
            case KeyCode::KEY_RIGHT_ARROW:
                return move(0, 1);
            case KeyCode::KEY_UP_ARROW:
                return move(-1, 0);
            case KeyCode::KEY_DOWN_ARROW:
                return move(1, 0);
            case KeyCode::KEY_DELETE:
            case KeyCode::KEY_BACKSPACE:
                erase();
                return true;
            case KeyCode::KEY_N:
            case KeyCode::KEY_SPACE:
                return !ctrl && toggleNoteMode();
            case KeyCode::KEY_Z:
                return ctrl && press(shift ? GUIIDs::BTN_REDO : GUIIDs::BTN_UNDO);
            case KeyCode::KEY_Y:
                return ctrl && press(GUIIDs::BTN_REDO);
            case KeyCode::KEY_H:
                return !ctrl && press(GUIIDs::BTN_HINT);
            case KeyCode::KEY_E:
                return !ctrl && press(GUIIDs::BTN_EXPLAIN);
            default:
                return false;
        }
    }

    // Selects the empty cell under the pointer and switches to notes for a single digit. Filled
    // cells are not looked up, so a click on one does nothing.
    void onSecondaryClick(engine::Vec2 at) {
        if (dialogOpen()) {
            return;
        }
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto* cell = dynamic_cast<engine::Widget*>(shown(cellName(false, r, c)));
                if (!cell || !cell->hitTestVisible(at)) {
                    continue;
                }
                core::Cell selected = scene_.gameManager().getSelectedCell();
                // Pressing a cell that is already selected would unselect it, so the press is
                // skipped.
                if (selected.getRowId() != r || selected.getColumnId() != c) {
                    press(cellName(false, r, c));
                }
                // The flag is set only if this click changed the mode. If notes were already going
                // in, note mode simply stays on after the next digit.
                if (inDigitMode() && press(GUIIDs::BTN_PENCIL)) {
                    noteOnce_ = true;
                }
                return;
            }
        }
    }

  private:
    engine::Node* shown(const std::string& name) const {
        return engine::Automation::locate(&scene_, name);
    }

    bool press(const std::string& name) { return press(shown(name)); }
    // False means that there was no director, no such node on show, or that the press was not
    // taken. Callers use this to try another button.
    static bool press(engine::Node* n) {
        engine::Director* d = engine::Director::getInstance();
        return d && n && d->pressNode(*n);
    }
    bool press(GameplayScene::PadKey kind, int digit) {
        return press(scene_.shownPadKey(kind, digit));
    }

    // F1 opens the pause-info layer over a board without a dialog, and closes it again, so a
    // player at the keyboard needs no touch to leave it.
    bool toggleHelp() {
        // Tested before dialogOpen(), which would count the open layer as a dialog and keep F1
        // from closing it.
        if (scene_.getDialog(GameplayScene::Slot::GameInfo)) {
            scene_.removeGameInfo();
            return true;
        }
        if (dialogOpen()) {
            return false;
        }
        scene_.handleInfoBtnClick();
        return true;
    }

    bool dialogOpen() const {
        if (scene_.isExplaining()) {
            return true;  // the panel has its own keys: Enter, Escape and the focus
        }
        for (int s = 0; s < GameplayScene::SLOT_COUNT; ++s) {
            // A dialog that exists but is hidden does not block the keys.
            if (engine::Node* dialog = scene_.getDialog(static_cast<GameplayScene::Slot>(s));
                dialog && dialog->isVisibleInTree()) {
                return true;
            }
        }
        return false;
    }

    // The pencil button shows while digits go in; the pen button while notes do.
    bool inDigitMode() const { return scene_.shownPencil() != nullptr; }

    bool toggleNoteMode() {
        // A deliberate switch cancels the single-note state, so the next digit does not change the
        // mode back.
        noteOnce_ = false;
        return press(inDigitMode() ? GUIIDs::BTN_PENCIL : GUIIDs::BTN_PEN);
    }

    void note(int d) {
        // The second button is tried only when the first could not be pressed, so one key makes at
        // most one successful press.
        if (!press(GameplayScene::PadKey::NoteOn, d)) {
            press(GameplayScene::PadKey::NoteOff, d);
        }
    }

    void digit(int d) {
        if (inDigitMode()) {
            press(GameplayScene::PadKey::Number, d);
            return;
        }
        note(d);
        // After a secondary click, the pen comes back once one digit has been tried, even if the
        // note was not accepted.
        if (noteOnce_) {
            noteOnce_ = false;
            press(GUIIDs::BTN_PEN);
        }
    }

    // Moves wrap round the edges: left from column 0 gives (0 - 1 + 9) % 9 = 8, and right from
    // column 8 gives 18 % 9 = 0. With no valid selection, any arrow goes to the cell at 0, 0.
    bool move(int dr, int dc) {
        core::Cell selected = scene_.gameManager().getSelectedCell();
        int r = 0;
        int c = 0;
        if (selected.isValidPosition()) {
            r = (selected.getRowId() + dr + 9) % 9;
            c = (selected.getColumnId() + dc + 9) % 9;
        }
        // Each position can show an empty or a filled button. The filled one is pressed only if
        // pressing the empty one fails.
        return press(cellName(false, r, c)) || press(cellName(true, r, c));
    }

    void erase() {
        const core::GameManager& game = scene_.gameManager();
        core::Cell cell = game.getSelectedCell();
        if (!cell.isValidPosition()) {
            return;
        }
        if (cell.getNumber() > 0) {
            // Only pro mode takes a digit back: the same digit again clears the cell.
            if (game.isProMode() && !cell.getLevelFilledCell()) {
                // The number keys are hidden in note mode, so the pen is pressed first and the
                // pencil afterwards to restore the mode.
                bool wasNotes = !inDigitMode();
                if (wasNotes) {
                    press(GUIIDs::BTN_PEN);
                }
                press(GameplayScene::PadKey::Number, cell.getNumber());
                if (wasNotes) {
                    press(GUIIDs::BTN_PENCIL);
                }
            }
            return;
        }
        if (cell.notes().empty()) {
            return;
        }
        // Removing notes needs the note keys, so from digit mode this presses the pencil, then
        // each note the cell holds, then the pen again.
        bool wasDigits = inDigitMode();
        if (wasDigits) {
            press(GUIIDs::BTN_PENCIL);
        }
        // Walks the cell copied at the start, while the presses change the one on the board.
        for (int d : cell.getNotes()) {
            press(GameplayScene::PadKey::NoteOn, d);
        }
        if (wasDigits) {
            press(GUIIDs::BTN_PEN);
        }
    }

    GameplayScene& scene_;
    // True from a secondary click that switched to notes until the next digit or a deliberate
    // change of mode.
    bool noteOnce_ = false;
};

}  // namespace

void addGameplayKeys(GameplayScene& scene) {
    engine::Director* d = engine::Director::getInstance();
    if (!d) {
        return;
    }
    // Both listeners share this object and keep it alive through their captures. It holds a plain
    // reference to the scene, so the listeners must not fire after the scene is gone.
    auto keys = std::make_shared<BoardKeys>(scene);
    auto keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [keys](engine::KeyCode key, engine::Event* ev) {
        if (keys->onKey(key, ev->getModifiers())) {
            ev->stopPropagation();
        }
    };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(keyboard, &scene);
    auto mouse = engine::EventListenerMouse::create();
    mouse->onSecondaryClick = [keys](engine::Vec2 at, engine::Event* ev) {
        keys->onSecondaryClick(at);
        // Secondary clicks are stopped even when no cell was hit or a dialog is open, while a key
        // press is stopped only if it was used.
        ev->stopPropagation();
    };
    d->getInputDispatcher()->addEventListenerWithSceneGraphPriority(mouse, &scene);
}

}  // namespace gui
