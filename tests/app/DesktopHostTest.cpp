// The desktop host's answers, reached through the host bridge as the game reaches them.
#include "platform/desktop/DesktopHost.h"

#include <gtest/gtest.h>

#include <ctime>
#include <deque>
#include <functional>
#include <map>

#include "app/HostTexts.h"
#include "engine/base/SettingsStore.h"
#include "platform/bridge/HostBridge.h"

namespace {

using namespace platform;
using namespace platform::desktop;

// A host on an in-memory store with a hand-driven clock, a frame queue and recorders.
struct HostFixture : ::testing::Test {
    // Lives longer than any one host: start() puts a new host on this same store, which is how the
    // tests imitate a restart.
    engine::MemorySettingsStore store;
    // Tasks the host posts wait here until runFrame() runs them, so a test can check the state
    // before and after an answer.
    std::deque<std::function<void()>> frame;
    std::vector<std::string> toasts;
    // Holds the argument list of each program start; nothing is really launched.
    std::vector<std::vector<std::string>> programs;
    std::string clipboard;
    // This flag and the next are what the matching services return, so a test can make either of
    // them fail.
    bool clipboardWorks = true;
    bool programsWork = true;
    // The std::less<> comparison allows a lookup by string_view without building a std::string.
    std::map<std::string, std::string, std::less<>> texts;  // the language file's texts
    bool quitRequested = false;
    // In seconds. The host reads it through a callback, so adding to it moves time forward for a
    // running host.
    std::int64_t clock = 1'800'000'000;
    HostRegistry registry;  // never the process-wide one: only the globals are shared
    // Declared last, so it is destroyed first: its services call back into the members above.
    std::unique_ptr<DesktopHost> host;

    void SetUp() override {
        // The globals belong to the whole process and may hold answers from an earlier test, so
        // they are cleared before a host can write new ones.
        resetHostGlobals();
        start();
    }
    void TearDown() override {
        // The host goes while its store and registry still exist, and the globals are cleared
        // after it.
        host.reset();
        resetHostGlobals();
    }

