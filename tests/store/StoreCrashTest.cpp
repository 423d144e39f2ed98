// Kills a writing child process at random moments and checks that the store then holds
// exactly the last completed write (or the one in flight), and always opens cleanly.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "../support/TempDir.h"
#include "CrashWriterSequence.h"
#include "engine/store/SqliteSettingsStore.h"

extern char** environ;

namespace {

struct ChildRun {
    bool ready = false;
    int lastCompleted = -1;  // index of the last write the child reported, -1 none
    std::string problem;
};

// Starts the writer, lets it run for `runFor` after it is ready (or kills it after
// `runFor` from start when `killDuringOpen`), kills it with SIGKILL and collects its report.
enum class Mode { Single, Grouped, Tallied };

ChildRun runAndKill(const std::string& dir, int base, std::chrono::microseconds runFor,
                    bool killDuringOpen, Mode mode = Mode::Single) {
    ChildRun run;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        run.problem = "pipe failed";
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::string baseText = std::to_string(base);
    std::string exe = CRASH_WRITER_PATH;
    std::string modeText = mode == Mode::Grouped ? "group" : "tally";
    char* args[] = {exe.data(), const_cast<char*>(dir.c_str()), baseText.data(),
                    mode == Mode::Single ? nullptr : modeText.data(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        run.problem = "spawn failed";
        return run;
    }

    std::string buffer;
    auto consume = [&](bool untilReady) {
        char chunk[4096];
        while (true) {
            std::size_t nl;
            while ((nl = buffer.find('\n')) != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                if (line == "ready") {
                    run.ready = true;
                    if (untilReady) {
                        return;
                    }
                } else if (line.rfind("w ", 0) == 0) {
                    run.lastCompleted = std::stoi(line.substr(2));
                } else if (!line.empty()) {
                    run.problem = line;
                }
            }
            ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            if (n <= 0) {
                return;
            }
            buffer.append(chunk, static_cast<std::size_t>(n));
        }
    };
    if (!killDuringOpen) {
        consume(true);
    }
    std::this_thread::sleep_for(runFor);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    consume(false);  // the rest of the report, up to EOF
    ::close(fds[0]);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) && run.problem.empty()) {
        run.problem = "child ended on its own";
    }
    return run;
}

// Each run's ints are tallied (kept in the lock file's record, as the game clock is) with
// the strings and blobs written between them: the same promise holds.
class StoreCrashKills : public ::testing::TestWithParam<Mode> {};

TEST_P(StoreCrashKills, KilledWriterLosesAtMostTheWriteInFlight) {
    testsupport::TempDir dir;
    std::mt19937 rng(GetParam() == Mode::Tallied ? 20261226 : 20261223);
    std::uniform_int_distribution<int> micros(0, 4000);
    std::uniform_int_distribution<int> percent(0, 99);

    constexpr int kKills = 220;
    crashseq::Model model;  // the state after the last verified run
    int kills = 0, writes = 0, losses = 0, inFlightKept = 0;
    for (int k = 0; k < kKills; ++k) {
        const int base = k * 1000000;
        const bool duringOpen = percent(rng) < 10;
        ChildRun run = runAndKill(dir.path().string(), base, std::chrono::microseconds(micros(rng)),
                                  duringOpen, GetParam());
        ASSERT_TRUE(run.problem.empty()) << "run " << k << ": " << run.problem;
        ++kills;
        writes += run.lastCompleted + 1;

        crashseq::Model afterLast = model;
        for (int j = 0; j <= run.lastCompleted; ++j) {
            crashseq::apply(afterLast, base, j);
        }
        crashseq::Model afterInFlight = afterLast;
        crashseq::apply(afterInFlight, base, run.lastCompleted + 1);

        engine::SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isPersistent()) << "run " << k << ": " << store.startupNotice();
        ASSERT_EQ(store.startupNotice(), "") << "run " << k;
        crashseq::Model actual = crashseq::read(store);
        if (actual == afterInFlight && !(actual == afterLast)) {
            ++inFlightKept;
        } else if (!(actual == afterLast)) {
            ++losses;
            ADD_FAILURE() << "run " << k << ": store does not hold write " << run.lastCompleted
                          << " (counter " << actual.counter.value_or(-1) << ")";
        }
        model = actual;
    }
    std::printf(
        "crash test%s: %d kills, %d completed writes, %d losses, %d in-flight writes kept\n",
        GetParam() == Mode::Tallied ? " (ints tallied)" : "", kills, writes, losses, inFlightKept);
    EXPECT_EQ(losses, 0);
    EXPECT_GT(writes, kKills);  // the kills really landed among writes
}

INSTANTIATE_TEST_SUITE_P(Writes, StoreCrashKills, ::testing::Values(Mode::Single, Mode::Tallied),
                         [](const auto& info) {
                             return info.param == Mode::Tallied ? "Tallied" : "Written";
                         });

// The same with each write a group of three keys: after any kill the three come from one
// group, the last one reported or the one in flight.
TEST(StoreCrash, KilledWriterKeepsWholeGroupsOnly) {
    testsupport::TempDir dir;
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int> micros(0, 4000);

    constexpr int kKills = 80;
    int groups = 0, mixed = 0, previous = -1;
    for (int k = 0; k < kKills; ++k) {
        const int base = k * 1000000;
        ChildRun run = runAndKill(dir.path().string(), base, std::chrono::microseconds(micros(rng)),
                                  false, Mode::Grouped);
        ASSERT_TRUE(run.problem.empty()) << "run " << k << ": " << run.problem;
        groups += run.lastCompleted + 1;

        engine::SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isPersistent()) << "run " << k << ": " << store.startupNotice();
        crashseq::Model actual = crashseq::read(store);
        bool whole = actual.counter && actual.text == crashseq::textFor(*actual.counter) &&
                     actual.blob == crashseq::blobFor(*actual.counter);
        int c = actual.counter.value_or(-1);
        bool expected = c == base + run.lastCompleted + 1 ||
                        (run.lastCompleted >= 0 ? c == base + run.lastCompleted : c == previous);
        if (!whole || !expected) {
            ++mixed;
            ADD_FAILURE() << "run " << k << ": not the last whole group (counter " << c
                          << ", last reported " << base + run.lastCompleted << ")";
        }
        previous = c;
    }
    std::printf("grouped crash test: %d kills, %d completed groups, %d mixed\n", kKills, groups,
                mixed);
    EXPECT_EQ(mixed, 0);
    EXPECT_GT(groups, kKills);
}

}  // namespace
