// The board's links to the dialogs and screens of the other folders.
#include "gui/gameplay/GameplayDialogs.h"

#include "engine/Director.h"
#include "engine/Scene.h"
#include "gui/mainmenu/MainMenuScene.h"

namespace gui {

std::unique_ptr<engine::Node> makeGameplayDialog(GameplayScene::Slot slot, GameplayScene&) {
    switch (slot) {
        // Dialog call sites: the result layer, exit dialog, toast, pause-info layer, theme
        // dialog, in-game settings dialog and rank-info layer join here.
        case GameplayScene::Slot::GameOver:
        case GameplayScene::Slot::Exit:
        case GameplayScene::Slot::Toast:
        case GameplayScene::Slot::GameInfo:
        case GameplayScene::Slot::Theme:
        case GameplayScene::Slot::Settings:
        case GameplayScene::Slot::RankInfo:
            break;
    }
    return nullptr;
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
    slideFromLeft(MainMenuScene::createScene(), seconds);
}

void leaveToMainMenu(float seconds) {
    slideFromLeft(MainMenuScene::createScene(), seconds);
}

}  // namespace gui