    Services services() {
        Services s;
        s.post = [this](std::function<void()> t) { frame.push_back(std::move(t)); };
        s.showToast = [this](const std::string& t) { toasts.push_back(t); };
        s.setClipboard = [this](const std::string& t) {
            // The text is recorded even when the copy is reported as failed.
            clipboard = t;
            return clipboardWorks;
        };
        s.runProgram = [this](const std::vector<std::string>& argv) {
            programs.push_back(argv);
            return programsWork;
        };
        // The game's own provider, over this fixture's language file.
        s.texts = std::make_shared<app::LocalizedHostTexts>([this](std::string_view key) {
            auto it = texts.find(key);
            // An empty text means the key is missing, and the toast then falls back to English.
            // The map is read on each call, so a test can change the language while the host runs.
            return it == texts.end() ? std::string() : it->second;
        });
        s.wallClock = [this] { return clock; };
        s.quit = [this] { quitRequested = true; };
        s.playerName = "Ada";
        return s;
    }
    // Starting the program again: a new host over the same store.
    void start() {
        // The old host is removed before the new one registers; otherwise its removal could come
        // after the new host's entries were made.
        host.reset();
        host = std::make_unique<DesktopHost>(store, services(), "TOTAL");
        host->install(registry);
        // The host posts its first answers, such as the date, so one frame is needed before they
        // can be read.
        runFrame();
    }
    void runFrame() {
        // The queue is taken out first. A task that posts another one then adds it to the next
        // frame and does not disturb the loop below.
        auto tasks = std::move(frame);
        // A moved-from container has no guaranteed content, so it is emptied explicitly.
        frame.clear();
        for (auto& t : tasks) {
            t();
        }
    }
    // Looks up the class and signature by method name, so tests pass only the name and arguments.
    // The call only has to find its method; answers still wait for runFrame().
    void call(std::string_view method, HostArgs args = {}) {
        for (const HostMethod& m : hostMethods()) {
            if (m.methodName == method) {
                ASSERT_TRUE(registry.call(m.className, m.methodName, m.signature, args)) << method;
                return;
            }
        }
        // A misspelled name fails the test instead of quietly calling nothing.
        FAIL() << "no host method " << method;
    }
};

TEST_F(HostFixture, AnswersEveryMethodTheGameCalls) {
    for (const HostMethod& m : hostMethods()) {
        EXPECT_TRUE(registry.has(m.className, m.methodName, m.signature)) << m.methodName;
    }
    // Destroying the host must also take its methods out of the registry, or later calls would
    // reach an object that is gone.
    host.reset();
    for (const HostMethod& m : hostMethods()) {
        EXPECT_FALSE(registry.has(m.className, m.methodName, m.signature)) << m.methodName;
    }
}

// The game's own bridge functions reach the host installed in the process-wide registry.
TEST_F(HostFixture, GameSideBridgeCallsReachTheInstalledHost) {
    // The fixture's own host goes first, because both would write to the same globals.
    host.reset();
    host = std::make_unique<DesktopHost>(store, services(), "TOTAL");
    host->install();  // hostRegistry()
    runFrame();
    platform::jniTimer(90);
    clock += 30;
    platform::CBJniHintRemainTime();
    platform::updateLeaderboardScore("TOTAL", 4321);
    platform::getTopLeaderBoradScores();
    platform::shareApp("msg", "title", "subject");
    runFrame();
    // 90 seconds were handed over and 30 have passed, which leaves 60.
    EXPECT_EQ(hintJNITime.load(), 60);
    // One record is rank, name and score, each followed by "_", and then "#".
    EXPECT_EQ(playersData.get(), "1_Ada_4321_#");
    EXPECT_EQ(clipboard, "msg");
    host.reset();  // leaves the process-wide registry empty again
    for (const HostMethod& m : hostMethods()) {
        EXPECT_FALSE(hostRegistry().has(m.className, m.methodName, m.signature)) << m.methodName;
    }
}

// The date is packed as year * 10000 + month * 100 + day, so 23 December 2026 is 20261223. Days of
// the week run from 1 for Sunday to 7 for Saturday.
TEST(DesktopDate, IsYearMonthDayAndSundayFirst) {
    // Local noon of known days, so no time zone moves the date.
    struct Case {
        int year, month, day, date, dayOfWeek;
    } cases[] = {
        {2026, 12, 23, 20261223, 4},  // Wednesday
        {2026, 12, 26, 20261226, 7},  // Saturday
        {2026, 12, 27, 20261227, 1},  // Sunday
        {2024, 2, 29, 20240229, 5},   // Thursday, leap day
        {2000, 1, 1, 20000101, 7},
    };
    for (const Case& c : cases) {
        std::tm tm{};
        // std::tm counts years from 1900 and months from 0.
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.month - 1;
        tm.tm_mday = c.day;
        tm.tm_hour = 12;
        // A negative value lets mktime find out whether daylight saving time applies on that day.
        tm.tm_isdst = -1;
        LocalDate d = localDate(std::mktime(&tm));
        EXPECT_EQ(d.date, c.date);
        EXPECT_EQ(d.dayOfWeek, c.dayOfWeek) << c.date;
    }
}

TEST_F(HostFixture, PostsTheDateAtStartAndOnRefresh) {
    // The expected date comes from the same clock and time zone, so the test holds wherever it
    // runs.
    LocalDate expected = localDate(clock);
    EXPECT_EQ(todayDate.load(), expected.date);
    EXPECT_EQ(dayOfWeek.load(), expected.dayOfWeek);

    // Cleared so that the later check can only pass on a newly posted date.
    todayDate = 0;
    clock += 24 * 3600;
    host->refreshDate();
    EXPECT_EQ(todayDate.load(), 0) << "answers arrive at the next frame, not inside the call";
    runFrame();
    EXPECT_EQ(todayDate.load(), localDate(clock).date);
}

// The result is handover + seconds - now, kept between 0 and seconds: 1000 + 300 - 1050 gives 250.
// At 900, before the handover, the sum would be 400 and is held at 300.
TEST(DesktopHintTime, RemainingSecondsTable) {
    struct Case {
        std::int64_t handover;
        int seconds;
        std::int64_t now;
        int left;
    } cases[] = {
        {1000, 300, 1000, 300}, {1000, 300, 1050, 250}, {1000, 300, 1299, 1}, {1000, 300, 1300, 0},
        {1000, 300, 99999, 0},  {1000, 300, 900, 300},  // clock set back: no extra time
        {1000, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(remainingHintSeconds(c.handover, c.seconds, c.now), c.left)
            << c.handover << " " << c.seconds << " " << c.now;
    }
}

TEST_F(HostFixture, HintCountdownKeepsRunningAcrossARestart) {
    call("CBJniHintRemainTime");
    runFrame();
    EXPECT_EQ(hintJNITime.load(), -1) << "nothing handed over";

    call("jniTimer", {200});
    // 30 seconds pass before the restart and 50 after it, so 200 - 80 = 120 must remain. A host
    // that restarted the count would answer 150 or 200.
    clock += 30;
    start();  // the game was closed and opened again
    clock += 50;
    // Set back to "no answer", so the next check shows that the call itself does not write the
    // result.
    hintJNITime = kNoHintTimeAnswer;
    call("CBJniHintRemainTime");
    EXPECT_EQ(hintJNITime.load(), kNoHintTimeAnswer);
    runFrame();
    EXPECT_EQ(hintJNITime.load(), 120);

    // Still pending: closing on the board and asking again keeps the same deadline.
    start();
    // Far past the deadline the answer is 0, not a negative number.
    clock += 500;
    call("CBJniHintRemainTime");
    runFrame();
    EXPECT_EQ(hintJNITime.load(), 0);

    // The countdown that ran out gave its hint: it is not given again.
    call("CBJniHintRemainTime");
    runFrame();
    EXPECT_EQ(hintJNITime.load(), -1);
}

TEST_F(HostFixture, DamagedHandOverAnswersNoCountdown) {
    // The seconds are valid and present, so only the unreadable time can cause the -1.
    store.setStringForKey(keys::HINT_HANDOVER_TIME, "12ab");
    store.setIntegerForKey(keys::HINT_HANDOVER_SECONDS, 100);
    call("CBJniHintRemainTime");
    runFrame();
    EXPECT_EQ(hintJNITime.load(), -1);
}

TEST(DesktopPlayersData, FormatsRecordsTheRankDisplayParses) {
    // The input is unsorted on purpose. Equal scores share a rank and the next rank is skipped:
    // two players with 5100 are both 2, and the one after them is 4.
    auto entries = rankEntries({{"Beta", 5100}, {"Alpha", 5400}, {"Gamma", 5100}, {"Del", 10}});
    EXPECT_EQ(formatPlayersData(entries), "1_Alpha_5400_#2_Beta_5100_#2_Gamma_5100_#4_Del_10_#");
    EXPECT_EQ(formatPlayersData({}), "");
}

TEST(DesktopPlayersData, NamesCannotBreakTheFormat) {
    // "_" separates fields and "#" ends a record, so neither may stay in a name. Names left empty
    // become "Player", bytes that are not valid UTF-8 become "?", and the length stops at 24
    // characters: the 26 letters are cut after x.
    struct Case {
        const char* raw;
        const char* clean;
    } cases[] = {
        {"ada_lovelace", "ada lovelace"},
        {"#1 fan", "1 fan"},
        {"  spaced  ", "spaced"},
        {"", "Player"},
        {"___", "Player"},
        {"tab\there", "tab here"},
        {"Zoë Ünlü", "Zoë Ünlü"},
        {"bad\xffname\xc3", "bad?name?"},
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        {"ééééééééééééééééééééééééé", "éééééééééééééééééééééééé"},  // 25 → 24, whole sequences
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sanitizePlayerName(c.raw), c.clean) << c.raw;
    }
    // The name depends on the machine, so the test can only ask that there is one.
    EXPECT_FALSE(systemPlayerName().empty());
}

TEST_F(HostFixture, SignInRankAndPlayersComeFromTheLocalLeaderboard) {
    call("googleSignIn");
    EXPECT_FALSE(googleSignInSuccess.load());
    runFrame();
    EXPECT_TRUE(googleSignInSuccess.load());

    call("getLrank");
    runFrame();
    // The answer is text: the player's name once there is a score, otherwise the word "false".
    EXPECT_EQ(LeaderRank.get(), "false") << "no score yet";

    call("updateLeaderboardScore", {std::string("TOTAL"), 1200});
    call("updateLeaderboardScore", {std::string("TOTAL"), 900});  // best score is kept
    // A score on another board must not show up in the answers below, which come from the "TOTAL"
    // board the host was created with.
    call("updateLeaderboardScore", {std::string("EASY"), 50});
    call("getLrank");
    runFrame();
    EXPECT_EQ(LeaderRank.get(), "Ada");

    call("getTopLeaderBoradScores");
    runFrame();
    EXPECT_EQ(playersData.get(), "1_Ada_1200_#");
    EXPECT_EQ(leaderBoardScore.load(), kNoLeaderboardScore)
        << "the local board is this machine's own: nothing to merge";

    // Cleared so that the sign-in seen below can only come from the new host's start.
    resetHostGlobals();
    start();  // kept across a restart, and signed in again without being asked
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(host->leaderboard("TOTAL").size(), 1u);
    EXPECT_EQ(host->leaderboard("TOTAL")[0].score, 1200);
    EXPECT_TRUE(googleSignInSuccess.load());
}

TEST_F(HostFixture, APlayerWhoNeverSignedInIsNotSignedInAtStart) {
    start();
    EXPECT_FALSE(googleSignInSuccess.load());
    // Starting must not write the key either, or the next start would take the player for signed
    // in.
    EXPECT_FALSE(store.hasKey(keys::SIGNED_IN));
}

TEST_F(HostFixture, DamagedLeaderboardStartsAfresh) {
    // Unreadable stored data counts as an empty board, and the next score starts a new one on top
    // of it.
    store.setStringForKey(keys::LEADERBOARDS, "{not json");
    call("getTopLeaderBoradScores");
    runFrame();
    EXPECT_EQ(playersData.get(), "");
    call("updateLeaderboardScore", {std::string("TOTAL"), 70});
    EXPECT_EQ(host->leaderboard("TOTAL").size(), 1u);
}

TEST_F(HostFixture, TextsThatAreNotUtf8AreStoredNotThrown) {
    call("updateLeaderboardScore", {std::string("TOTAL\xff"), 5});
    call("unlockAchievement", {std::string("A\xfe")});
    // The byte 0xff cannot occur in UTF-8. It is stored as the replacement character, three bytes
    // long, so the board is found under that name.
    EXPECT_EQ(host->leaderboard("TOTAL\xef\xbf\xbd").size(), 1u);
    EXPECT_EQ(host->achievements().size(), 1u);
}

TEST_F(HostFixture, AchievementsAreKeptAndAnnouncedOnce) {
    call("unlockAchievement", {std::string("FIRST_EASY")});
    call("unlockAchievement", {std::string("FIRST_EASY")});
    call("unlockAchievement", {std::string("FIVE_GAMES")});
    // The list keeps the order of unlocking. The repeated id adds neither an entry nor a toast, so
    // three calls leave two of each.
    EXPECT_EQ(host->achievements(), (std::vector<std::string>{"FIRST_EASY", "FIVE_GAMES"}));
    EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(HostFixture, PagesOpenInTheBrowserWithTheUrlAsOneArgument) {
    struct Case {
        const char* method;
        std::string_view key;
        std::string_view fallback;
    } cases[] = {
        {"gotoPrivacyPolicyPage", keys::URL_PRIVACY, defaults::URL_PRIVACY},
        {"gotoRatingPage", keys::URL_RATING, defaults::URL_RATING},
        {"gotoFacebookPage", keys::URL_SOCIAL, defaults::URL_SOCIAL},
        {"gotoBrindlePage", keys::URL_SIBLING_GAME, defaults::URL_SIBLING_GAME},
        {"showFeedbackWindow", keys::URL_FEEDBACK, defaults::URL_FEEDBACK},
    };
    for (const Case& c : cases) {
        // Cleared before each call, so the count covers that call alone.
        programs.clear();
        call(c.method);
        ASSERT_EQ(programs.size(), 1u) << c.method;
        // Nothing is stored for this key yet, so the built-in page opens.
        EXPECT_EQ(programs[0], (std::vector<std::string>{"xdg-open", std::string(c.fallback)}));

        // A stored URL wins, and shell characters in it stay inside the one argument.
        std::string url = "https://sudoku.example.org/a?b=1&c=$(touch${IFS}/tmp/p);d`id`";
        store.setStringForKey(c.key, url);
        programs.clear();
        call(c.method);
        ASSERT_EQ(programs.size(), 1u);
        EXPECT_EQ(programs[0], (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST_F(HostFixture, RefusesAddressesThatAreNotPages) {
    // These fail for different reasons: a scheme that is not a page, a word a program would read
    // as an option, blanks or line breaks inside, or no host name.
    for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a b",
                            "https://x\ny", "", "https://"}) {
        store.setStringForKey(keys::URL_PRIVACY, bad);
        programs.clear();
        call("gotoPrivacyPolicyPage");
        // A refused address is not replaced by the built-in page: no program starts at all.
        EXPECT_TRUE(programs.empty()) << bad;
    }
    // This check looks only at the form of an address and accepts mail to any domain. The rule for
    // stored addresses, tested next, is narrower.
    EXPECT_TRUE(isOpenableUrl("mailto:someone@example.org"));
}

// A stored address overrides a built-in page only when it is one of the game's own.
TEST_F(HostFixture, StoredAddressesOpenOnlyTheGamesOwnPagesAndMail) {
    // The host must match as a whole, in upper or lower case: a longer host that begins with the
    // same text, a user part before "@", a port or plain http is refused. Mail may go only to the
    // game's own address, with a subject and body but no attachment, copy or second recipient.
    const std::pair<const char*, bool> cases[] = {
        {"https://sudoku.example.org/privacy", true},
        {"https://SUDOKU.example.org", true},
        {"https://sudoku.example.org?lang=fr", true},
        {"mailto:feedback@sudoku.example.org", true},
        {"mailto:feedback@sudoku.example.org?subject=Hi&body=Thanks", true},
        {"https://evil.example/", false},
        {"http://sudoku.example.org/privacy", false},
        {"https://sudoku.example.org.evil.example/", false},
        {"https://sudoku.example.org@evil.example/", false},
        {"https://sudoku.example.org:8080/", false},
        {"mailto:someone@example.org", false},
        {"mailto:feedback@sudoku.example.org?attach=/home/me/.ssh/id_rsa", false},
        {"mailto:feedback@sudoku.example.org?subject=x&cc=other@example.org", false},
        {"mailto:feedback@sudoku.example.org,other@example.org", false},
    };
    for (const auto& [url, opens] : cases) {
        store.setStringForKey(keys::URL_FEEDBACK, url);
        programs.clear();
        // A refusal is reported on the error stream, so it is captured around the call and
        // released before the next round.
        testing::internal::CaptureStderr();
        call("showFeedbackWindow");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(programs.size(), opens ? 1u : 0u) << url;
        // Checked both ways: a refused address must be reported, and an accepted one must not be.
        EXPECT_EQ(err.find("not one of the game's own pages") != std::string::npos, !opens)
            << url << ": " << err;
    }
}

TEST(DesktopSpawn, StartsAProgramWithoutAShell) {
    // A bare name is searched for on the PATH. A program that cannot be started gives false, so
    // the caller can tell the player.
    EXPECT_TRUE(spawnDetached({"true"}));
    EXPECT_FALSE(spawnDetached({"/nonexistent/program"}));
    EXPECT_FALSE(spawnDetached({}));
}

TEST_F(HostFixture, ShareCopiesTheMessageAndSaysSo) {
    call("shareApp", {std::string("Play Sudoku!"), std::string("title"), std::string("subj")});
    // Only the first argument, the message, is copied; the title and subject are not.
    EXPECT_EQ(clipboard, "Play Sudoku!");
    ASSERT_EQ(toasts.size(), 1u);
    // The first letter is left out, so the check holds for either capital or small "c".
    EXPECT_NE(toasts[0].find("lipboard"), std::string::npos);
}

// Every toast is in the player's language: the text of its key, English only when the
// language file lacks the key.
TEST_F(HostFixture, ToastsSpeakThePlayersLanguageWithEnglishAsFallback) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string translated;
        std::string english;
    };
    // The cases run in this order on one host and build on each other: "achievement" unlocks one
    // id per round, so the "achievements" case after it counts 1 in the translated round and 2 in
    // the English one.
    const std::vector<Case> cases = {
        {"share",
         [&] {
             call("shareApp", {std::string("m"), std::string("t"), std::string("s")});
         },
         "Message copié", "Message copied to the clipboard."},
        {"share without clipboard",
         [&] {
             // Switched off and on again within the action, so the following cases find a working
             // clipboard.
             clipboardWorks = false;
             call("shareApp", {std::string("m"), std::string("t"), std::string("s")});
             clipboardWorks = true;
         },
         "Copie impossible", "Could not copy the message to the clipboard."},
        {"achievement", [&] { call("unlockAchievement", {std::string("A" + clipboard)}); },
         "Succès débloqué", "Achievement unlocked!"},
        {"achievements", [&] { call("showAchievements"); }, "Succès : 1",
         "Achievements unlocked: 2"},
        {"empty leaderboard", [&] { call("showLeaderboards"); }, "Classement\nJouez d'abord",
         "Leaderboard\nFinish a game to get ranked."},
        {"daily reward", [&] { call("showTostMessage"); }, "Vos indices",
         "Your free daily hints are here!"},
        {"no browser",
         [&] {
             programsWork = false;
             call("gotoRatingPage");
             programsWork = true;
         },
         "Navigateur introuvable", "Could not open the web browser."},
    };
    // The "%d" is filled with the number of achievements, and the empty leaderboard joins two of
    // these texts with a line break.
    const std::map<std::string, std::string, std::less<>> french = {
        {"msgShareCopied", "Message copié"},
        {"msgShareFailed", "Copie impossible"},
        {"msgAchievementUnlocked", "Succès débloqué"},
        {"fmtAchievements", "Succès : %d"},
        {"lblLeaderboard", "Classement"},
        {"msgLeaderboardEmpty", "Jouez d'abord"},
        {"msgDailyReward", "Vos indices"},
        {"msgBrowserFailed", "Navigateur introuvable"},
    };
    // The translated round has to come first, because the expected counts are 1 for French and 2
    // for English.
    for (bool translated : {true, false}) {
        // Swapped under the running host, which shows that texts are looked up for each toast and
        // not kept from the start.
        texts = translated ? french : decltype(texts){};
        for (const Case& c : cases) {
            toasts.clear();
            // A new achievement id each round. Built as a string rather than assigned from a
            // literal: GCC 12 at -O3 misreads that assignment as an overlapping copy
            // (-Werror=restrict, GCC bug 105329).
            clipboard = std::string(1, translated ? '1' : '2');
            c.act();
            // Fatal, because the next line reads the first toast. It also shows that each action
            // announces itself exactly once.
            ASSERT_EQ(toasts.size(), 1u) << c.what;
            EXPECT_EQ(toasts[0], translated ? c.translated : c.english) << c.what;
        }
    }
}

TEST_F(HostFixture, RewardToastExitAndOddArguments) {
    call("showTostMessage");
    EXPECT_EQ(toasts.size(), 1u);
    // On the desktop this asks the program to quit at once, with no answer awaited from the
    // player.
    call("buildDialog");
    EXPECT_TRUE(quitRequested);
    // Arguments of the wrong kind are ignored, not misread.
    call("jniTimer", {std::string("300")});
    // Both arguments have the wrong type here, a number for the board and a text for the score.
    call("updateLeaderboardScore", {7, std::string("x")});
    // The key must be absent altogether: a stored 0 would also mean that the text had been
    // misread.
    EXPECT_FALSE(store.hasKey(keys::HINT_HANDOVER_SECONDS));
    EXPECT_TRUE(host->leaderboard("TOTAL").empty());
}

}  // namespace
