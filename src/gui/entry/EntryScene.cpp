// EntryScene: replaces itself with the main menu and preloads the board's sounds.
#include "gui/entry/EntryScene.h"

#include "engine/Director.h"
#include "engine/Texture.h"
#include "gui/common/Navigator.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

std::unique_ptr<engine::Scene> EntryScene::createScene() {
    return loadScreenScene<EntrySceneReader>(READER_NAME, LAYOUT_FILE, [] {
        std::unique_ptr<engine::Node> root = EntryScene::create();
        if (root) {
            root->setName("EntryScene");
        }
        return root;
    });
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
