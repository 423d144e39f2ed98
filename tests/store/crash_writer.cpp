// Writes through the store in an endless loop, reporting each completed write on stdout,
// until it is killed: the crash test's child process.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "CrashWriterSequence.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

// Built by append: GCC 12 warns falsely (-Wrestrict) about literal + string here.
void say(std::string_view tag, std::string_view detail = {}) {
    std::string out;
    out.append(tag).append(detail).append("\n");
    // One write() per line: lines under PIPE_BUF arrive whole even when killed.
    ssize_t n = ::write(STDOUT_FILENO, out.data(), out.size());
    (void)n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <data-dir> <base> [group|tally]\n", argv[0]);
        return 2;
    }
    int base = std::atoi(argv[2]);
    const bool grouped = argc == 4 && std::string_view(argv[3]) == "group";
    const bool tally = argc == 4 && std::string_view(argv[3]) == "tally";
    engine::SqliteSettingsStore store(argv[1]);
    if (!store.isPersistent() || !store.startupNotice().empty()) {
        say("bad ", store.startupNotice());
        return 3;
    }
    say("ready");
    for (int j = 0; j < 10000000; ++j) {
        if (!(grouped ? crashseq::writeGroup(store, base, j)
                      : crashseq::write(store, base, j, tally))) {
            say("fail ", store.lastProblem());
            return 4;
        }
        say("w ", std::to_string(j));
    }
    return 0;
}
