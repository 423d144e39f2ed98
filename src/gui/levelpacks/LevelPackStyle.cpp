// Texts shared by the level-pack screens, in the player's language.
#include "gui/levelpacks/LevelPackStyle.h"

#include "engine/Director.h"
#include "engine/Sprite.h"
#include "gui/LocGUIID.h"
#include "platform/localization/LocManager.h"

namespace gui::levelpacks {

void addBackground(engine::Node& screen) {
    auto bkg = engine::Sprite::create(BACKGROUND_FILE);
    bkg->setAnchorPoint({0.5f, 0.5f});
    // With the anchor at the centre, this is the middle of a 480 × 800 screen, fixed whatever the
    // visible area is.
    bkg->setPosition(240, 400);
    bkg->setScale(LOOSE_SCALE);
    bkg->setName("sprBkg");
    screen.addChild(std::move(bkg), -1);
}

// The placeholder is only read and stays in the tree. Its position is copied without conversion,
// so it must be given in the screen's own space.
bool addHeaderBand(engine::Node& screen, int z) {
    engine::Node* placeholder = screen.getChildByName("bkgHeaderMaskNode");
    if (!placeholder) {
        return false;
    }
    auto header = engine::Sprite::create("bkgHeaderMask.png");
    header->setAnchorPoint({0.5f, 0.5f});
    header->setPosition(placeholder->getPosition());
    header->setScale(LOOSE_SCALE * placeholder->getScaleX(),
                     LOOSE_SCALE * placeholder->getScaleY());
    header->setName("bkgHeaderMask");
    screen.addChild(std::move(header), z);
    return true;
}

std::string widgetName(const std::string& placeholder) {
    // Cuts the last four characters whatever they are, so "btnHardNode" gives "btnHard". The
    // length check also keeps the unsigned subtraction from wrapping on short names.
    return placeholder.size() > 4 ? placeholder.substr(0, placeholder.size() - 4) : std::string();
}

void centreItem(engine::Node& item, float listWidth) {
    engine::Margin m = item.getLayoutMargin();
    // The content size is unscaled, hence the factor: an item 400 wide at scale 0.5 in a 480 list
    // gets (480 - 200) / 2 = 140. The other three margins stay as they were.
    m.left = (listWidth - item.getContentSize().width * item.getScaleX()) / 2;
    item.setLayoutMargin(m);
}

std::unique_ptr<PackListView> makePackList(engine::Size size, float itemsMargin, bool clipping,
                                           const char* backgroundImage) {
    engine::Director* d = engine::Director::getInstance();
    const engine::Size visible = d ? d->getVisibleSize() : engine::Size(480, 800);
    const engine::Vec2 origin = d ? d->getVisibleOrigin() : engine::Vec2::ZERO;
    auto list = PackListView::create();
    list->setLayoutType(engine::Layout::Type::VERTICAL);
    list->setContentSize(size);
    if (backgroundImage) {
        list->setBackGroundImage(backgroundImage);
    }
    list->setBounceEnabled(true);
    list->setClippingEnabled(clipping);
    list->setInertiaScrollEnabled(true);
    list->setItemsMargin(itemsMargin);
    list->setAnchorPoint({0.5f, 0.5f});
    list->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    list->setName("scrollingNode");
    return list;
}

std::string localized(const char* key, const char* english) {
    std::string text = platform::LocManager::GetInstance()->GetString(key);
    // An empty text counts as missing, so a key that is present but blank shows the English too.
    return text.empty() ? std::string(english) : text;
}

std::string shownNumber(int value) {
    return platform::LocManager::GetInstance()->formatNumber(value);
}

std::string progressText(int solved) {
    // TouchSceneLayer counts solved levels up to core::Config::LEVELS_PER_PACK, a separate
    // constant, so the two have to change together.
    constexpr int kLevelsInAPack = 200;
    return shownNumber(solved) + " / " + shownNumber(kLevelsInAPack);
}

std::string difficultyName(int mode) {
    // Both tables are indexed by the difficulty's value. If GAME_MODE_COUNT grows, an entry not
    // added here is a null pointer, not a compile error.
    static constexpr std::array<const char*, core::GAME_MODE_COUNT> keys = {
        LocGUIID::STATS_FLASH_TITLE, LocGUIID::STATS_EASY_TITLE, LocGUIID::STATS_MEDIUM_TITLE,
        LocGUIID::STATS_HARD_TITLE, LocGUIID::STATS_EXPERT_TITLE};
    static constexpr std::array<const char*, core::GAME_MODE_COUNT> english = {
        "Flash", "Easy", "Medium", "Hard", "Expert"};
    // Has to come before the cast, which would turn -1 into a huge index.
    if (!core::isGameMode(mode)) {
        return {};
    }
    const auto i = static_cast<std::size_t>(mode);
    return localized(keys[i], english[i]);
}

}  // namespace gui::levelpacks
