// What the game holds on each screen, headless with sound on (SDL's dummy audio driver) and
// the real SQLite store: the fonts (faces open, one per font and pixel size, and the font
// files they read), the decoded sound effects, SQLite's own memory (its page cache
// included) and the main heap, then the process's resident and peak memory. It walks the
// player's first minute: the menu, the difficulty screen, the board and a few moves, a
// pause, and back to the menu. Usage: memory_bench (from the release build).
#include <malloc.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "../../support/HeadlessGame.h"
#include "../../support/TempDir.h"
#include "engine/Automation.h"
#include "engine/Director.h"
#include "engine/Font.h"
#include "engine/Scene.h"
#include "engine/files/FileUtils.h"
#include "engine/store/SqliteSettingsStore.h"
#include "gui/common/Navigator.h"
#include "gui/gameplay/GameplayScene.h"
#include "platform/sound/AudioPlayer.h"
#include "platform/sound/SoundUtils.h"

namespace {

double mb(double bytes) {
    return bytes / (1024.0 * 1024.0);
}

// VmRSS and VmHWM of this process, in MB.
std::pair<double, double> residentAndPeak() {
    std::ifstream in("/proc/self/status");
    std::string line;
    double rss = 0, hwm = 0;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            rss = std::stod(line.substr(6)) / 1024;
        } else if (line.rfind("VmHWM:", 0) == 0) {
            hwm = std::stod(line.substr(6)) / 1024;
        }
    }
    return {rss, hwm};
}

struct Walk {
    engine::FileUtils files{testsupport::gameResourceFolders()};
    testsupport::TempDir dir{"memory-bench"};
    std::unique_ptr<engine::SqliteSettingsStore> store;
    std::unique_ptr<engine::Director> director;
    std::unique_ptr<engine::Automation> automation;

    Walk() {
        store = std::make_unique<engine::SqliteSettingsStore>(dir.path());
        director = testsupport::startHeadlessGame(files, *store);
        if (!director) {
            std::exit(1);
        }
        gui::GameplayScene::isTimer = false;
        automation = std::make_unique<engine::Automation>(*director);
    }
    ~Walk() {
        automation.reset();
        testsupport::stopHeadlessGame(director);
        store.reset();
    }

    void advance(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 30) {
            director->advance(1.0 / 30);
            director->drawFrame();
        }
    }
    bool tap(const std::string& name) {
        auto reply = automation->execute("tap " + name);
        return reply && reply->find("\"ok\":true") != std::string::npos;
    }
    // A few right digits and one wrong one, each with its sounds.
    void play(int moves) {
        engine::Scene* s = director->getContentScene();
        auto* board = s ? s->getChildByName<gui::GameplayScene>("GameplayScene") : nullptr;
        if (!board) {
            std::fprintf(stderr, "memory_bench: no board\n");
            return;
        }
        int done = 0;
        for (int i = 0; i < 81 && done < moves; ++i) {
            if (board->gameManager().getCell(i / 9, i % 9).getNumber() != 0) {
                continue;
            }
            int digit = board->gameManager().getSolNumber(i);
            if (done == moves - 1) {
                digit = digit % 9 + 1;
            }
            tap("cellEmpty_" + std::to_string(i / 9 + 1) + "_" + std::to_string(i % 9 + 1));
            advance(0.1);
            tap("footerBlock" + std::to_string(digit));
            advance(0.3);
            ++done;
        }
    }

    void row(const char* screen) {
        SoundUtils::getInstance()->getAudioPlayer().finishPending();
        struct mallinfo2 heap = mallinfo2();
        engine::FontCache* fonts = director->getFontCache();
        sqlite3_int64 sqlNow = sqlite3_memory_used();
        sqlite3_int64 sqlPeak = sqlite3_memory_highwater(0);
        auto [rss, hwm] = residentAndPeak();
        std::printf("%-22s %8.1f %6zu %9.2f %11.1f %9.1f %9.1f %8.1f %8.1f\n", screen,
                    mb(static_cast<double>(heap.uordblks + heap.hblkhd)), fonts->openFaces(),
                    mb(static_cast<double>(fonts->fileBytes())),
                    static_cast<double>(platform::mixerDecodedBytes()) / 1024.0,
                    static_cast<double>(sqlNow) / 1024.0, static_cast<double>(sqlPeak) / 1024.0,
                    rss, hwm);
    }
};

}  // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::printf("%-22s %8s %6s %9s %11s %9s %9s %8s %8s\n", "screen", "heap MB", "faces",
                "fonts MB", "effects KB", "SQLite KB", "(peak KB)", "RSS MB", "peak MB");
    Walk walk;
    walk.row("started");
    walk.director->runWithScene(gui::Navigator::current().make(gui::ScreenId::Entry));
    walk.advance(4.0);  // the first start's toast comes and goes
    walk.row("menu");
    walk.tap("btnPlay");
    walk.advance(1.5);
    walk.row("difficulty");
    walk.tap("btnEasy");
    walk.advance(1.5);
    walk.row("board");
    walk.play(6);
    walk.row("board, 6 moves");
    // Silence: a sound player may let go of what it holds while nothing plays.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    walk.advance(0.1);
    walk.row("board, 1.5 s quiet");
    walk.automation->execute("back");
    walk.advance(1.5);
    walk.tap("btnYes");  // the quit-board question, when asked
    walk.advance(1.5);
    walk.row("back on the menu");

    std::error_code ec;
    auto db = std::filesystem::file_size(walk.store->path(), ec);
    std::printf("settings.db: %.1f KB\n", ec ? 0.0 : static_cast<double>(db) / 1024.0);

    // What the open fonts hold on the main heap: the faces closed, measured by the drop.
    struct mallinfo2 before = mallinfo2();
    walk.director->getFontCache()->clear();
    struct mallinfo2 after = mallinfo2();
    std::printf(
        "fonts held on the main heap: %.2f MB (faces, their sizes and glyph caches, "
        "and the files' bytes)\n",
        mb(static_cast<double>(before.uordblks + before.hblkhd) -
           static_cast<double>(after.uordblks + after.hblkhd)));
    return 0;
}
