/*
 * Turns a host text id into a language-file key and passes that key to a lookup function, which
 * returns the words to show. The lookup can be supplied by the caller; numbers bypass it and are
 * always formatted by the running LocManager.
 */
#include "app/HostTexts.h"

#include "gui/LocGUIID.h"
#include "platform/localization/LocManager.h"

namespace app {

using platform::desktop::HostText;

LocalizedHostTexts::LocalizedHostTexts(Lookup lookup) : lookup_(std::move(lookup)) {
    // Calling an empty std::function throws, so a default is put in before text() can run. It
    // fetches the LocManager on each call and keeps no pointer to it.
    if (!lookup_) {
        lookup_ = [](std::string_view key) {
            return platform::LocManager::GetInstance()->GetString(std::string(key));
        };
    }
}

const char* LocalizedHostTexts::keyOf(HostText which) {
    namespace L = gui::LocGUIID;
    switch (which) {
        case HostText::DailyReward:
            return L::MSG_DAILY_REWARD;
        case HostText::ShareCopied:
            return L::MSG_SHARE_COPIED;
        case HostText::ShareFailed:
            return L::MSG_SHARE_FAILED;
        case HostText::BrowserFailed:
            return L::MSG_BROWSER_FAILED;
        case HostText::AchievementUnlocked:
            return L::MSG_ACHIEVEMENT_UNLOCKED;
        case HostText::Leaderboard:
            return L::LBL_LEADERBOARD;
        case HostText::LeaderboardEmpty:
            return L::MSG_LEADERBOARD_EMPTY;
        case HostText::AchievementsCount:
            return L::FMT_ACHIEVEMENTS;
    }
    // Reached just for a value outside the cases above; text() then looks up an empty key.
    return "";
}

std::string LocalizedHostTexts::number(int value) const {
    return platform::LocManager::GetInstance()->formatNumber(value);
}

std::string LocalizedHostTexts::text(HostText which) const {
    return lookup_(keyOf(which));
}

}  // namespace app
