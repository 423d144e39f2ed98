// Where the board reaches the screens and dialogs of other folders: the dialogs it opens in
// its slots and the screens it leaves for. Each is used once its class is part of the game.
#pragma once

#include <memory>

#include "engine/Node.h"
#include "gui/gameplay/GameplayScene.h"

namespace gui {

// The node of the dialog or layer for a slot, or null when that dialog is not built yet
// (the board then simply does not open it).
std::unique_ptr<engine::Node> makeGameplayDialog(GameplayScene::Slot slot, GameplayScene& board);

// Replace the board with difficulty selection (or the main menu while there is none), or with
// the main menu, sliding in from the left.
void leaveToDifficultySelection(float seconds);
void leaveToMainMenu(float seconds);
// The scene shown instead of a board whose layout cannot be built.
std::unique_ptr<engine::Scene> leaveSceneForBrokenBoard();

}  // namespace gui
