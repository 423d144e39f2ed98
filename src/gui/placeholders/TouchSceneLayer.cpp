// TouchSceneLayer stand-in: a placeholder screen titled "Puzzle packs". It already seeds the
// completed-level lists once on entry, as the overview does, so progress made before the
// real overview lands is shown there.
#include "gui/placeholders/TouchSceneLayer.h"

#include "core/GameStateManager.h"
#include "engine/Director.h"
#include "gui/mainmenu/MainMenuScene.h"
#include "gui/placeholders/PlaceholderScreen.h"

namespace gui {

std::unique_ptr<engine::Scene> TouchSceneLayer::createScene() {
    return PlaceholderScreen::createScene(
        "TouchSceneLayer", "Puzzle packs", [] { return MainMenuScene::createScene(); },
        [] {
            engine::Director* d = engine::Director::getInstance();
            if (d && d->getSettingsStore() && d->getFileSource()) {
                core::GameStateManager state(*d->getSettingsStore(), *d->getFileSource());
                state.seedCompletedLevelsOnce();
            }
        });
}

}  // namespace gui
