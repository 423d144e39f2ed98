// GameInfoLayer: fills the paused-game line and the play tips, then fits the screen.
#include "gui/dialogs/GameInfoLayer.h"

#include "core/Config.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/LocGUIID.h"
#include "gui/dialogs/DialogSupport.h"
#include "util/SudokuUtils.h"

namespace gui {

std::unique_ptr<GameInfoLayer> GameInfoLayer::createInfoLayer(std::string_view modeName) {
    s_txtPause = std::string(modeName);
    auto layer = create();
    if (auto root = engine::LayoutLoader::getInstance().createNode(core::Config::CSB_GAME_INFO)) {
        root->setName(CSB_NODE_NAME);
        layer->addChild(std::move(root));
    }
    return layer;
}

std::unique_ptr<GameInfoLayer> GameInfoLayer::create() {
    auto layer = std::make_unique<GameInfoLayer>();
    layer->setName("GameInfoLayer");
    return layer;
}

std::string GameInfoLayer::pausedText(std::string_view modeName) {
    return dialogs::localized(LocGUIID::TXT_GAME_PAUSED, PAUSED_PREFIX) + " - " +
           std::string(modeName);
}

void GameInfoLayer::onEnter() {
    engine::Node::onEnter();
    initView();
}

void GameInfoLayer::initView() {
    engine::Node* root = getChildByName(CSB_NODE_NAME);
    engine::Node* slider = root ? root->getChildByName(SLIDER_NODE) : nullptr;
    if (slider) {
        if (auto* paused = slider->getChildByName<engine::Label>(TXT_PAUSED)) {
            paused->setString(pausedText(s_txtPause));
        }
        showLocalizedTexts(slider);
        slider->setOpacity(0);
        slider->runAction(engine::FadeIn::create(FADE_IN_TIME));
    }
    if (engine::Node* mask = root ? root->getChildByName(MASK_NODE) : nullptr) {
        dialogs::scaleIn(nullptr, 1.0f, FADE_IN_TIME, mask);
    }
    SudokuUtils::scaleFactor(this);
}

void GameInfoLayer::showLocalizedTexts(engine::Node* slider) {
    for (const char* key :
         {LocGUIID::GAME_INFO_SLOT, LocGUIID::GAME_INFO_TILE, LocGUIID::GAME_INFO_NUMPAD,
          LocGUIID::GAME_INFO_HINT, LocGUIID::GAME_INFO_HIGHLIGHT}) {
        if (auto* label = slider->getChildByName<engine::Label>(key)) {
            label->setString(dialogs::localized(key));
        }
    }
}

void GameInfoLayer::onClick(engine::Node*) {
    screenLog("onClick");
}

}  // namespace gui
