// LanguageSelection stand-in: a placeholder screen titled "Language".
#include "gui/placeholders/LanguageSelection.h"

#include "gui/mainmenu/MainMenuScene.h"
#include "gui/placeholders/PlaceholderScreen.h"

namespace gui {

std::unique_ptr<engine::Scene> LanguageSelection::createScene() {
    return PlaceholderScreen::createScene("LanguageSelection", "Language",
                                          [] { return MainMenuScene::createScene(); });
}

}  // namespace gui
