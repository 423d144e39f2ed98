// One level card of the level list: a record of references to the card's button, labels and
// solved seal. The list owns the nodes; the references read null once they are gone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

class LevelButton {
  public:
    struct Content {
        std::string name;        // difficulty prefix + level index ("EA_0")
        int levelIndex = 0;      // 0..199
        std::string emptyCells;  // "43"
        std::string difficulty;  // "Easy"
        bool solved = false;
    };

    // Builds the card: pictures "LevelPackBtn.png" / "LevelPackBtn-down.png", tag = level
    // index + 1, the labels, and the seal "sprSolved" when the level is solved. The caller
    // adds it to a list.
    std::unique_ptr<engine::Button> create(const Content& content);

    // Click handler of every card: the level index is the name from its fourth character on;
    // publishes EVENT_LEVEL_BTN_CLICK with it.
    static void onLevelButtonClick(engine::Node* sender);
    // The level index a card name carries ("EA_12" gives 12).
    static int levelIndexOf(std::string_view name);

    engine::Button* getButton() const { return button_.get(); }
    engine::Label* getNumberLabel() const { return number_.get(); }
    engine::Label* getEmptyCellsCaption() const { return caption_.get(); }
    engine::Label* getEmptyCellsLabel() const { return count_.get(); }
    engine::Label* getDifficultyLabel() const { return difficulty_.get(); }
    engine::Sprite* getSolvedMark() const { return solvedMark_.get(); }

  private:
    engine::Handle<engine::Button> button_;
    engine::Handle<engine::Label> number_;
    engine::Handle<engine::Label> caption_;
    engine::Handle<engine::Label> count_;
    engine::Handle<engine::Label> difficulty_;
    engine::Handle<engine::Sprite> solvedMark_;
};
