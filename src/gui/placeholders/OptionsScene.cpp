// OptionsScene stand-in: a placeholder screen titled "Options".
#include "gui/placeholders/OptionsScene.h"

#include "gui/mainmenu/MainMenuScene.h"
#include "gui/placeholders/PlaceholderScreen.h"

namespace gui {

std::unique_ptr<engine::Scene> OptionsScene::createScene() {
    return PlaceholderScreen::createScene("OptionsScene", "Options",
                                          [] { return MainMenuScene::createScene(); });
}

}  // namespace gui
