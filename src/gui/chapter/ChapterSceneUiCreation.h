// Turns the placeholder nodes of the difficulty screen's layout into its buttons, header,
// title and text labels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Node.h"

namespace gui {

// One process-wide instance, destroyed and made anew for each screen (destroyInstance,
// then getInstance), so nothing of one visit reaches the next.
class ChapterSceneUiCreation {
  public:
    static ChapterSceneUiCreation* getInstance();
    static void destroyInstance();

    // Walks the root's direct children: first the buttons ("btn…Node"), the header band
    // ("bkgHeaderMaskNode") and the title ("chapterTitle"), then the labels ("txt…Node").
    // The widgets are added to the root beside their placeholders, which stay. Answers the
    // buttons made, in the order of the placeholders.
    std::vector<engine::Button*> createChapterSceneUi(engine::Node* root);

    // The name a placeholder's widget gets: the placeholder's without its last four
    // characters ("btnFlashNode" → "btnFlash"); "" for names too short to be placeholders.
    static std::string widgetName(const std::string& placeholder);

  private:
    engine::Button* createButton(engine::Node* root, const engine::Node& placeholder);
    void createHeader(engine::Node* root, const engine::Node& placeholder);
    void createTitle(engine::Node* root, const engine::Node& placeholder);
    void createLabel(engine::Node* root, const engine::Node& placeholder);

    static std::unique_ptr<ChapterSceneUiCreation>& instance();
};

}  // namespace gui
