// Names the board screen shares with its layout files and sprite sheets: node names, frame
// names and the board's fixed texts.
#pragma once

#include <array>
#include <string_view>

namespace gui::GUIIDs {

// ---- layout nodes
inline constexpr const char* GAMEPLAY_SCENE = "GameplayScene";
inline constexpr const char* CELL_PARENT_NODE = "cellParentNode";
// Holds two %d marks, so it must be filled with two integers before it can match a node: 3 and 4
// give cellNode_3_4. The cellEmpty and cellFilled patterns below need two as well.
inline constexpr const char* CELL_NODE = "cellNode_%d_%d";
inline constexpr const char* CELL_EMPTY = "cellEmpty_%d_%d";
inline constexpr const char* CELL_FILLED = "cellFilled_%d_%d";
inline constexpr const char* SPR_FILLED_SELECT = "sprFilledSelect";
inline constexpr const char* SPR_HIGHLIGHT_SELECT = "sprHighilightSelect";
inline constexpr const char* SPR_EMPTY_SELECT = "sprEmptySelect";
inline constexpr const char* LBL_NOTE = "lblNote";
inline constexpr const char* NOTE_NODE = "noteNode";
inline constexpr const char* NOTE_SPRITE = "note%d";
inline constexpr const char* FILLED_NUM_BLOCK = "filled-num-block%d";
inline constexpr const char* FILLED_ROWCOL_BLOCK = "filled-rowcol-block%d";
inline constexpr const char* LBL_COLOR_NOTES = "lblColorNotes";

inline constexpr const char* FOOTER_PARENT_NODE = "footerParentNode";
// Differs from FOOTER_PARENT_NODE only by its _0 tail, so a lookup has to compare the whole name,
// not a prefix.
inline constexpr const char* FLOATING_PARENT_NODE = "footerParentNode_0";
inline constexpr const char* FLOATING_PANEL = "Sprite_41";
inline constexpr const char* FOOTER_NODE = "footerNode%d";
inline constexpr const char* FOOTER_BLOCK = "footerBlock%d";
inline constexpr const char* DIGITS_COUNT_NODE = "txtDigitsCountNode";
inline constexpr const char* DIGITS_COUNT = "txtDigitsCount";
inline constexpr const char* BTN_NOTE_ON = "btnNoteOn%d";
inline constexpr const char* BTN_NOTE_OFF = "btnNodeOff%d";
inline constexpr const char* SPR_NOTE_HIGHLIGHT = "sprHighlight";
inline constexpr const char* BTN_PENCIL_NODE = "btnPencilNode";
inline constexpr const char* BTN_PEN = "btnPen";
inline constexpr const char* BTN_PENCIL = "btnPencil";

inline constexpr const char* BTN_BACK = "btnBack";
inline constexpr const char* BTN_THEMES = "btnThemes";
inline constexpr const char* BTN_SETTINGS = "btnSettings";
inline constexpr const char* BTN_RANK = "btnRank";
inline constexpr const char* BTN_UPDATE_RANK = "btnUpdateRank";
inline constexpr const char* SPR_RANK_UPDATING = "sprRankUpdating";
inline constexpr const char* BKG_NODE = "bkgNode";
inline constexpr const char* BKG = "bkg";
inline constexpr const char* MULTIPLAYER_NODE = "MultiplayerNode";

// The clock label and the icon's placeholder are looked up through this node, and while it is
// hidden the clock text is not redrawn.
inline constexpr const char* TIMER_NODE = "timerNode";
inline constexpr const char* TIMER_ICON_NODE = "sprTimerIconNode";
inline constexpr const char* TXT_TIMER = "txtTimer";
// The score caption, the score value, the header glow and the rank label are looked up through
// this node, so they have to stay under it in the layout.
inline constexpr const char* TXT_NODE = "txtNode";
inline constexpr const char* LBL_SCORE = "lblScore";
inline constexpr const char* LBL_SCORE_NO = "lblScoreNo";
inline constexpr const char* LBL_RANK_NO = "lblRankNo";
inline constexpr const char* HEADER_HIGHLIGHTER = "headerHighlighter";
// Children of this node are read as placeholders for the mistake marks. A name must be longer than
// four characters, because createMistakesNode drops the last four to name the mark.
inline constexpr const char* NODE_MISTAKES = "nodeMistakes";
inline constexpr const char* BOARD_NODE = "boardNode";
inline constexpr const char* TXT_BROKEN_RUN = "txtBrokenRun";

// Shown in turn with NODE_HINT_DISABLED_PARENT: enabling hints hides the other box and shows this
// one, and disabling them does the reverse. In pro mode both calls leave the two boxes hidden.
inline constexpr const char* NODE_HINT_PARENT = "btnHintBoxParentNode";
inline constexpr const char* NODE_HINT = "btnHintBoxNode";
inline constexpr const char* BTN_HINT = "btnHintBox";
inline constexpr const char* BTN_EXPLAIN = "btnExplain";
inline constexpr const char* NODE_HINT_DISABLED_PARENT = "btnHintBoxOffParentNode";
inline constexpr const char* NODE_HINT_DISABLED = "btnHintBoxOffNode";
inline constexpr const char* BTN_HINT_OFF = "btnHintBoxOff";
// Both hint boxes use this one label name. updateHintText looks for it in the first child of each
// box's parent node, so the order of children in the layout matters.
inline constexpr const char* TEXT_HINT_COUNT = "txtHintCount";

inline constexpr const char* GAMESCENE_PRO_MODE_NODE = "proNode";
inline constexpr const char* BTN_UNDO = "btnUndo";
inline constexpr const char* BTN_REDO = "btnRedo";
inline constexpr const char* BTN_RESET = "btnReset";
inline constexpr const char* BTN_CHECK_MISTAKES = "btnCheck";
inline constexpr const char* NODE_GAME_PLAY_SPEECH_BUBBLE = "sprSpeechBubble";
inline constexpr const char* LBL_SPEECH_BUBBLE = "lblSpeechBubble";

// ---- sprite-sheet frames
inline constexpr const char* SPR_EMPTY_BLOCK = "spr-block.png";
inline constexpr const char* SPR_FILLED_BLOCK = "filled-block.png";
// One integer picks the frame: 5 gives filled-block5.png, and the entry pattern below gives
// filled-block5-entry.png.
inline constexpr const char* SPR_FILLED_DIGIT = "filled-block%d.png";
inline constexpr const char* SPR_FILLED_ENTRY = "filled-block%d-entry.png";
inline constexpr const char* SPR_AUTO_SELECT = "spr-green.png";
inline constexpr const char* SPR_RED_BLUR = "spr-red-blur.png";
inline constexpr const char* SPR_RED = "spr-red.png";
inline constexpr const char* SPR_NOTES_COUNT = "notes-count%d.png";
inline constexpr const char* SPR_DIGITS_COUNT = "digits-count%d.png";
inline constexpr const char* SPR_FOOTER_BLOCK = "footerblock%d.png";
inline constexpr const char* SPR_FOOTER_BLOCK_DISABLE = "footerblock%d-disable.png";
inline constexpr const char* SPR_FOOTER_NOTE = "footerblock-note%d.png";
inline constexpr const char* SPR_FOOTER_NOTE_DISABLE = "footerblock-note%d-disable.png";
inline constexpr const char* SPR_FOOTER_NOTE_HIGHLIGHT = "footerblock-note.png";
inline constexpr const char* SPR_PEN = "btn-pen-nib.png";
inline constexpr const char* SPR_PENCIL = "btn-pencil-nib.png";
inline constexpr const char* SPR_MISTAKE = "sprMistake.png";

// ---- fonts and fixed texts
inline constexpr const char* FONT_FILE = "Noteworthy-Bold.ttf";
inline constexpr const char* SPEECH_BUBBLE_FONT = "Montserrat-Bold.ttf";
// Stands in the hint boxes when the count is not above zero and no countdown runs. updateHintText
// drops the font to size 13 for it, against 24 for a count.
inline constexpr const char* TXT_GET_FREE_HINTS = " get free hints";
inline constexpr const char* TXT_NO_WRONG_ATTEMPTS = "No Wrong Attempts";
inline constexpr const char* FMT_BROKEN_RUN = "%d Broken Run";
// Cue sounds beside the rules' own effects (res/sounds, made by tools/sounds).
inline constexpr const char* EFX_SET_COMPLETED = "SetCompleted.mp3";
inline constexpr const char* EFX_DIGIT_COMPLETED = "DigitCompleted.mp3";
inline constexpr const char* EFX_HINT_USED = "HintUsed.mp3";

// Sprite sheet per theme (glass has none), and the theme's report name.
inline constexpr std::array<std::string_view, 8> THEME_PLIST_FILES = {
    "Sudoku_Tiles.plist",      "Sudoku_Metal.plist",  "Sudoku_Wood.plist",
    "Sudoku_Chalkboard.plist", "Sudoku_Fabric.plist", "",
    "Sudoku_NightMode.plist",  "Sudoku_Coffee.plist"};
// Runs parallel to THEME_PLIST_FILES: index 6 is the night mode in both, so a theme added or moved
// in one array must be added or moved in the other. Too few entries would still compile, with
// empty views filling the rest.
inline constexpr std::array<std::string_view, 8> THEME_REPORT_NAMES = {
    "ETT_TILES",  "ETT_METAL", "ETT_WOOD",      "ETT_CHALKBOARD",
    "ETT_FABRIC", "ETT_GLASS", "ETT_NIGHTMODE", "ETT_COFFEE"};
// Indexed by core::toIndex(mode) without a bounds check when a finished game is reported, so the
// order must follow that index and a new mode needs an entry here.
inline constexpr std::array<std::string_view, 6> MODE_NAMES = {"FLASH", "EASY",   "MEDIUM",
                                                               "HARD",  "EXPERT", "RESUME"};

}  // namespace gui::GUIIDs
