// The saved game's end as the board session records it with the last right digit.
#include "core/GameStateManager.h"
#include "core/Keys.h"

namespace core {

bool GameStateManager::endGameKeepingResult() {
    bool ok = writeBool(Keys::KEY_RESUME_GAME, false);
    ok = removeSavedLevel() && ok;
    ok = removeSavedSolution() && ok;
    ok = removeSavedNotes() && ok;
    return clearProModeSavedState() && ok;
}

}  // namespace core
