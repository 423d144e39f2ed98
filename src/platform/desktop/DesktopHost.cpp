// The desktop host: dates, the hint countdown hand-over, pages, sharing and local game services.
#include "platform/desktop/DesktopHost.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

// Answers the game's host calls with store entries, toasts, started programs and callbacks into
// the bridge. install binds the host methods to handle, which picks a branch by method name;
// whatever the game waits for goes back through post and ends up in the bridge's globals. Sign-in,
// the hint countdown, scores and achievements are read from the settings store at each request, so
// the host keeps no copy that could go stale. The free functions hold the rules that need no host
// object: dates, ranking, name cleaning and which addresses may be opened. Children started for
// pages are kept in a mutex-guarded list until a later start reaps them.
extern char** environ;

namespace platform::desktop {

namespace {

using Json = nlohmann::json;

// Counted in characters, not bytes: a name of 24 four-byte sequences takes 96 bytes.
constexpr std::size_t kMaxNameChars = 24;
constexpr std::size_t kLeaderboardToastRows = 5;

// The text with its first "%d" replaced by `number` (a translation without one stays as it
// is).
std::string withNumber(std::string text, const std::string& number) {
    // The text is never used as a printf format, so other percent signs in a translation stand as
    // they are.
    auto at = text.find("%d");
    if (at != std::string::npos) {
        text.replace(at, 2, number);
    }
    return text;
}

// Strips blanks, tabs and line ends from both ends and leaves those inside alone. A text of
// nothing else gives "", which has to be returned early because there is no first position to cut
// from.
std::string trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(first, last - first + 1));
}

// Children started by spawnDetached that have not been reaped yet.
std::mutex& childrenMutex() {
    static std::mutex m;
    return m;
}
// Read and change this list only with childrenMutex held.
std::vector<pid_t>& children() {
    static std::vector<pid_t> v;
    return v;
}

// Asks after each listed pid by itself rather than any child, so children started elsewhere in the
// program keep their exit status for whoever waits for them.
void reapFinishedChildren() {
    std::lock_guard lock(childrenMutex());
    auto& list = children();
    std::erase_if(list, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child is still running and stays listed. Its pid means it has
        // just been reaped, and -1 that it can't be waited for; both leave the list.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

// The fallback also sets the type expected: an object for leaderboards, an array for achievements.
// Damaged text is only reported here, not erased; it stays in the store until the next write under
// that key.
Json readJson(const engine::SettingsStore& store, std::string_view key, Json fallback) {
    std::string text = store.getStringForKey(key, "");
    if (text.empty()) {
        return fallback;
    }
    // The false turns exceptions off, so a parse failure comes back as a discarded value, tested
    // below.
    Json value = Json::parse(text, nullptr, false);
    if (value.is_discarded() || value.type() != fallback.type()) {
        std::cerr << "desktop host: stored " << key << " is damaged; starting it afresh\n";
        return fallback;
    }
    return value;
}

// Texts from outside (names, ids) may hold bytes that are not UTF-8; they are stored with a
// replacement character instead of failing the write.
std::string dumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Whole UTF-8 sequences kept, any other byte replaced by '?'.
std::string validUtf8(std::string_view s) {
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the sequence length. 0 marks a byte that can't start one, such as a
        // continuation byte met on its own.
        std::size_t len = c < 0x80           ? 1
                          : (c >> 5) == 0x6  ? 2
                          : (c >> 4) == 0xE  ? 3
                          : (c >> 3) == 0x1E ? 4
                                             : 0;
        // The length is checked against the end first, so the loop below can't read past the text.
        // 0xC0 and 0xC1 are refused because they could only start overlong two-byte forms.
        bool ok = len > 0 && i + len <= s.size() && !(len == 2 && c < 0xC2);
        for (std::size_t k = 1; ok && k < len; ++k) {
            ok = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        if (ok) {
            out.append(s.substr(i, len));
            i += len;
        } else {
            out += '?';
            // Moves on by one byte, not by the expected length, so a good character right after a
            // broken one is kept: 0xE2 followed by "ab" gives "?ab".
            ++i;
        }
    }
    return out;
}

// A missing argument and one of the wrong type both read as "", so callers can't tell them from an
// empty text.
std::string argText(const HostArgs& args, std::size_t i) {
    if (i < args.size()) {
        if (const auto* s = std::get_if<std::string>(&args[i])) {
            return *s;
        }
    }
    return {};
}

// Leaves `out` untouched when it returns false. Unlike argText it reports a missing value, since 0
// is a valid number of seconds and a valid score.
bool argInt(const HostArgs& args, std::size_t i, int& out) {
    if (i < args.size()) {
        if (const auto* v = std::get_if<int>(&args[i])) {
            out = *v;
            return true;
        }
    }
    return false;
}

}  // namespace

LocalDate localDate(std::int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr) {
        // Gives 0 for both fields, the value the bridge's globals use for "not yet known".
        return {};
    }
    // tm counts years from 1900, months from 0 and weekdays from Sunday = 0. A tm_mon of 2 and
    // tm_mday of 9 add 309 to the year's part; a tm_wday of 6 becomes 7.
    return {(tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday, tm.tm_wday + 1};
}

// With 30 seconds handed over at 100: at 110 there are 20 left, at 90 (clock set back) the elapsed
// time counts as 0 and 30 are left, at 200 the -70 is clamped to 0.
int remainingHintSeconds(std::int64_t handoverTime, int seconds, std::int64_t now) {
    if (seconds <= 0) {
        return 0;
    }
    std::int64_t elapsed = std::max<std::int64_t>(0, now - handoverTime);
    std::int64_t left = static_cast<std::int64_t>(seconds) - elapsed;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, seconds));
}

