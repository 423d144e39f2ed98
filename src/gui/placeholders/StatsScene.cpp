// StatsScene stand-in: a placeholder screen titled "Statistics".
#include "gui/placeholders/StatsScene.h"

#include "gui/mainmenu/MainMenuScene.h"
#include "gui/placeholders/PlaceholderScreen.h"

namespace gui {

std::unique_ptr<engine::Scene> StatsScene::createScene() {
    return PlaceholderScreen::createScene("StatsScene", "Statistics",
                                          [] { return MainMenuScene::createScene(); });
}

}  // namespace gui
