// LocalizationManager: fills a layout's named text labels from the language table.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace platform {

// A helper base for screens and dialogs. A subclass lists, in initTxtParentNodeIds, the
// names of the nodes (children of the root) that hold its text labels, and in
// initTxtNodeIds, for each of those parents in the same order, the keys of its labels; each
// key is also the name of the label that shows it. A parent or label missing from the
// layout, or a child of that name that is not a text label, is reported on stderr and
// skipped, so the rest of the screen is still localized.
class LocalizationManager {
  public:
    virtual ~LocalizationManager() = default;

    virtual void initTxtNodeIds() {}
    virtual void initTxtParentNodeIds() {}

    // Remembers `root`, builds the lists afresh, and localizes every listed label.
    void showLocalizedTexts(engine::Node* root);
    void updateNode(engine::Node* parent, const std::vector<std::string>& keys);
    // The child of `node` named `name` if it is a text label, else null.
    engine::Label* getTextElement(engine::Node* node, const std::string& name);
    void updateText(engine::Label* label, const std::string& key);

  protected:
    // The layout being localized; it belongs to the screen and is used only inside
    // showLocalizedTexts.
    engine::Node* m_rootNode = nullptr;
    std::vector<std::string> m_txtParentNodeIds;
    std::vector<std::vector<std::string>> m_txtNodeIds;
};

}  // namespace platform
