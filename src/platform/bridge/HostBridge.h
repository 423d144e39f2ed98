// The game's side of the host bridge: calls into host methods found by class, name and
// signature, the globals the host's answers land in, and the callbacks a host calls.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// One argument of a host call: the host methods take only ints and strings.
using HostArg = std::variant<int, std::string>;
using HostArgs = std::vector<HostArg>;
using HostHandler = std::function<void(const HostArgs&)>;

inline constexpr std::string_view kAppActivity = "AppActivity";
inline constexpr std::string_view kGameServiceManager = "GoogleGameServiceManager";

// One host method the game may call.
struct HostMethod {
    std::string_view className;
    std::string_view methodName;
    std::string_view signature;
};

// Every host method the game calls, in the order of the functions below.
std::span<const HostMethod> hostMethods();

// Host methods by (class, method, signature). Empty until a host registers; a call whose
// method is missing does nothing. Safe to use from any thread; a handler runs outside the
// registry's lock, so it may register or call further methods.
class HostRegistry {
  public:
    // Replaces any handler already registered under the same key.
    void registerMethod(std::string_view className, std::string_view methodName,
                        std::string_view signature, HostHandler handler);
    void unregisterMethod(std::string_view className, std::string_view methodName,
                          std::string_view signature);
    void clear();

    bool has(std::string_view className, std::string_view methodName,
             std::string_view signature) const;
    // Calls the handler if registered; returns whether one was found.
    bool call(std::string_view className, std::string_view methodName, std::string_view signature,
              const HostArgs& args) const;

  private:
    struct Entry {
        std::string key;
        std::shared_ptr<HostHandler> handler;
    };
    static std::string makeKey(std::string_view c, std::string_view m, std::string_view s);

    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// The process-wide registry the bridge functions use.
HostRegistry& hostRegistry();

// ---- Calls into the host (main thread). A null text is passed as "". ----
void showExitDialog();
void removeSplashScreen();
void logEvent(const char* text);
void gotoFacebookPage();
void gotoPrivacyPolicyPage();
void gotoRatingPage();
void gotoBrindlePage();
void showFeedbackWindow();
void shareApp(const char* message, const char* title, const char* subject);
void showLeaderboards();
void showAchievements();
void googleSignIn();
void getLrank();
void getTopLeaderBoradScores();
void jniTimer(int seconds);
void CBJniHintRemainTime();
void showTostMessage();
void updateLeaderboardScore(const char* leaderboardId, int score);
void unlockAchievement(const char* achievementId);

// A text global: the writer replaces the whole text and the reader copies the whole text,
// each under the text's own lock, so a reader never sees half an answer.
class GuardedText {
  public:
    std::string get() const {
        std::lock_guard lock(mutex_);
        return text_;
    }
    void set(std::string text) {
        std::lock_guard lock(mutex_);
        text_ = std::move(text);
    }

  private:
    mutable std::mutex mutex_;
    std::string text_;
};

// ---- Globals written by the host's answers, read by the screens. ----
inline constexpr int kNoHintTimeAnswer = -2;
inline constexpr int kNoLeaderboardScore = -1;

extern std::atomic<bool> googleSignInSuccess;  // false until sign-in succeeds
extern std::atomic<int> hintJNITime;           // kNoHintTimeAnswer until the host answers
extern std::atomic<int> todayDate;             // 0 while not yet known
extern std::atomic<int> dayOfWeek;             // 0 while not yet known
extern GuardedText LeaderRank;                 // "" until answered
extern GuardedText playersData;                // "" until answered
extern std::atomic<int> leaderBoardScore;      // kNoLeaderboardScore until answered

// Puts every global back to its initial value (tests, and a host that restarts).
void resetHostGlobals();

// ---- Callbacks a host calls, from any thread. A null text counts as "". ----
void nativeGoogleSignInSuccess();
void nativeUpdateJNIHintTime(int value);
void nativeUpdateTodayDate(int value);
void nativeUpdateDayOfWeek(int value);
void nativegetLeaderBoardRank(const char* text);
void nativegetPlayersData(const char* text);
// Takes the decimal text (surrounding blanks allowed). A text that is not a whole number
// in int range leaves leaderBoardScore unchanged and is reported on stderr, so a garbled
// answer is never merged into the total as 0.
void nativegetPlayerLeaderboardScore(const char* text);
void nativegetTodayCompleteDate(const char* text);  // accepted and ignored
void nativeEndFlurrySession();                      // does nothing

}  // namespace platform
