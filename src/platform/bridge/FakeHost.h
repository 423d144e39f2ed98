// A recording host for tests: answers every bridge method by writing the call down.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/bridge/HostBridge.h"

namespace platform {

struct HostCall {
    std::string className;
    std::string methodName;
    std::string signature;
    HostArgs args;

    bool operator==(const HostCall&) const = default;
};

// Registers every bridge method in `registry` for its lifetime and records each call with
// its arguments in order. Its fire* functions play the host's answers through the same
// native callbacks a real host uses. Only one FakeHost per registry at a time.
class FakeHost {
  public:
    explicit FakeHost(HostRegistry& registry = hostRegistry());
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    std::vector<HostCall> calls() const;
    // Calls of one method name, oldest first.
    std::vector<HostCall> callsTo(std::string_view methodName) const;
    std::size_t count(std::string_view methodName) const { return callsTo(methodName).size(); }
    void clearCalls();

    // The host's answers.
    void fireGoogleSignInSuccess() { nativeGoogleSignInSuccess(); }
    void fireHintTime(int seconds) { nativeUpdateJNIHintTime(seconds); }
    void fireTodayDate(int date) { nativeUpdateTodayDate(date); }
    void fireDayOfWeek(int day) { nativeUpdateDayOfWeek(day); }
    void fireLeaderBoardRank(const std::string& text) { nativegetLeaderBoardRank(text.c_str()); }
    void firePlayersData(const std::string& text) { nativegetPlayersData(text.c_str()); }
    void firePlayerLeaderboardScore(const std::string& text) {
        nativegetPlayerLeaderboardScore(text.c_str());
    }

  private:
    HostRegistry& registry_;
    mutable std::mutex mutex_;
    std::vector<HostCall> calls_;
};

}  // namespace platform
