// The game's table of screens: the one place that knows every screen class, so the screens
// themselves ask the navigator for one another by id.
#pragma once

#include "gui/common/Navigator.h"

namespace app {

// Puts every screen of the game into `navigator`.
void registerScreens(gui::Navigator& navigator);

}  // namespace app
