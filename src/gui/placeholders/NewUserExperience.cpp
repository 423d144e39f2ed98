// NewUserExperience stand-in: a placeholder screen titled "How to play".
#include "gui/placeholders/NewUserExperience.h"

#include "gui/chapter/ChapterSelectScene.h"
#include "gui/placeholders/PlaceholderScreen.h"

namespace gui {

// The flag tells the tutorial it was opened from the menus; the stand-in always returns to
// the difficulty screen, the only place that opens it.
std::unique_ptr<engine::Scene> NewUserExperience::createScene(bool /*fromMenu*/) {
    return PlaceholderScreen::createScene("NewUserExperience", "How to play",
                                          [] { return ChapterSelectScene::createScene(); });
}

}  // namespace gui
