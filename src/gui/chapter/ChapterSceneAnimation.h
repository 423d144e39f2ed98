// Fills the difficulty screen's labels with their localized texts and eases its buttons in.
#pragma once

#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/base/EventDispatcher.h"

namespace gui {

class ChapterSceneAnimation {
  public:
    // Seconds each button takes to fade in, and between one button and the next.
    static constexpr float FADE_TIME = 0.25f;
    static constexpr float STAGGER = 0.03f;

    // Puts the localized text of each label key into the root's label of that name (the
    // status line gets the saved game's difficulty and is hidden without one), starts the
    // entrance, then publishes EVENT_CHAPTERSCENE_ANIMATION_COMPLETE.
    void initChapterScenAnimation(engine::Node* root, const std::vector<engine::Button*>& buttons,
                                  bool resumable, int savedMode,
                                  engine::EventDispatcher* dispatcher);

    // The status line: the difficulty's name, a line feed, the localized status text.
    static std::string statusLine(int savedMode, const std::string& localizedStatus);

  private:
    bool m_resumable = false;
};

}  // namespace gui
