// ThemeSelectDialog: the tick of the chosen look, picking a look, closing.
#include "gui/themes/ThemeSelectDialog.h"

#include "core/Events.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "gui/LocGUIID.h"
#include "platform/sound/SoundUtils.h"

namespace gui {

namespace E = core::Events;

// Offers the looks of the board as buttons and reports the player's choice as an event. One table
// drives it all: the position of a row is the numeric value of its theme, and the row gives the
// button name, the label key and the event. onEnter reads the selected theme and sets the ticks, a
// button handler passes its theme to pick, and pick moves the tick and answers with the event of
// that row. The close button answers with an event of its own and leaves the ticks alone.
const std::array<ThemeSelectDialog::Theme, ThemeSelectDialog::THEME_COUNT>&
ThemeSelectDialog::themes() {
    using namespace LocGUIID;
    // Row order is a contract: pick and showTick index by core::toIndex, so moving a row would
    // publish another theme's event. The blank row keeps the two after it at 6 and 7.
    static const std::array<Theme, THEME_COUNT> list = {{
        {"btnTiles", THEME_TILES, E::EVENT_THEME_SETTING_TILES},
        {"btnMetal", THEME_METAL, E::EVENT_THEME_SETTING_METAL},
        {"btnDarkWood", THEME_WOOD, E::EVENT_THEME_SETTING_WOOD},
        {"btnChalkboard", THEME_CHALKBOARD, E::EVENT_THEME_SETTING_CHALKBOARD},
        {"btnCloth", THEME_FABRIC, E::EVENT_THEME_SETTING_FABRIC},
        {"", "", ""},
        {"btnNightMode", THEME_NIGHTMODE, E::EVENT_THEME_SETTING_NIGHTMODE},
        {"btnCoffee", THEME_COFFEE, E::EVENT_THEME_SETTING_COFFEE},
    }};
    return list;
}

std::unique_ptr<engine::Scene> ThemeSelectDialog::createScene() {
    return loadScreenScene<ThemeSelectDialogReader>(READER_NAME, LAYOUT_FILE);
}

std::unique_ptr<ThemeSelectDialog> ThemeSelectDialog::create() {
    return std::make_unique<ThemeSelectDialog>();
}

void ThemeSelectDialog::onEnter() {
    engine::Node::onEnter();
    m_entryTheme = m_state.get().getSelectedTheme();
    initBtnCallbackMapping();
    for (int i = 0; i < THEME_COUNT; ++i) {
        // Filled before the first showTick, which finds its node through these names and does
        // nothing for an empty one.
        m_themeNodes[static_cast<std::size_t>(i)] = themes()[static_cast<std::size_t>(i)].button;
    }
    engine::Node* panel = getChildByName(PANEL);
    showLocalizedTexts(panel ? panel : this);
    if (engine::Node* title = findDescendantByName(TITLE)) {
        dialogs::setNodeText(title, dialogs::localized(LocGUIID::THEME_TITLE, "Themes"));
    }
    // Writes every tick, on or off, so the visibility stored in the layout does not matter.
    for (int i = 0; i < THEME_COUNT; ++i) {
        showTick(i, i == core::toIndex(m_entryTheme));
    }
    blockTouchesBelow();
    dialogs::fitScreen(this);
    dialogs::scaleIn(panel, 0.9f, 0.25f, getChildByName("bkgMask"));
}

void ThemeSelectDialog::showTick(int theme, bool on) {
    if (theme < 0 || theme >= THEME_COUNT) {
        return;
    }
    const std::string& name = m_themeNodes[static_cast<std::size_t>(theme)];
    if (name.empty()) {
        return;
    }
    engine::Node* node = findDescendantByName(name);
    if (engine::Node* tick = node ? node->getChildByName(TICK_MARK) : nullptr) {
        tick->setVisible(on);
    }
}

// Row 5 is left out because it has no button. The numbers here must follow the table, or a button
// would run another theme's handler.
LayoutDialog::ButtonList ThemeSelectDialog::buttons() {
    using D = ThemeSelectDialog;
    const auto& t = themes();
    return bindButtons(*this, {{BTN_CLOSE, &D::CBBtnClose},
                               {t[0].button, &D::CBBtnTiles},
                               {t[1].button, &D::CBBtnMetal},
                               {t[2].button, &D::CBBtnWood},
                               {t[3].button, &D::CBBtnChalkboard},
                               {t[4].button, &D::CBBtnFabric},
                               {t[6].button, &D::CBBtnNightMode},
                               {t[7].button, &D::CBBtnCoffee}});
}

void ThemeSelectDialog::onClick(engine::Node* sender) {
    // One answer: a second tap before the board has rebuilt itself (or removed the dialog)
    // changes nothing.
    if (!sender || isAnswered()) {
        return;
    }
    // Comes after the check, so an ignored tap makes no sound.
    SoundUtils::getInstance()->playEfxBtnClick();
    LayoutDialog::onClick(sender);
}

// The old tick goes off before the new one comes on. With the reverse order, picking the theme
// that is already selected would end with no tick at all. m_entryTheme keeps the theme found on
// entering.
void ThemeSelectDialog::pick(core::THEME_TYPE theme) {
    showTick(core::toIndex(m_entryTheme), false);
    showTick(core::toIndex(theme), true);
    // The board stores the choice and rebuilds itself in it.
    answer(themes()[static_cast<std::size_t>(core::toIndex(theme))].event);
}

void ThemeSelectDialog::CBBtnClose(engine::Node*) {
    answer(E::EVENT_THEME_SETTING_CLOSE);
}
void ThemeSelectDialog::CBBtnTiles(engine::Node*) {
    pick(core::THEME_TYPE::TILES);
}
void ThemeSelectDialog::CBBtnMetal(engine::Node*) {
    pick(core::THEME_TYPE::METAL);
}
void ThemeSelectDialog::CBBtnWood(engine::Node*) {
    pick(core::THEME_TYPE::WOOD);
}
void ThemeSelectDialog::CBBtnChalkboard(engine::Node*) {
    pick(core::THEME_TYPE::CHALKBOARD);
}
void ThemeSelectDialog::CBBtnFabric(engine::Node*) {
    pick(core::THEME_TYPE::FABRIC);
}
void ThemeSelectDialog::CBBtnNightMode(engine::Node*) {
    pick(core::THEME_TYPE::NIGHT_MODE);
}
void ThemeSelectDialog::CBBtnCoffee(engine::Node*) {
    pick(core::THEME_TYPE::COFFEE);
}

// Each theme node holds its label, named by its key.
void ThemeSelectDialog::initTxtParentNodeIds() {
    m_txtParentNodeIds.clear();
    for (const Theme& t : themes()) {
        // Tests the first character, which is the terminator for the blank row. initTxtNodeIds
        // skips by the same test, so entry n of both lists comes from the same theme.
        if (*t.button) {
            m_txtParentNodeIds.emplace_back(t.button);
        }
    }
}

void ThemeSelectDialog::initTxtNodeIds() {
    m_txtNodeIds.clear();
    for (const Theme& t : themes()) {
        if (*t.button) {
            m_txtNodeIds.push_back({t.label});
        }
    }
}

}  // namespace gui
