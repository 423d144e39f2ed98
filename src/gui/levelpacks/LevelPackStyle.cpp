// Texts shared by the level-pack screens, in the player's language.
#include "gui/levelpacks/LevelPackStyle.h"

#include "gui/LocGUIID.h"
#include "platform/localization/LocManager.h"

namespace gui::levelpacks {

std::string localized(const char* key, const char* english) {
    std::string text = LocManager::GetInstance()->GetString(key);
    return text.empty() ? std::string(english) : text;
}

std::string difficultyName(int mode) {
    static constexpr std::array<const char*, core::GAME_MODE_COUNT> keys = {
        LocGUIID::STATS_FLASH_TITLE, LocGUIID::STATS_EASY_TITLE, LocGUIID::STATS_MEDIUM_TITLE,
        LocGUIID::STATS_HARD_TITLE, LocGUIID::STATS_EXPERT_TITLE};
    static constexpr std::array<const char*, core::GAME_MODE_COUNT> english = {
        "Flash", "Easy", "Medium", "Hard", "Expert"};
    if (!core::isGameMode(mode)) {
        return {};
    }
    const auto i = static_cast<std::size_t>(mode);
    return localized(keys[i], english[i]);
}

}  // namespace gui::levelpacks
