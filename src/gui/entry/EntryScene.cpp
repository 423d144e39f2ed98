// EntryScene: replaces itself with the main menu and preloads the board's sounds.
#include "gui/entry/EntryScene.h"

#include "engine/Director.h"
#include "engine/Texture.h"
#include "gui/common/Navigator.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

const ScreenDescription<EntryScene>& EntryScene::description() {
    static const ScreenDescription<EntryScene> d{
        .id = ScreenId::Entry,
        .reader = READER_NAME,
        .layout = LAYOUT_FILE,
        // Nothing to go back to: without its layout the entry scene is built in code and
        // still hands over to the menu.
        .standIn = [] {
            std::unique_ptr<engine::Node> root = EntryScene::create();
            if (root) {
                root->setName("EntryScene");
            }
            return root;
        }};
    return d;
}

std::unique_ptr<engine::Scene> EntryScene::createScene() {
    return loadDescribedScene(description());
}

std::unique_ptr<EntryScene> EntryScene::create() {
    auto scene = std::make_unique<EntryScene>();
    if (!scene->init()) {
        return nullptr;
    }
    return scene;
}

bool EntryScene::init() {
    return true;
}

void EntryScene::onEnter() {
    engine::Node::onEnter();
    // No transition: the menu takes over at the next frame.
    navigator().go(ScreenId::MainMenu, Slide::None, 0);
    SoundUtils::getInstance()->preloadGameplayEffects();
}

void EntryScene::onEnterTransitionDidFinish() {
    engine::Node::onEnterTransitionDidFinish();
    if (engine::Director* d = engine::Director::getInstance()) {
        d->getTextureCache()->removeUnusedTextures();
    }
}

void EntryScene::onClick(engine::Node*) {
    screenLog("onClick");
}

}  // namespace gui
