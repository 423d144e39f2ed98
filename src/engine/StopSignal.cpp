// A self-pipe wakes a reader blocked on input; the handler only stores a flag and writes one
// byte, both safe inside a signal handler.
#include "engine/StopSignal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <utility>

namespace engine {

namespace {

// Turns SIGINT and SIGTERM into a stored signal number and a byte on a pipe, which
// StopAwareLineReader::next polls beside its input. Call installStopSignals first; until then both
// pipe ends are -1 and next waits on its input alone. The request stays set until clearStopRequest
// resets it.
std::atomic<int> stopSignal{0};
int wakePipe[2] = {-1, -1};

extern "C" void onStopSignal(int sig) {
    stopSignal.store(sig);
    if (wakePipe[1] >= 0) {
        const char byte = 's';
        [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    }
}

}  // namespace

void installStopSignals() {
    static const bool installed = [] {
        if (pipe(wakePipe) == 0) {
            for (int fd : wakePipe) {
                fcntl(fd, F_SETFD, FD_CLOEXEC);
                // Non-blocking, so the handler cannot hang on a full pipe and the draining loop in
                // clearStopRequest ends once the pipe is empty.
                fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            }
        }
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = 0;  // no restart: a blocked read returns and sees the request
        sigaction(SIGINT, &sa, nullptr);
        sigaction(SIGTERM, &sa, nullptr);
        return true;
    }();
    (void)installed;
}

bool stopRequested() {
    return stopSignal.load() != 0;
}

int stopSignalNumber() {
    return stopSignal.load();
}

void clearStopRequest() {
    stopSignal.store(0);
    // Leftover bytes would make every later poll return at once.
    if (wakePipe[0] >= 0) {
        char drain[16];
        while (read(wakePipe[0], drain, sizeof drain) > 0) {
        }
    }
}

std::optional<std::string> StopAwareLineReader::next() {
    for (;;) {
        // Complete lines already buffered are handed out before a stop request is looked at.
        if (std::size_t nl = buffer_.find('\n'); nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        if (ended_) {
            if (buffer_.empty()) {
                return std::nullopt;
            }
            // A last line without a newline still counts; emptying the buffer makes the next call
            // return nullopt.
            return std::exchange(buffer_, std::string());
        }
        if (stopRequested()) {
            return std::nullopt;
        }
        pollfd fds[2] = {{fd_, POLLIN, 0}, {wakePipe[0], POLLIN, 0}};
        int n = poll(fds, wakePipe[0] >= 0 ? 2 : 1, -1);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ended_ = true;
            continue;
        }
        // Hang-ups and errors also lead to read, whose result sets ended_; ignoring them would
        // make the loop spin.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char chunk[4096];
            ssize_t got = read(fd_, chunk, sizeof chunk);
            if (got > 0) {
                buffer_.append(chunk, static_cast<std::size_t>(got));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                ended_ = true;
            }
        }
    }
}

}  // namespace engine
