// The board's keyboard and right mouse button. Every key works the button a player would
// press on screen (through the normal touch routing), so the board's own rules, animations
// and disabled keys apply to keys exactly as to taps.
#pragma once

namespace gui {

class GameplayScene;

// Binds the board's key and mouse listeners to the scene (they go with it):
//   1-9 (top row or keypad)  the digit, or a note in note mode
//   arrows                   move the selection, wrapping at the edges (the first press
//                            selects the top-left cell)
//   Delete, Backspace        erase: the player's digit in pro mode, else the cell's notes
//   N, Space                 note mode on or off
//   Ctrl+Z, Ctrl+Y, Ctrl+Shift+Z   undo and redo (pro mode)
//   H                        a hint
//   F1                       the pause-info layer (how to play and the key list) on or off
//   E                        Explain: the next step, in a panel over the pads (Enter
//                            applies it, Escape closes it)
//   right click on a cell    selects it for a note: the next digit key goes in as a note
// Escape stays the screen's back key. While a dialog or layer is over the board the keys do
// nothing here (the dialog has its own).
void addGameplayKeys(GameplayScene& scene);

}  // namespace gui
