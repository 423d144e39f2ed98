// The real game binary started headless under automation reaches the main menu.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs `argv` with `input` on stdin; answers its stdout and exit status.
std::pair<std::string, int> run(const std::vector<std::string>& argv, const std::string& input) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        return {"", -1};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> raw;
    for (const auto& a : argv) {
        raw.push_back(const_cast<char*>(a.c_str()));
    }
    raw.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    if (rc != 0) {
        close(in[1]);
        close(out[0]);
        return {"", -1};
    }
    (void)!write(in[1], input.data(), input.size());
    close(in[1]);
    std::string output;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return {output, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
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
