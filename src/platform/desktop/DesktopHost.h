// The desktop host: real answers to every host method the game calls through the bridge.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/SettingsStore.h"
#include "platform/bridge/HostBridge.h"
#include "platform/desktop/HostTexts.h"

namespace platform::desktop {

// Store keys of the desktop host (all strings unless said otherwise).
namespace keys {
inline constexpr std::string_view URL_PRIVACY = "DESKTOP_URL_PRIVACY";
inline constexpr std::string_view URL_RATING = "DESKTOP_URL_RATING";
inline constexpr std::string_view URL_SOCIAL = "DESKTOP_URL_SOCIAL";
inline constexpr std::string_view URL_SIBLING_GAME = "DESKTOP_URL_SIBLING_GAME";
inline constexpr std::string_view URL_FEEDBACK = "DESKTOP_URL_FEEDBACK";
// Hint countdown handed over by the board: wall-clock seconds since the epoch (decimal
// text, so it survives 2038) and the seconds that were left (int).
inline constexpr std::string_view HINT_HANDOVER_TIME = "DESKTOP_HINT_HANDOVER_TIME";
inline constexpr std::string_view HINT_HANDOVER_SECONDS = "DESKTOP_HINT_HANDOVER_SECONDS";
// Local game services: JSON object {leaderboard id: {player name: best score}} and JSON
// array of unlocked achievement ids.
inline constexpr std::string_view LEADERBOARDS = "DESKTOP_LEADERBOARDS";
inline constexpr std::string_view ACHIEVEMENTS = "DESKTOP_ACHIEVEMENTS";
// The player has signed in to the local game services: the next start signs in again by
// itself, as a phone's game services do, so the board's rank keeps coming after a restart.
inline constexpr std::string_view SIGNED_IN = "DESKTOP_SIGNED_IN";
}  // namespace keys

// Pages opened when the store has no URL of its own.
namespace defaults {
inline constexpr std::string_view URL_PRIVACY = "https://sudoku.example.org/privacy";
inline constexpr std::string_view URL_RATING = "https://sudoku.example.org/rate";
inline constexpr std::string_view URL_SOCIAL = "https://sudoku.example.org/community";
inline constexpr std::string_view URL_SIBLING_GAME = "https://sudoku.example.org/more-games";
inline constexpr std::string_view URL_FEEDBACK = "https://sudoku.example.org/feedback";
}  // namespace defaults

// The only hosts a stored page address may point at, and the game's own mail address (a
// stored mailto may write to it and nowhere else).
inline constexpr std::string_view OWN_HOSTS[] = {"sudoku.example.org"};
inline constexpr std::string_view OWN_MAIL = "feedback@sudoku.example.org";

// Date answers: yyyymmdd in local time, and the day of the week 1 = Sunday … 7 = Saturday.
struct LocalDate {
    int date = 0;
    int dayOfWeek = 0;
};
LocalDate localDate(std::int64_t epochSeconds);

// Seconds left of a countdown of `seconds` handed over at `handoverTime`, at `now`: never
// more than `seconds` (a clock set back does not add time) and never below 0.
int remainingHintSeconds(std::int64_t handoverTime, int seconds, std::int64_t now);

// One entry of a leaderboard, ranked best score first; equal scores share a rank.
struct RankedEntry {
    int rank = 0;
    std::string name;
    int score = 0;
};
std::vector<RankedEntry> rankEntries(const std::vector<std::pair<std::string, int>>& scores);
// Records as "rank_name_score_#" each, the text the rank display parses.
std::string formatPlayersData(const std::vector<RankedEntry>& entries);
// A display name that cannot break the players-data text ('_' and '#' become blanks, bytes
// that are not UTF-8 become '?'), trimmed, at most 24 characters (whole UTF-8 sequences),
// "Player" when nothing is left.
std::string sanitizePlayerName(std::string_view name);
// The signed-in user's name: the full name of the account, else its login, else $USER.
std::string systemPlayerName();

// Whether `url` may be handed to the browser: http(s) or mailto only, no blanks or control
// characters, and never something the opener could read as an option.
bool isOpenableUrl(std::string_view url);
// Whether `url` is one of the game's own: https on one of OWN_HOSTS (no user, no port), or
// mailto to OWN_MAIL with at most a subject and a body (no attachment, no other recipient).
// A stored text can override the built-in pages only with such an address.
bool isOwnAddress(std::string_view url);
// Starts `argv` (argv[0] looked up on PATH) without a shell and without waiting; false when
// it could not be started. Finished children are reaped on later calls.
bool spawnDetached(const std::vector<std::string>& argv);

// What the host needs from the rest of the program; every member may be left empty.
struct Services {
    // Runs `task` on the main thread at the next frame (answers must not arrive inside the
    // call that asked). Empty: the task runs at once.
    std::function<void(std::function<void()>)> post;
    std::function<void(const std::string&)> showToast;
    std::function<bool(const std::string&)> setClipboard;
    // A system share sheet; when it takes the text, sharing skips the clipboard.
    std::function<bool(const std::string&)> share;
    // Starts a program; the default is spawnDetached.
    std::function<bool(const std::vector<std::string>&)> runProgram;
    std::function<std::int64_t()> wallClock;  // seconds since the epoch; default the system
    std::function<void()> quit;
    // The toasts' texts in the player's language; empty: the host's English texts.
    std::shared_ptr<const TextProvider> texts;
    std::function<void(const std::string&)> analytics;  // empty: events are dropped
    std::string playerName;                             // empty: systemPlayerName()
};

class DesktopHost {
  public:
    // `totalScoreLeaderboard` is the leaderboard whose rank the board shows.
    DesktopHost(engine::SettingsStore& store, Services services, std::string totalScoreLeaderboard);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers every host method in `registry` (until destruction), posts the date and, for
    // a player who signed in before, the sign-in.
    void install(HostRegistry& registry = hostRegistry());
    // Posts today's date and day of week again (at start, on return to the foreground and
    // now and then, so a game left open over midnight sees the new day).
    void refreshDate();

    const std::string& playerName() const { return playerName_; }
    std::vector<RankedEntry> leaderboard(std::string_view id) const;
    std::vector<std::string> achievements() const;

  private:
    void handle(std::string_view method, const HostArgs& args);
    void post(std::function<void()> task);
    // The provider's text, or `fallback` (English) when it has none.
    std::string localized(HostText which, std::string_view fallback) const;
    // A number of a toast, written the player's language's way.
    std::string shownNumber(int value) const;
    void toast(HostText which, std::string_view fallback);
    void showToastText(const std::string& text);
    void openPage(std::string_view key, std::string_view fallback);
    void handOverHintTime(int seconds);
    void answerHintTime();
    void submitScore(const std::string& id, int score);
    void unlock(const std::string& id);
    std::int64_t now() const;

    engine::SettingsStore& store_;
    Services services_;
    std::string totalScoreLeaderboard_;
    std::string playerName_;
    HostRegistry* registry_ = nullptr;
};

}  // namespace platform::desktop
