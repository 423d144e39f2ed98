// platform::LocalizationManager: named labels under named parents get their texts; gaps in the
// layout are skipped without stopping the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Keys.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/base/FileSource.h"
#include "engine/base/SettingsStore.h"
#include "platform/localization/LocManager.h"
#include "platform/localization/LocalizationManager.h"

namespace {

// A dialog listing two parents, as the resume dialog does.
class Dialog final : public platform::LocalizationManager {
  public:
    // Runs parallel to keys: the labels listed in keys[i] are looked for under the node named
    // parents[i].
    std::vector<std::string> parents;
    std::vector<std::vector<std::string>> keys;
    // Counts how often the key lists are requested, which shows whether a second localization
    // builds them afresh.
    int builds = 0;

    void initTxtParentNodeIds() override { m_txtParentNodeIds = parents; }
    void initTxtNodeIds() override {
        ++builds;
        m_txtNodeIds = keys;
    }
    // Adds up the lists held by the base class, so entries piled up over repeated calls would show
    // as a larger number.
    std::size_t listedKeys() const {
        std::size_t n = 0;
        for (const auto& k : m_txtNodeIds) {
            n += k.size();
        }
        return n;
    }
};

class LocalizationManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files.add("english.plist",
                  "<plist><dict><key>lblDlgOk</key><string>OK</string>"
                  "<key>lblDlgCancel</key><string>Cancel</string>"
                  "<key>lblDlgInfo</key><string>Leave?</string></dict></plist>");
        // Code 1 is English, so the test does not depend on the device language.
        store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 1);
        platform::LocManager::bindState(&store, &files);

        root = engine::Node::create();
        root->setName("root");
        auto lblNode = engine::Node::create();
        lblNode->setName("lblNode");
        for (const char* name : {"lblDlgOk", "lblDlgCancel", "lblDlgInfo"}) {
            auto label = engine::Label::create();
            label->setName(name);
            // Lets a label that was skipped be told from one that was given an empty text.
            label->setString("placeholder");
            // The parent takes ownership and addChild returns a plain pointer. Indices 0, 1 and 2
            // are Ok, Cancel and Info in the tests below.
            labels.push_back(lblNode->addChild(std::move(label)));
        }
        // Named like a label but of the plain node type, so a lookup by name finds it and the text
        // still cannot be set.
        auto notALabel = engine::Node::create();
        notALabel->setName("lblPlain");
        lblNode->addChild(std::move(notALabel));
        root->addChild(std::move(lblNode));
    }
    void TearDown() override {
        // The manager is shared by all tests and must not keep pointers to this fixture's store
        // and files.
        platform::LocManager::DestroyInstance();
        platform::LocManager::bindState(nullptr, nullptr);
    }

    engine::MemorySettingsStore store;
    engine::MemoryFileSource files;
    std::unique_ptr<engine::Node> root;
    std::vector<engine::Label*> labels;  // owned by the tree
};

// The unknown parent comes first and must not stop the second one. Under lblNode, a missing name
// and a plain node stand before lblDlgCancel, which must still get its text.
TEST_F(LocalizationManagerTest, FillsEachListedLabelAndSkipsWhatTheLayoutLacks) {
    Dialog d;
    d.parents = {"noSuchParent", "lblNode"};
    d.keys = {{"lblDlgOk"}, {"lblDlgOk", "lblMissing", "lblPlain", "lblDlgCancel"}};
    d.showLocalizedTexts(root.get());
    EXPECT_EQ(labels[0]->getString(), "OK");
    EXPECT_EQ(labels[1]->getString(), "Cancel");
    EXPECT_EQ(labels[2]->getString(), "placeholder") << "not listed, so untouched";
}

// The shorter file is added before the first lookup. The Info key is then listed but has no text,
// so its label is emptied rather than left with the placeholder.
TEST_F(LocalizationManagerTest, AKeyTheFileLacksEmptiesItsLabel) {
    files.add("english.plist",
              "<plist><dict><key>lblDlgOk</key><string>OK</string></dict>"
              "</plist>");
    Dialog d;
    d.parents = {"lblNode"};
    d.keys = {{"lblDlgOk", "lblDlgInfo"}};
    d.showLocalizedTexts(root.get());
    EXPECT_EQ(labels[0]->getString(), "OK");
    EXPECT_EQ(labels[2]->getString(), "");
}

TEST_F(LocalizationManagerTest, LocalizingAgainRebuildsTheListsAndFollowsTheLanguage) {
    files.add("german.plist",
              "<plist><dict><key>lblDlgOk</key><string>Gut</string></dict>"
              "</plist>");
    Dialog d;
    d.parents = {"lblNode"};
    d.keys = {{"lblDlgOk"}};
    d.showLocalizedTexts(root.get());
    // Changes the language between two runs of the same dialog. The second run must rebuild the
    // lists without doubling them and take the German text.
    store.setIntegerForKey(core::Keys::KEY_SELECTED_LANGUAGE, 3);
    d.showLocalizedTexts(root.get());
    EXPECT_EQ(d.builds, 2);
    EXPECT_EQ(d.listedKeys(), 1u);
    EXPECT_EQ(labels[0]->getString(), "Gut");
}

TEST_F(LocalizationManagerTest, MismatchedListsAndANullRootAreHarmless) {
    Dialog d;
    // The second parent has no matching entry in keys, so walking both lists must stop at the
    // shorter one.
    d.parents = {"lblNode", "other"};
    d.keys = {{"lblDlgCancel"}};
    d.showLocalizedTexts(root.get());
    EXPECT_EQ(labels[1]->getString(), "Cancel");
    // With no tree to search, the call has to return without touching any node.
    d.showLocalizedTexts(nullptr);
}

}  // namespace
