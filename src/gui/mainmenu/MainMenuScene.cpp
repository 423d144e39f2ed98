// MainMenuScene placeholder: the menu background and the game's title.
#include "gui/mainmenu/MainMenuScene.h"

#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/base/FileSource.h"
#include "modules/CommonUtils.h"
#include "modules/UiUtil.h"

namespace {
constexpr const char* kSheet = "Sudoku_mainMenu.plist";
constexpr const char* kTitleFrame = "sprMainMenuTitle.png";
constexpr const char* kBackground = "BG-gradient.jpg";
}  // namespace

std::unique_ptr<engine::Scene> MainMenuScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto menu = create()) {
        scene->addChild(std::move(menu));
    }
    return scene;
}

std::unique_ptr<MainMenuScene> MainMenuScene::create() {
    auto menu = std::make_unique<MainMenuScene>();
    if (!menu->init()) {
        return nullptr;
    }
    return menu;
}

bool MainMenuScene::init() {
    setName("MainMenuScene");
    engine::Director* d = engine::Director::getInstance();
    engine::Size size = d ? d->getVisibleSize() : engine::Size(480, 800);
    setContentSize(size);
    const engine::FileSource* files = d ? d->getFileSource() : nullptr;
    if (files && files->isFileExist(kBackground)) {
        auto bg = engine::Sprite::create(kBackground);
        bg->setName("sprBkg");
        bg->setPosition(size.width / 2, size.height / 2);
        // The picture is drawn at twice the design size; fit it to the screen.
        engine::Size picture = bg->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            bg->setScale(size.width / picture.width, size.height / picture.height);
        }
        addChild(std::move(bg));
    }
    engine::SpriteFrameCache* frames = d ? d->getSpriteFrameCache() : nullptr;
    if (frames) {
        frames->removeSpriteFrames();
        if (files && files->isFileExist(kSheet)) {
            frames->addSpriteFramesWithFile(kSheet);
        }
    }
    if (frames && frames->getSpriteFrameByName(kTitleFrame)) {
        auto title = engine::Sprite::createWithSpriteFrameName(kTitleFrame);
        title->setName("sprMainMenuTitle");
        title->setPosition(size.width / 2, size.height * 0.75f);
        addChild(std::move(title));
    } else {
        auto* title = modules::UiUtil::addText(
            this, "SUDOKU", {size.width / 2, size.height * 0.75f}, 48,
            CommonUtils::CConfig::FONT_FILE, engine::Color4B(40, 40, 40, 255),
            engine::TextHAlignment::CENTER);
        title->setName("sprMainMenuTitle");
    }
    return true;
}
