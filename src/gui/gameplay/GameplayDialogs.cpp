// The board's links to the dialogs of the other folders, and to other screens through the
// navigator.
#include "gui/gameplay/GameplayDialogs.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "gui/common/Navigator.h"
#include "gui/dialogs/DiscardGameDialog.h"
#include "gui/dialogs/GameExitDialog.h"
#include "gui/dialogs/GameInfoLayer.h"
#include "gui/dialogs/TostMessageDialog.h"
#include "gui/gameover/GameOverLayer.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/options/OptionsSettingDailogue.h"
#include "gui/rank/RankInfoSlideLayer.h"
#include "gui/themes/ThemeSelectDialog.h"

namespace gui {

// Maps a slot to its dialog or layer and passes ownership to the caller, who has to attach it;
// nothing is shown or kept here. The leave functions further down go through the navigator
// instead, naming a screen id rather than a screen class.
std::unique_ptr<engine::Node> makeGameplayDialog(GameplayScene::Slot slot, GameplayScene&) {
    switch (slot) {
        case GameplayScene::Slot::GameOver:
            return GameOverLayer::createScene();
        case GameplayScene::Slot::Exit:
            return GameExitDialog::createScene();
        case GameplayScene::Slot::Toast:
            return TostMessageDialog::createScene();
        case GameplayScene::Slot::GameInfo:
            // The mode is read from the scene class, not from the board passed in, so it must be
            // set beforehand, and its index must lie within MODE_NAMES.
            return GameInfoLayer::createInfoLayer(
                GUIIDs::MODE_NAMES[static_cast<std::size_t>(core::toIndex(GameplayScene::mode))]);
        case GameplayScene::Slot::Theme:
            return ThemeSelectDialog::createScene();
        case GameplayScene::Slot::Settings:
            return OptionsSettingDailogue::createScene();
        case GameplayScene::Slot::RankInfo:
            return RankInfoSlideLayer::createRankInfoLayer();
        case GameplayScene::Slot::Confirm:
            return DiscardGameDialog::createScene(DiscardGameDialog::Reason::Reset);
        // A slot without its own case, such as one newly added, ends here and yields null.
        default:
            return nullptr;
    }
}

void leaveToDifficultySelection(float seconds) {
    navigator().go(ScreenId::Difficulty, Slide::FromLeft, seconds);
}

// Makes the main menu scene and hands it to the caller to use, where the two functions around it
// ask the navigator to go there.
std::unique_ptr<engine::Scene> leaveSceneForBrokenBoard() {
    return navigator().make(ScreenId::MainMenu);
}

void leaveToMainMenu(float seconds) {
    navigator().go(ScreenId::MainMenu, Slide::FromLeft, seconds);
}

}  // namespace gui
