// GameInfoLayer: fills the paused-game line and the play tips, then fits the screen.
#include "gui/dialogs/GameInfoLayer.h"

#include <algorithm>
#include <utility>

#include "core/Config.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/layout/LayoutLoader.h"
#include "gui/LocGUIID.h"
#include "gui/dialogs/DialogSupport.h"
#include "util/SudokuUtils.h"

namespace gui {

// Builds the paused-game layer and fills it when it enters the scene. createInfoLayer stores the
// mode name in the static s_txtPause and loads the layout under a fixed child name; onEnter then
// runs initView, which finds that child by name, writes the paused line, the tips and the key
// list, and starts the fades. The mode is read on entering, not on creation, so the latest
// createInfoLayer call decides it. If the layout can't be loaded the layer is still returned, and
// initView only fits it to the screen.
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
    if (modeName.empty()) {
        return dialogs::localized(LocGUIID::GAME_INFO_TITLE, "How to play");
    }
    // The mode as the difficulty screen names it in the player's language.
    static constexpr std::pair<std::string_view, const char*> kModes[] = {
        {"FLASH", LocGUIID::BTN_FLASH},
        {"EASY", LocGUIID::BTN_EASY},
        {"MEDIUM", LocGUIID::BTN_MEDIUM},
        {"HARD", LocGUIID::BTN_HARD},
        {"EXPERT", LocGUIID::BTN_EXPERT}};
    // Starts as the raw name, so a mode missing from kModes is shown as it was passed in. "EASY"
    // matches its row and is replaced by the text of BTN_EASY.
    std::string mode(modeName);
    for (const auto& [name, key] : kModes) {
        if (name == modeName) {
            mode = dialogs::localized(key, modeName);
        }
    }
    return dialogs::localized(LocGUIID::TXT_GAME_PAUSED, PAUSED_PREFIX) + " - " + mode;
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
        showKeyList(slider);
        // Must be zero before the action starts, so the filled texts fade in from nothing.
        slider->setOpacity(0);
        slider->runAction(engine::FadeIn::create(FADE_IN_TIME));
    }
    // The mask is looked up under the root, not the slider, so it appears even in a layout that
    // has no slider.
    if (engine::Node* mask = root ? root->getChildByName(MASK_NODE) : nullptr) {
        dialogs::scaleIn(nullptr, 1.0f, FADE_IN_TIME, mask);
    }
    SudokuUtils::scaleFactor(this);
}

// Each key serves twice: as the name of the label in the layout and as the key of its text, so
// renaming one means renaming the other. Labels the layout lacks are skipped.
void GameInfoLayer::showLocalizedTexts(engine::Node* slider) {
    for (const char* key : {LocGUIID::GAME_INFO_SLOT, LocGUIID::GAME_INFO_TILE,
                            LocGUIID::GAME_INFO_NUMPAD, LocGUIID::GAME_INFO_HINT,
                            LocGUIID::GAME_INFO_HIGHLIGHT, LocGUIID::GAME_INFO_KEYS_TITLE}) {
        if (auto* label = slider->getChildByName<engine::Label>(key)) {
            label->setString(dialogs::localized(key));
        }
    }
}

const std::vector<GameInfoLayer::KeyRow>& GameInfoLayer::keyRows() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const std::vector<KeyRow> rows = {
        {"keyDigits", "keyDigitsDo"},
        {"keyArrows", "keyArrowsDo"},
        {"keyErase", "keyEraseDo"},
        {"keyNotes", "keyNotesDo"},
        {"keyUndo", "keyUndoDo"},
        {"keyHint", "keyHintDo"},
        {"keyExplain", "keyExplainDo"},
        {"keyHelp", "keyHelpDo"},
        {"keyRightClick", "keyRightClickDo"},
        {"keyFocus", "keyFocusDo"},
        {"keyEnter", "keyEnterDo"},
        {"keyEscape", "keyEscapeDo"},
        {"keyWheel", "keyWheelDo"},
        {"keyFullscreen", "keyFullscreenDo"},
    };
    return rows;
}

void GameInfoLayer::showKeyList(engine::Node* slider) {
    engine::Node* list = slider->getChildByName(KEY_LIST_NODE);
    if (!list) {
        return;  // an older layout: the tips alone
    }
    constexpr float kKeysWidth = 142;
    constexpr float kGap = 10;
    constexpr float kLineGap = 4;
    constexpr float kFontSize = 12;
    // The description gets what the key column and gap leave: a 400-wide area gives 400 - 142 - 10
    // = 248. Below 212 the floor of 60 applies.
    const float doesWidth = std::max(60.0f, list->getContentSize().width - kKeysWidth - kGap);
    float top = 0;  // the rows go down from the area's top-left corner
    for (const KeyRow& row : keyRows()) {
        auto keys =
            engine::Label::createWithTTF(dialogs::localized(row.keys), "Montserrat-Bold.ttf",
                                         kFontSize, {kKeysWidth, 0}, engine::TextHAlignment::RIGHT);
        auto does =
            engine::Label::createWithTTF(dialogs::localized(row.does), "OpenSans-Semibold.ttf",
                                         kFontSize, {doesWidth, 0}, engine::TextHAlignment::LEFT);
        // The taller label sets the row's height, so a description that wraps pushes the next row
        // down.
        const float height =
            std::max(keys->getContentSizeNow().height, does->getContentSizeNow().height);
        // Anchored at the top-left corner, both labels hang from the same top edge whatever their
        // heights.
        for (auto* label : {keys.get(), does.get()}) {
            label->setAnchorPoint({0, 1});
        }
        keys->setTextColor({63, 119, 147, 255});
        does->setTextColor({52, 58, 70, 255});
        keys->setName(row.keys);
        does->setName(row.does);
        keys->setPosition(0, top);
        does->setPosition(kKeysWidth + kGap, top);
        // Names, colours and positions are set before this, because the pointers are empty once
        // moved into the list.
        list->addChild(std::move(keys));
        list->addChild(std::move(does));
        // Rows of heights 16 and 32 put the second row at -20 and the third at -56.
        top -= height + kLineGap;
    }
}

void GameInfoLayer::onClick(engine::Node*) {
    screenLog("onClick");
}

}  // namespace gui