std::vector<RankedEntry> rankEntries(const std::vector<std::pair<std::string, int>>& scores) {
    std::vector<RankedEntry> out;
    out.reserve(scores.size());
    for (const auto& [name, score] : scores) {
        out.push_back({0, name, score});
    }
    // Names break ties, so the order of entries doesn't depend on the order in which the scores
    // were stored.
    std::stable_sort(out.begin(), out.end(), [](const RankedEntry& a, const RankedEntry& b) {
        if (a.score != b.score) {
            return a.score > b.score;
        }
        return a.name < b.name;
    });
    // An entry that ties takes the rank of the one before; otherwise the rank is its position.
    // Scores 90, 80, 80, 70 get ranks 1, 2, 2, 4. This relies on the sort above having put equal
    // scores side by side.
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool tie = i > 0 && out[i].score == out[i - 1].score;
        out[i].rank = tie ? out[i - 1].rank : static_cast<int>(i) + 1;
    }
    return out;
}

std::string formatPlayersData(const std::vector<RankedEntry>& entries) {
    std::string text;
    for (const auto& e : entries) {
        // Names are cleaned here as well, because '_' and '#' separate fields and records. Rank 1,
        // name "Ann_B" and score 90 give "1_Ann B_90_#".
        text += std::to_string(e.rank) + "_" + sanitizePlayerName(e.name) + "_" +
                std::to_string(e.score) + "_#";
    }
    return text;
}

std::string sanitizePlayerName(std::string_view name) {
    std::string clean;
    for (char c : validUtf8(name)) {
        unsigned char u = static_cast<unsigned char>(c);
        // Works byte by byte, which can't damage longer sequences: all their bytes are 0x80 or
        // above, and the characters replaced here are all below that.
        clean += (c == '_' || c == '#' || u < 0x20 || u == 0x7f) ? ' ' : c;
    }
    clean = trim(clean);
    // Cut after kMaxNameChars characters, never inside a UTF-8 sequence.
    std::size_t chars = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        // Continuation bytes have the top bits 10, so only the first byte of a character is
        // counted. The cut falls on the first byte of character 25, after which a blank may be
        // left at the end; hence the second trim.
        if ((static_cast<unsigned char>(clean[i]) & 0xC0) != 0x80) {
            if (chars == kMaxNameChars) {
                clean.resize(i);
                clean = trim(clean);
                break;
            }
            ++chars;
        }
    }
    return clean.empty() ? std::string("Player") : clean;
}

