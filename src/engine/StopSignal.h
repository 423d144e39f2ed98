// SIGINT and SIGTERM as the player's request to stop: the run loops end as after a quit, so
// the scenes exit, the store is closed and the process ends with 0.
#pragma once

#include <optional>
#include <string>

namespace engine {

// Installs the handlers (once per process). SDL leaves handlers it did not install alone, so
// a headless run, which never reads SDL's quit event, stops through these.
void installStopSignals();
bool stopRequested();
// Which signal asked to stop (0 when none did).
int stopSignalNumber();
// Forgets a request (tests run several loops in one process).
void clearStopRequest();

// Lines of a file descriptor (standard input by default), given out one by one; a blocked
// read gives up as soon as a stop is requested.
class StopAwareLineReader {
  public:
    explicit StopAwareLineReader(int fd = 0) : fd_(fd) {}
    // The next line without its newline; nullopt at the end of input or on a stop request.
    std::optional<std::string> next();

  private:
    int fd_;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace engine
