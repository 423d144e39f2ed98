// Bridge calls into the host registry, the answer globals and the host callbacks.
#include "platform/bridge/HostBridge.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iostream>

namespace platform {

namespace {

// JNI signatures: the parentheses hold the parameter types, and the V after them means no return
// value.
constexpr std::string_view kVoid = "()V";
constexpr std::string_view kString = "(Ljava/lang/String;)V";

// The signature is part of the registry key, so a host handler registered with a different
// signature is not found. The rows must stay in the order of the Method enum below.
constexpr HostMethod kMethods[] = {
    {kAppActivity, "buildDialog", kVoid},
    {kAppActivity, "removeSplashScreen", kVoid},
    {kAppActivity, "logEvent", kString},
    {kAppActivity, "gotoFacebookPage", kVoid},
    {kAppActivity, "gotoPrivacyPolicyPage", kVoid},
    {kAppActivity, "gotoRatingPage", kVoid},
    {kAppActivity, "gotoBrindlePage", kVoid},
    {kAppActivity, "showFeedbackWindow", kVoid},
    {kAppActivity, "shareApp", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {kAppActivity, "showLeaderboards", kVoid},
    {kAppActivity, "showAchievements", kVoid},
    {kAppActivity, "googleSignIn", kVoid},
    {kAppActivity, "getLrank", kVoid},
    {kAppActivity, "getTopLeaderBoradScores", kVoid},
    {kAppActivity, "jniTimer", "(I)V"},
    {kAppActivity, "CBJniHintRemainTime", kVoid},
    {kAppActivity, "showTostMessage", kVoid},
    {kGameServiceManager, "updateLeaderboardScore", "(Ljava/lang/String;I)V"},
    {kGameServiceManager, "unlockAchievement", kString},
};

// Indexes into kMethods, named so each call site reads as what it calls.
enum Method : std::size_t {
    // Each enumerator is the row number of its method in kMethods, starting at 0. A new method
    // needs its row and its enumerator at the same place in both lists.
    BuildDialog,
    RemoveSplashScreen,
    LogEvent,
    GotoFacebookPage,
    GotoPrivacyPolicyPage,
    GotoRatingPage,
    GotoBrindlePage,
    ShowFeedbackWindow,
    ShareApp,
    ShowLeaderboards,
    ShowAchievements,
    GoogleSignIn,
    GetLrank,
    GetTopLeaderBoradScores,
    JniTimer,
    // The trailing M keeps this apart from the function CBJniHintRemainTime, which would otherwise
    // make the bare name ambiguous.
    CBJniHintRemainTimeM,
    ShowTostMessage,
    UpdateLeaderboardScore,
    UnlockAchievement,
    MethodCount
};
// Catches a row or enumerator added on one side only. Two swapped entries pass unnoticed and would
// call the wrong host method.
static_assert(MethodCount == std::size(kMethods));

// Arguments are appended one by one: GCC 12 warns falsely about a braced list of variants.
template <typename... Args>
void callHost(Method m, Args&&... values) {
    // The values must match the row's signature in number, type and order, as nothing here checks
    // them against it. The result of the registry call is ignored, so with no handler registered
    // the request is silently dropped.
    HostArgs args;
    args.reserve(sizeof...(values));
    (args.emplace_back(std::forward<Args>(values)), ...);
    const HostMethod& hm = kMethods[m];
    hostRegistry().call(hm.className, hm.methodName, hm.signature, args);
}

// Building a std::string from a null pointer is undefined, so null becomes an empty text before it
// reaches a handler.
std::string text(const char* s) {
    return s ? std::string(s) : std::string();
}

}  // namespace

std::span<const HostMethod> hostMethods() {
    return kMethods;
}

std::string HostRegistry::makeKey(std::string_view c, std::string_view m, std::string_view s) {
    // '\n' cannot occur in a class, method or signature name, so keys never collide.
    std::string key;
    // The 2 extra bytes are for the two separators.
    key.reserve(c.size() + m.size() + s.size() + 2);
    key.append(c).append(1, '\n').append(m).append(1, '\n').append(s);
    return key;
}

// One key has at most one handler: registering it again replaces the earlier one in place.
void HostRegistry::registerMethod(std::string_view className, std::string_view methodName,
                                  std::string_view signature, HostHandler handler) {
    std::string key = makeKey(className, methodName, signature);
    // Held by shared_ptr so that a call already under way can keep its handler while the registry
    // replaces or removes the entry.
    auto h = std::make_shared<HostHandler>(std::move(handler));
    std::lock_guard lock(mutex_);
    for (Entry& e : entries_) {
        if (e.key == key) {
            e.handler = std::move(h);
            return;
        }
    }
    entries_.push_back({std::move(key), std::move(h)});
}

// An unknown key is ignored. Removal does not wait for a running call, which finishes on its own
// reference to the handler.
void HostRegistry::unregisterMethod(std::string_view className, std::string_view methodName,
                                    std::string_view signature) {
    std::string key = makeKey(className, methodName, signature);
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.key == key; });
}

void HostRegistry::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

bool HostRegistry::has(std::string_view className, std::string_view methodName,
                       std::string_view signature) const {
    std::string key = makeKey(className, methodName, signature);
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.key == key; });
}

