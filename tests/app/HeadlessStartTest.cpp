// The real game binary started headless under automation reaches the main menu.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/store/SqliteSettingsStore.h"
#include "platform/rating/RatingPrompt.h"

extern char** environ;

namespace {

struct RunResult {
    std::string out;
    std::string err;
    int status = -1;
};

// Reads a pipe to its end on a thread, so a child writing much to both pipes cannot block.
std::thread drain(int fd, std::string& into) {
    return std::thread([fd, &into] {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) {
            into.append(buffer, static_cast<std::size_t>(n));
        }
        close(fd);
    });
}

// Runs `argv` with `input` on stdin, in this process's environment without the variables
// named in `unset`; answers its stdout, stderr and exit status.
RunResult runFull(const std::vector<std::string>& argv, const std::string& input,
                  const std::vector<std::string>& unset = {}) {
    RunResult result;
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) {
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    for (int fd : {in[1], out[0], err[0]}) {
        posix_spawn_file_actions_addclose(&actions, fd);
    }
    std::vector<char*> raw;
    for (const auto& a : argv) {
        raw.push_back(const_cast<char*>(a.c_str()));
    }
    raw.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        std::string_view entry(*e);
        bool drop = false;
        for (const auto& name : unset) {
            drop = drop || (entry.size() > name.size() && entry.substr(0, name.size()) == name &&
                            entry[name.size()] == '=');
        }
        if (!drop) {
            env.push_back(*e);
        }
    }
    env.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    close(err[1]);
    if (rc != 0) {
        for (int fd : {in[1], out[0], err[0]}) {
            close(fd);
        }
        return result;
    }
    std::thread outReader = drain(out[0], result.out);
    std::thread errReader = drain(err[0], result.err);
    (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    outReader.join();
    errReader.join();
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs `argv` with `input` on stdin; answers its stdout and exit status.
std::pair<std::string, int> run(const std::vector<std::string>& argv, const std::string& input) {
    RunResult r = runFull(argv, input);
    return {r.out, r.status};
}

TEST(HeadlessStart, AutomationReachesTheMainMenuAndQuits) {
    auto dataDir =
        std::filesystem::temp_directory_path() / ("sudoku-start-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    auto [output, status] =
        run({SUDOKU_BINARY, "--headless", "--automation", "--data-dir", dataDir.string()},
            "advance 0.1\ntree\nquit\n");
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("MainMenuScene"), std::string::npos) << output;
    EXPECT_NE(output.find("sprMainMenuTitle"), std::string::npos) << output;
    EXPECT_TRUE(std::filesystem::exists(dataDir / "settings.db"))
        << "the store lives in the data folder it was given";
    std::filesystem::remove_all(dataDir);
}

std::string today() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &tm);
    return text;
}

// A headless game has nobody listening: with no audio driver asked for it must not try the
// machine's sound devices (their drivers complain on stderr), and its stderr stays quiet
// through a start, a board with its sounds, and the way back.
TEST(HeadlessStart, StderrStaysQuietWhenNoAudioDriverIsChosen) {
    auto dataDir =
        std::filesystem::temp_directory_path() / ("sudoku-quiet-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    RunResult r =
        runFull({SUDOKU_BINARY, "--headless", "--automation", "--data-dir", dataDir.string()},
                "advance 0.5\ntap btnPlay\nadvance 1\ntap btnEasy\nadvance 1\nfind "
                "GameplayScene\nback\nadvance 1\nquit\n",
                {"SDL_AUDIODRIVER", "SDL_VIDEODRIVER"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("\"ok\":false"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GameplayScene"), std::string::npos) << "the board was reached";
    EXPECT_EQ(r.err, "");
    std::filesystem::remove_all(dataDir);
}

// A player who has played on many days is asked for a rating once the main menu has
// settled; "later" is kept in the store.
TEST(HeadlessStart, ARegularPlayerIsAskedForARatingOverTheMainMenu) {
    auto dataDir =
        std::filesystem::temp_directory_path() / ("sudoku-rating-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    {
        engine::SqliteSettingsStore store(dataDir);
        store.setStringForKey(platform::rating::keys::FIRST_LAUNCH, "1000000000");
        store.setIntegerForKey(platform::rating::keys::LAUNCHES, 20);
    }
    RunResult r =
        runFull({SUDOKU_BINARY, "--headless", "--automation", "--data-dir", dataDir.string()},
                "advance 1\nfind desktopRatingPrompt\nadvance 2\nfind desktopRatingPrompt\n"
                "tap btnRatingLater\nadvance 0.1\nfind desktopRatingPrompt\n"
                "key DESKTOP_RATING_REMIND_LAUNCHES\nquit\n");
    EXPECT_EQ(r.status, 0) << r.out;
    std::vector<std::string> lines;
    for (std::size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
        lines.push_back(r.out.substr(at, end - at));
    }
    ASSERT_EQ(lines.size(), 9u) << r.out;
    EXPECT_NE(lines[1].find("\"ok\":false"), std::string::npos) << "not at once: " << lines[1];
    EXPECT_NE(lines[3].find("\"visibleInTree\":true"), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find("\"claimed\":true"), std::string::npos) << lines[4];
    EXPECT_NE(lines[6].find("\"ok\":false"), std::string::npos) << "closed: " << lines[6];
    EXPECT_NE(lines[7].find("\"value\":21"), std::string::npos) << lines[7];
    std::filesystem::remove_all(dataDir);
}

// The desktop host's date reaches the menu through the bridge, which stores it.
TEST(HeadlessStart, TheHostsDateReachesTheGame) {
    auto dataDir =
        std::filesystem::temp_directory_path() / ("sudoku-date-" + std::to_string(getpid()));
    std::filesystem::create_directories(dataDir);
    std::string before = today();
    auto [output, status] =
        run({SUDOKU_BINARY, "--headless", "--automation", "--data-dir", dataDir.string()},
            "advance 1.5\nkey KEY_TODAY_DATE\nquit\n");
    std::string after = today();
    EXPECT_EQ(status, 0) << output;
    bool dated = output.find("\"value\":" + before) != std::string::npos ||
                 output.find("\"value\":" + after) != std::string::npos;
    EXPECT_TRUE(dated) << output;
    std::filesystem::remove_all(dataDir);
}

}  // namespace