std::string systemPlayerName() {
    // getpwuid_r puts the strings that pw points to in this buffer, so it must live until the name
    // has been copied out.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* found = nullptr;
    // A return of 0 with `found` still null means the user has no account entry. That case, like
    // an error, goes on to $USER.
    if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found) {
        std::string gecos = found->pw_gecos ? found->pw_gecos : "";
        // The full name is the part of the field before the first comma; without a comma, the
        // whole field is taken.
        std::string full = trim(gecos.substr(0, gecos.find(',')));
        if (!full.empty()) {
            return sanitizePlayerName(full);
        }
        if (found->pw_name && *found->pw_name) {
            return sanitizePlayerName(found->pw_name);
        }
    }
    const char* user = std::getenv("USER");
    return sanitizePlayerName(user ? user : "");
}

bool isOpenableUrl(std::string_view url) {
    constexpr std::string_view schemes[] = {"https://", "http://", "mailto:"};
    bool known = std::any_of(std::begin(schemes), std::end(schemes), [&](std::string_view s) {
        return url.size() > s.size() && url.substr(0, s.size()) == s;
    });
    if (!known) {
        return false;
    }
    return std::none_of(url.begin(), url.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Sizes are compared first because this form of std::equal reads as many characters from b as
    // a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char above 0x7F may hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// Plain http passes isOpenableUrl but is refused here, as it matches neither branch below.
bool isOwnAddress(std::string_view url) {
    if (!isOpenableUrl(url)) {
        return false;
    }
    constexpr std::string_view https = "https://", mailto = "mailto:";
    if (url.substr(0, https.size()) == https) {
        std::string_view rest = url.substr(https.size());
        // Everything up to the first '/', '?' or '#' counts as the host. A user name or port
        // therefore stays in it and makes the comparison fail.
        std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
        return std::any_of(std::begin(OWN_HOSTS), std::end(OWN_HOSTS),
                           [&](std::string_view own) { return equalsIgnoringCase(host, own); });
    }
    if (url.substr(0, mailto.size()) != mailto) {
        return false;
    }
    std::string_view rest = url.substr(mailto.size());
    auto q = rest.find('?');
    // The whole part before '?' must match, so a list of several recipients is refused too.
    if (!equalsIgnoringCase(rest.substr(0, q), OWN_MAIL)) {
        return false;
    }
    if (q == std::string_view::npos) {
        return true;
    }
    // Only a subject and a body: no attach=, no cc/bcc/to adding other recipients.
    std::string_view fields = rest.substr(q + 1);
    // Goes through the fields between '&' signs. Names are compared undecoded, so a
    // percent-encoded name is refused, and so is an empty field between two '&'. A single '&' at
    // the end leaves nothing to check and passes.
    while (!fields.empty()) {
        auto amp = fields.find('&');
        std::string_view field = fields.substr(0, amp);
        std::string_view name = field.substr(0, field.find('='));
        if (!equalsIgnoringCase(name, "subject") && !equalsIgnoringCase(name, "body")) {
            return false;
        }
        if (amp == std::string_view::npos) {
            break;
        }
        fields.remove_prefix(amp + 1);
    }
    return true;
}

// True says only that the child was started. Its exit status is dropped when it is reaped, so a
// program that starts and then fails goes unnoticed here.
bool spawnDetached(const std::vector<std::string>& argv) {
    reapFinishedChildren();
    if (argv.empty()) {
        return false;
    }
    // These pointers lead into argv's own strings, which must stay unchanged until the spawn
    // returns. The list has to end in a null pointer.
    std::vector<char*> raw;
    raw.reserve(argv.size() + 1);
    for (const auto& a : argv) {
        raw.push_back(const_cast<char*>(a.c_str()));
    }
    raw.push_back(nullptr);
    pid_t pid = 0;
#ifdef __EMSCRIPTEN__
    int rc = ENOSYS;  // a browser page starts no programs (links go to the page instead)
#else
    // posix_spawnp returns the error number itself, so the message below uses rc, not errno.
    int rc = posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
#endif
    if (rc != 0) {
        std::cerr << "desktop host: could not start " << argv[0] << ": " << std::strerror(rc)
                  << "\n";
        return false;
    }
    std::lock_guard lock(childrenMutex());
    children().push_back(pid);
    return true;
}

DesktopHost::DesktopHost(engine::SettingsStore& store, Services services,
                         std::string totalScoreLeaderboard)
    : store_(store),
      services_(std::move(services)),
      totalScoreLeaderboard_(std::move(totalScoreLeaderboard)) {
    // Reads services_ and not the parameter, which has been moved from by now. The name is fixed
    // for the host's lifetime and is the key of the player's scores, so a different name starts a
    // separate entry.
    playerName_ = services_.playerName.empty() ? systemPlayerName()
                                               : sanitizePlayerName(services_.playerName);
    if (!services_.runProgram) {
        // With this default in place openPage can call runProgram without testing it.
        services_.runProgram = spawnDetached;
    }
}

// The registered handlers hold `this`, so they must go before the host does; the registry in turn
// must outlive the host. Tasks already posted capture only values and may still run afterwards.
DesktopHost::~DesktopHost() {
    if (registry_) {
        for (const HostMethod& m : hostMethods()) {
            registry_->unregisterMethod(m.className, m.methodName, m.signature);
        }
    }
}

void DesktopHost::install(HostRegistry& registry) {
    registry_ = &registry;
    for (const HostMethod& m : hostMethods()) {
        // Each handler owns a copy of the method name. Class and signature serve only as the
        // registry key and don't reach handle.
        std::string method(m.methodName);
        registry.registerMethod(m.className, m.methodName, m.signature,
                                [this, method](const HostArgs& args) { handle(method, args); });
    }
    // Comes after the registration: with no post service these answers run at once, and by then
    // the host's methods can already be called.
    refreshDate();
    if (store_.getBoolForKey(keys::SIGNED_IN, false)) {
        post([] { nativeGoogleSignInSuccess(); });
    }
}

void DesktopHost::refreshDate() {
    LocalDate d = localDate(now());
    // Date and weekday travel in one task, so the main loop can't run a frame between the two
    // updates.
    post([d] {
        nativeUpdateTodayDate(d.date);
        nativeUpdateDayOfWeek(d.dayOfWeek);
    });
}

std::int64_t DesktopHost::now() const {
    if (services_.wallClock) {
        return services_.wallClock();
    }
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void DesktopHost::post(std::function<void()> task) {
    if (services_.post) {
        services_.post(std::move(task));
    } else {
        // Without a post service the answer arrives before the asking call returns, so callers
        // shouldn't change state after posting.
        task();
    }
}

std::string DesktopHost::localized(HostText which, std::string_view fallback) const {
    std::string text = services_.texts ? services_.texts->text(which) : std::string();
    // An empty text from the provider counts as no translation, just like having no provider.
    return text.empty() ? std::string(fallback) : text;
}

std::string DesktopHost::shownNumber(int value) const {
    return services_.texts ? services_.texts->number(value) : std::to_string(value);
}

void DesktopHost::showToastText(const std::string& text) {
    if (services_.showToast) {
        services_.showToast(text);
    }
}

void DesktopHost::toast(HostText which, std::string_view fallback) {
    showToastText(localized(which, fallback));
}

// The built-in address goes through the same check as a stored one, so changing a default page's
// host means changing OWN_HOSTS as well. A refused address is only reported on stderr: there is no
// toast and no return to the built-in page.
void DesktopHost::openPage(std::string_view key, std::string_view fallback) {
    std::string url = trim(store_.getStringForKey(key, fallback));
    if (!isOwnAddress(url)) {
        // The first bytes only: the stored text may be anything, of any length.
        std::cerr << "desktop host: " << key << " is not one of the game's own pages: \""
                  << url.substr(0, 80) << (url.size() > 80 ? "…" : "") << "\"; opening nothing\n";
        return;
    }
    // The address is an argument of its own and no shell takes part, so characters such as '&'
    // need no quoting.
    if (!services_.runProgram({"xdg-open", url})) {
        toast(HostText::BrowserFailed, "Could not open the web browser.");
    }
}

// Replaces any earlier countdown. A negative value also erases the stored one, while 0 is stored
// and makes the next question answer 0.
void DesktopHost::handOverHintTime(int seconds) {
    if (seconds < 0) {
        std::cerr << "desktop host: hint countdown of " << seconds << " s ignored\n";
        store_.deleteValueForKey(keys::HINT_HANDOVER_TIME);
        store_.deleteValueForKey(keys::HINT_HANDOVER_SECONDS);
        return;
    }
    store_.setStringForKey(keys::HINT_HANDOVER_TIME, std::to_string(now()));
    store_.setIntegerForKey(keys::HINT_HANDOVER_SECONDS, seconds);
}

// With 60 seconds handed over, a question 45 seconds later answers 15 and keeps the entry. One
// after 60 seconds or more answers 0 and deletes it, so the question after that answers -1.
void DesktopHost::answerHintTime() {
    // -1: no countdown handed over; 0: it has run out; else the seconds left.
    int answer = -1;
    std::string when = store_.getStringForKey(keys::HINT_HANDOVER_TIME, "");
    // The default of -1 makes a missing count fail the test below; both keys are needed for a
    // countdown.
    int seconds = store_.getIntegerForKey(keys::HINT_HANDOVER_SECONDS, -1);
    if (!when.empty() && seconds >= 0) {
        std::int64_t t = 0;
        auto [end, ec] = std::from_chars(when.data(), when.data() + when.size(), t);
        // The number must take up the whole text: "12x" parses as 12 but stops early and counts as
        // damaged.
        if (ec == std::errc() && end == when.data() + when.size()) {
            answer = remainingHintSeconds(t, seconds, now());
        } else {
            std::cerr << "desktop host: stored hint hand-over time is damaged; no countdown\n";
        }
    }
    // A countdown that has run out has given its hint: forget it so it is given once.
    // One still running stays, so a game closed on the board still has its deadline.
    if (answer <= 0) {
        store_.deleteValueForKey(keys::HINT_HANDOVER_TIME);
        store_.deleteValueForKey(keys::HINT_HANDOVER_SECONDS);
    }
    post([answer] { nativeUpdateJNIHintTime(answer); });
}

// An unknown id, or a board that isn't an object, gives an empty list. Entries whose score isn't
// an integer are left out, and ranks are worked out afresh on each call.
std::vector<RankedEntry> DesktopHost::leaderboard(std::string_view id) const {
    Json boards = readJson(store_, keys::LEADERBOARDS, Json::object());
    std::vector<std::pair<std::string, int>> scores;
    auto it = boards.find(std::string(id));
    if (it != boards.end() && it->is_object()) {
        for (const auto& [name, score] : it->items()) {
            if (score.is_number_integer()) {
                scores.emplace_back(name, score.get<int>());
            }
        }
    }
    return rankEntries(scores);
}

std::vector<std::string> DesktopHost::achievements() const {
    Json list = readJson(store_, keys::ACHIEVEMENTS, Json::array());
    std::vector<std::string> out;
    for (const auto& v : list) {
        if (v.is_string()) {
            out.push_back(v.get<std::string>());
        }
    }
    return out;
}

void DesktopHost::submitScore(const std::string& id, int score) {
    if (id.empty()) {
        std::cerr << "desktop host: score " << score << " for an unnamed leaderboard ignored\n";
        return;
    }
    Json boards = readJson(store_, keys::LEADERBOARDS, Json::object());
    // Indexing adds a null entry for a new id, which the test below turns into an object. `board`
    // refers into `boards`, so changing it changes the document that is written back.
    Json& board = boards[id];
    if (!board.is_object()) {
        board = Json::object();
    }
    // Game services keep each player's best score.
    auto it = board.find(playerName_);
    // The first score is stored whatever its value. After that only a higher one counts: with a
    // best of 120, 90 and 120 write nothing and 150 replaces it.
    if (it == board.end() || !it->is_number_integer() || it->get<int>() < score) {
        board[playerName_] = score;
        store_.setStringForKey(keys::LEADERBOARDS, dumpJson(boards));
    }
}

void DesktopHost::unlock(const std::string& id) {
    if (id.empty()) {
        return;
    }
    Json list = readJson(store_, keys::ACHIEVEMENTS, Json::array());
    for (const auto& v : list) {
        if (v.is_string() && v.get<std::string>() == id) {
            return;  // the game sends unlocks again on every completion; say it once
        }
    }
    list.push_back(id);
    // Stored before the toast is shown; the stored id is what keeps a repeated unlock silent.
    store_.setStringForKey(keys::ACHIEVEMENTS, dumpJson(list));
    toast(HostText::AchievementUnlocked, "Achievement unlocked!");
}

// Compares against the method names listed by hostMethods(), odd spellings included, so a name has
// to change in both places. An unknown name falls through every branch and does nothing.
void DesktopHost::handle(std::string_view method, const HostArgs& args) {
    if (method == "buildDialog") {
        if (services_.quit) {
            services_.quit();
        }
    } else if (method == "removeSplashScreen") {
        // No splash screen on the desktop.
    } else if (method == "logEvent") {
        if (services_.analytics) {
            services_.analytics(argText(args, 0));
        }
    } else if (method == "gotoFacebookPage") {
        openPage(keys::URL_SOCIAL, defaults::URL_SOCIAL);
    } else if (method == "gotoPrivacyPolicyPage") {
        openPage(keys::URL_PRIVACY, defaults::URL_PRIVACY);
    } else if (method == "gotoRatingPage") {
        openPage(keys::URL_RATING, defaults::URL_RATING);
    } else if (method == "gotoBrindlePage") {
        openPage(keys::URL_SIBLING_GAME, defaults::URL_SIBLING_GAME);
    } else if (method == "showFeedbackWindow") {
        openPage(keys::URL_FEEDBACK, defaults::URL_FEEDBACK);
    } else if (method == "shareApp") {
        std::string message = argText(args, 0);
        // A missing share service and one that declines the text both lead to the clipboard. The
        // toast then tells whether the copy worked; a missing clipboard service counts as failed.
        if (services_.share && services_.share(message)) {
            return;
        }
        bool copied = services_.setClipboard && services_.setClipboard(message);
        if (copied) {
            toast(HostText::ShareCopied, "Message copied to the clipboard.");
        } else {
            toast(HostText::ShareFailed, "Could not copy the message to the clipboard.");
        }
    } else if (method == "showLeaderboards") {
        auto entries = leaderboard(totalScoreLeaderboard_);
        std::string text = localized(HostText::Leaderboard, "Leaderboard");
        if (entries.empty()) {
            text.append("\n").append(
                localized(HostText::LeaderboardEmpty, "Finish a game to get ranked."));
        }
        // Limits the rows, not the ranks: five players tied for first fill the toast, each shown
        // with rank 1.
        for (std::size_t i = 0; i < entries.size() && i < kLeaderboardToastRows; ++i) {
            text.append("\n").append(shownNumber(entries[i].rank)).append(". ");
            text.append(entries[i].name).append("  ").append(shownNumber(entries[i].score));
        }
        showToastText(text);
    } else if (method == "showAchievements") {
        std::string format = localized(HostText::AchievementsCount, "Achievements unlocked: %d");
        // The number is formatted first and put in as text, so the player's language decides its
        // digits.
        showToastText(withNumber(format, shownNumber(static_cast<int>(achievements().size()))));
    } else if (method == "googleSignIn") {
        // Writes the flag only the first time but answers every request, so the game may ask again
        // at will.
        if (!store_.getBoolForKey(keys::SIGNED_IN, false)) {
            store_.setBoolForKey(keys::SIGNED_IN, true);
        }
        post([] { nativeGoogleSignInSuccess(); });
    } else if (method == "getLrank") {
        // The player's name once they have a score; "false" while they have none.
        auto entries = leaderboard(totalScoreLeaderboard_);
        // Compares with the same cleaned name that submitScore uses as its key.
        bool ranked = std::any_of(entries.begin(), entries.end(),
                                  [&](const RankedEntry& e) { return e.name == playerName_; });
        std::string answer = ranked ? playerName_ : std::string("false");
        post([answer] { nativegetLeaderBoardRank(answer.c_str()); });
    } else if (method == "getTopLeaderBoradScores") {
        std::string answer = formatPlayersData(leaderboard(totalScoreLeaderboard_));
        post([answer] { nativegetPlayersData(answer.c_str()); });
    } else if (method == "jniTimer") {
        int seconds = 0;
        // Without a whole number as first argument nothing happens, and a countdown stored earlier
        // stays as it is.
        if (argInt(args, 0, seconds)) {
            handOverHintTime(seconds);
        }
    } else if (method == "CBJniHintRemainTime") {
        answerHintTime();
    } else if (method == "showTostMessage") {
        toast(HostText::DailyReward, "Your free daily hints are here!");
    } else if (method == "updateLeaderboardScore") {
        int score = 0;
        // The score is the second argument and the id the first. Without a valid score nothing is
        // submitted, so a malformed call can't enter a 0.
        if (argInt(args, 1, score)) {
            submitScore(argText(args, 0), score);
        }
    } else if (method == "unlockAchievement") {
        unlock(argText(args, 0));
    }
}

}  // namespace platform::desktop