// Looks the handler up under the lock but runs it after the lock is released, so a handler may
// itself register, remove or call methods without deadlocking. Returns false when nothing was run.
bool HostRegistry::call(std::string_view className, std::string_view methodName,
                        std::string_view signature, const HostArgs& args) const {
    std::shared_ptr<HostHandler> handler;
    {
        std::string key = makeKey(className, methodName, signature);
        std::lock_guard lock(mutex_);
        for (const Entry& e : entries_) {
            if (e.key == key) {
                handler = e.handler;
                break;
            }
        }
    }
    // An entry whose handler is empty is treated like a missing one, as there is nothing to
    // invoke.
    if (!handler || !*handler) {
        return false;
    }
    (*handler)(args);
    return true;
}

HostRegistry& hostRegistry() {
    // Built on first use, so it is ready even for code that runs during static initialisation, and
    // the language guarantees a single construction across threads.
    static HostRegistry registry;
    return registry;
}

void showExitDialog() {
    callHost(BuildDialog);
}
void removeSplashScreen() {
    callHost(RemoveSplashScreen);
}
void logEvent(const char* t) {
    callHost(LogEvent, text(t));
}
void gotoFacebookPage() {
    callHost(GotoFacebookPage);
}
void gotoPrivacyPolicyPage() {
    callHost(GotoPrivacyPolicyPage);
}
void gotoRatingPage() {
    callHost(GotoRatingPage);
}
void gotoBrindlePage() {
    callHost(GotoBrindlePage);
}
void showFeedbackWindow() {
    callHost(ShowFeedbackWindow);
}
// All three parameters are strings, so a changed order would still match the signature; handlers
// receive message, title, subject.
void shareApp(const char* message, const char* title, const char* subject) {
    callHost(ShareApp, text(message), text(title), text(subject));
}
void showLeaderboards() {
    callHost(ShowLeaderboards);
}
void showAchievements() {
    callHost(ShowAchievements);
}
void googleSignIn() {
    callHost(GoogleSignIn);
}
void getLrank() {
    callHost(GetLrank);
}
void getTopLeaderBoradScores() {
    callHost(GetTopLeaderBoradScores);
}
void jniTimer(int seconds) {
    callHost(JniTimer, seconds);
}
void CBJniHintRemainTime() {
    callHost(CBJniHintRemainTimeM);
}
void showTostMessage() {
    callHost(ShowTostMessage);
}
// The id goes first and the score second, as the (String, int) signature in the table requires.
void updateLeaderboardScore(const char* leaderboardId, int score) {
    callHost(UpdateLeaderboardScore, text(leaderboardId), score);
}
void unlockAchievement(const char* achievementId) {
    callHost(UnlockAchievement, text(achievementId));
}

// The latest answers of the host, written by the native callbacks below. Atomics and GuardedText
// allow the writer and the readers to be on different threads. The kNo... markers stand for "not
// answered yet".
std::atomic<bool> googleSignInSuccess{false};
std::atomic<int> hintJNITime{kNoHintTimeAnswer};
std::atomic<int> todayDate{0};
std::atomic<int> dayOfWeek{0};
GuardedText LeaderRank;
GuardedText playersData;
std::atomic<int> leaderBoardScore{kNoLeaderboardScore};

// Puts back the initial values of the definitions above, so a new global must be added here too.
// The stores are separate, so a reader on another thread can see a half-reset state.
void resetHostGlobals() {
    googleSignInSuccess = false;
    hintJNITime = kNoHintTimeAnswer;
    todayDate = 0;
    dayOfWeek = 0;
    LeaderRank.set({});
    playersData.set({});
    leaderBoardScore = kNoLeaderboardScore;
}

// Only ever raises the flag; it stays true until it is reset elsewhere.
void nativeGoogleSignInSuccess() {
    googleSignInSuccess = true;
}
void nativeUpdateJNIHintTime(int value) {
    hintJNITime = value;
}
void nativeUpdateTodayDate(int value) {
    todayDate = value;
}
void nativeUpdateDayOfWeek(int value) {
    dayOfWeek = value;
}
// A null answer clears the stored text instead of keeping the previous one.
void nativegetLeaderBoardRank(const char* t) {
    LeaderRank.set(text(t));
}
void nativegetPlayersData(const char* t) {
    playersData.set(text(t));
}

// The score arrives as text. " +1200 " is trimmed to "1200" and stored as 1200. An empty, null,
// malformed or out-of-range answer is logged and the previous score is kept.
void nativegetPlayerLeaderboardScore(const char* t) {
    std::string_view s = t ? std::string_view(t) : std::string_view();
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    // from_chars takes a leading minus but not a plus, so the plus is removed by hand.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars stops quietly at the first character it cannot use: "12.5" yields 12 with end at
    // the dot. Requiring end to be the end of the text rejects such partial numbers.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) {
        std::cerr << "host bridge: ignoring leaderboard score answer \"" << (t ? t : "")
                  << "\": not a whole number\n";
        return;
    }
    leaderBoardScore = value;
}

// These two callbacks accept the host's call and change no state.
void nativegetTodayCompleteDate(const char*) {}
void nativeEndFlurrySession() {}

}  // namespace platform
