// LocalizationManager: the shared loop that writes localized texts into named labels.
#include "platform/localization/LocalizationManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/Label.h"
#include "engine/Node.h"
#include "platform/localization/LocManager.h"

namespace platform {

void LocalizationManager::showLocalizedTexts(engine::Node* root) {
    m_rootNode = root;
    // Built afresh so that localizing the same screen again does not repeat every key.
    m_txtParentNodeIds.clear();
    m_txtNodeIds.clear();
    // The subclass hooks append to the two lists just cleared. They run even for a null root, so
    // they must not rely on m_rootNode being set.
    initTxtParentNodeIds();
    initTxtNodeIds();
    if (root == nullptr) {
        return;
    }
    if (m_txtNodeIds.size() != m_txtParentNodeIds.size()) {
        std::fprintf(stderr,
                     "localization: %zu parent nodes but %zu key lists; the extra ones are "
                     "skipped\n",
                     m_txtParentNodeIds.size(), m_txtNodeIds.size());
    }
    // The lists are paired by index, so stopping at the shorter one keeps both lookups in range:
    // with three parents and two key lists, the first two pairs are localized and the third parent
    // is left alone.
    const std::size_t n = std::min(m_txtParentNodeIds.size(), m_txtNodeIds.size());
    for (std::size_t i = 0; i < n; ++i) {
        engine::Node* parent = root->getChildByName(m_txtParentNodeIds[i]);
        if (parent == nullptr) {
            std::fprintf(stderr, "localization: no node \"%s\" under \"%s\"\n",
                         m_txtParentNodeIds[i].c_str(), root->getName().c_str());
            continue;
        }
        updateNode(parent, m_txtNodeIds[i]);
    }
}

void LocalizationManager::updateNode(engine::Node* parent, const std::vector<std::string>& keys) {
    if (parent == nullptr) {
        return;
    }
    for (const std::string& key : keys) {
        // getTextElement has already reported a null result, so the loop just moves on to the next
        // key.
        if (engine::Label* label = getTextElement(parent, key)) {
            updateText(label, key);
        }
    }
}

engine::Label* LocalizationManager::getTextElement(engine::Node* node, const std::string& name) {
    engine::Node* child = node != nullptr ? node->getChildByName(name) : nullptr;
    // A dynamic_cast of null gives null, so a null node, a missing child and a child of another
    // type all end in the one message below.
    auto* label = dynamic_cast<engine::Label*>(child);
    if (label == nullptr) {
        std::fprintf(stderr, "localization: no text label \"%s\" under \"%s\"\n", name.c_str(),
                     node != nullptr ? node->getName().c_str() : "");
    }
    return label;
}

void LocalizationManager::updateText(engine::Label* label, const std::string& key) {
    if (label != nullptr) {
        // GetInstance() checks the language choice again for each label, so the text comes from
        // the table current at this moment. A key without a text sets the label to "", replacing
        // whatever the layout had in it.
        label->setString(LocManager::GetInstance()->GetString(key));
    }
}

}  // namespace platform
