// The entry scene: the first scene run at start; it hands over to the main menu at once.
#pragma once

#include <memory>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "gui/common/LayoutScreen.h"

namespace gui {

class EntryScene : public engine::Node, public LayoutCallbacks {
  public:
    static constexpr const char* LAYOUT_FILE = "EntryScene.csb";
    static constexpr const char* READER_NAME = "EntrySceneReader";

    // A scene holding the root loaded from the entry layout (built in code when the layout
    // cannot be read, so the game still reaches its menu).
    static std::unique_ptr<engine::Scene> createScene();
    static const ScreenDescription<EntryScene>& description();
    // Null when initialisation fails.
    static std::unique_ptr<EntryScene> create();

    const char* getTypeName() const override { return "EntryScene"; }
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

  protected:
    void onClick(engine::Node* sender) override;

  private:
    bool init();
};

using EntrySceneReader = ScreenReader<EntryScene>;

}  // namespace gui
