// The texts the desktop host shows (toasts), asked for by what they say; the program hands
// the host a provider that answers them in the player's language.
#pragma once

#include <string>

namespace platform::desktop {

enum class HostText {
    DailyReward,          // the daily hints were granted
    ShareCopied,          // the share message is on the clipboard
    ShareFailed,          // ... could not be put there
    BrowserFailed,        // no browser could be started for a page
    AchievementUnlocked,  // the first unlock of an achievement
    Leaderboard,          // the heading of the leaderboard toast
    LeaderboardEmpty,     // no score on the leaderboard yet
    AchievementsCount,    // "%d" achievements unlocked
};

class TextProvider {
  public:
    virtual ~TextProvider() = default;
    // The text in the player's language; "" when there is none (the host then shows its
    // English text).
    virtual std::string text(HostText which) const = 0;
    // A number as the player's language writes it (plain digits unless overridden).
    virtual std::string number(int value) const { return std::to_string(value); }
};

}  // namespace platform::desktop
