// The board's links to the dialogs and screens of the other folders. A dialog whose library
// is not part of the build is simply not opened.
#include "gui/gameplay/GameplayDialogs.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "gui/gameplay/GameplayGUIIDs.h"
#include "gui/mainmenu/MainMenuScene.h"
#include "gui/rank/RankInfoSlideLayer.h"

#if SUDOKU_HAVE_DIALOGS
#include "gui/dialogs/GameExitDialog.h"
#include "gui/dialogs/GameInfoLayer.h"
#include "gui/dialogs/TostMessageDialog.h"
#endif
#if SUDOKU_HAVE_GAMEOVER
#include "gui/gameover/GameOverLayer.h"
#endif
#if SUDOKU_HAVE_CHAPTER
#include "gui/chapter/ChapterSelectScene.h"
#endif
#if SUDOKU_HAVE_THEMES
#include "gui/themes/ThemeSelectDialog.h"
#endif
#if SUDOKU_HAVE_OPTIONS
#include "gui/options/OptionsSettingDailogue.h"
#endif

namespace gui {

std::unique_ptr<engine::Node> makeGameplayDialog(GameplayScene::Slot slot, GameplayScene&) {
    switch (slot) {
#if SUDOKU_HAVE_GAMEOVER
        case GameplayScene::Slot::GameOver:
            return GameOverLayer::createScene();
#endif
#if SUDOKU_HAVE_DIALOGS
        case GameplayScene::Slot::Exit:
            return GameExitDialog::createScene();
        case GameplayScene::Slot::Toast:
            return TostMessageDialog::createScene();
        case GameplayScene::Slot::GameInfo:
            return GameInfoLayer::createInfoLayer(
                GUIIDs::MODE_NAMES[static_cast<std::size_t>(core::toIndex(GameplayScene::mode))]);
#endif
#if SUDOKU_HAVE_THEMES
        case GameplayScene::Slot::Theme:
            return ThemeSelectDialog::createScene();
#endif
#if SUDOKU_HAVE_OPTIONS
        case GameplayScene::Slot::Settings:
            return OptionsSettingDailogue::createScene();
#endif
        case GameplayScene::Slot::RankInfo:
            return RankInfoSlideLayer::createRankInfoLayer();
        default:
            return nullptr;
    }
}

namespace {
void slideFromLeft(std::unique_ptr<engine::Scene> scene, float seconds) {
    engine::Director* d = engine::Director::getInstance();
    if (!d || !scene) {
        return;
    }
    d->replaceScene(engine::TransitionSlideInL::create(seconds, std::move(scene)));
}
}  // namespace

void leaveToDifficultySelection(float seconds) {
#if SUDOKU_HAVE_CHAPTER
    slideFromLeft(ChapterSelectScene::createScene(), seconds);
#else
    slideFromLeft(MainMenuScene::createScene(), seconds);
#endif
}

std::unique_ptr<engine::Scene> leaveSceneForBrokenBoard() {
    return MainMenuScene::createScene();
}

void leaveToMainMenu(float seconds) {
    slideFromLeft(MainMenuScene::createScene(), seconds);
}

}  // namespace gui
