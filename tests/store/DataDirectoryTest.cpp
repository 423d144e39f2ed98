// Moving an earlier version's data folder to today's: the store arrives whole, and nothing
// that already exists is replaced or hidden.
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "../support/TempDir.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SqliteSettingsStore;

// Runs migrateDataDirectory on real folders with SQLite stores under a temporary home. A single
// key holding "old" or "new" shows which store ended up where. writeStore and readStore keep a
// store open only for the length of the call, so none is in use when the table's cases migrate;
// the second test holds one open on purpose. Results are judged by the chosen folder, the message
// and what is left on disk.
constexpr const char* kKey = "KEY_GAME_LEVEL";

// Leaves a closed store behind in dir, creating the folder if needed. A failed ASSERT ends only
// this helper, not the test that called it.
void writeStore(const fs::path& dir, const std::string& value) {
    SqliteSettingsStore store(dir);
    ASSERT_TRUE(store.isPersistent()) << dir;
    ASSERT_TRUE(store.setStringForKey(kKey, value));
}

// "(none)" comes back when the key is missing. Opening a store can itself create the folder, so
// this is called only where a store is expected; absence is tested with fs::exists.
std::string readStore(const fs::path& dir) {
    SqliteSettingsStore store(dir);
    return store.getStringForKey(kKey, "(none)");
}

TEST(DataDirectoryMigration, MovesTheOldStoreOnlyWhereNothingIsLostOrHidden) {
    enum class Expect { Current, Legacy };
    struct Case {
        const char* what;
        std::function<void(const fs::path& legacy, const fs::path& current)> setUp;
        Expect folder;
        // For nullptr the test looks for a missing settings.db, since another program's folder of
        // that name has to survive.
        const char* legacyValue;   // the old folder's store afterwards; nullptr: folder gone
        // Compared only when not null: the case with "keep-me" has a current folder but no store
        // in it.
        const char* currentValue;  // today's store afterwards; nullptr: no folder
        const char* message;       // part of the message; "" for none
    };
    const Case cases[] = {
        {"an old store and no new folder",
         [](const fs::path& l, const fs::path&) { writeStore(l, "old"); }, Expect::Current, nullptr,
         "old", "moved"},
        {"an old store and an empty new folder",
         [](const fs::path& l, const fs::path& c) {
             writeStore(l, "old");
             fs::create_directories(c);
         },
         Expect::Current, nullptr, "old", "moved"},
        {"both hold a store: today's wins, the old one stays",
         [](const fs::path& l, const fs::path& c) {
             writeStore(l, "old");
             writeStore(c, "new");
         },
         Expect::Current, "old", "new", "left untouched"},
        {"a new folder holding anything at all is never replaced",
         [](const fs::path& l, const fs::path& c) {
             writeStore(l, "old");
             fs::create_directories(c);
             // The temporary stream is closed at the end of the statement, so the file is complete
             // before the migration starts.
             std::ofstream(c / "keep-me") << "x";
         },
         Expect::Current, "old", nullptr, "left untouched"},
        {"another program's folder of the old name",
         [](const fs::path& l, const fs::path&) {
             fs::create_directories(l);
             std::ofstream(l / "notes.txt") << "not ours";
         },
         Expect::Current, nullptr, nullptr, ""},
        {"no old folder", [](const fs::path&, const fs::path&) {}, Expect::Current, nullptr,
         nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own home, so that folders left by one case cannot change the outcome
        // of the next.
        testsupport::TempDir home;
        const fs::path legacy = home.path() / "sudoku";
        // The new name is asked of the engine, so the test follows if it changes; the old name is
        // fixed.
        const fs::path current = home.path() / std::string(engine::dataFolderName());
        c.setUp(legacy, current);

        engine::DataDirectoryChoice choice = engine::migrateDataDirectory(legacy, current);

        EXPECT_EQ(choice.folder, c.folder == Expect::Current ? current : legacy);
        // No message needs a test of its own, because find("") succeeds on any text and would let
        // an unexpected message through.
        if (*c.message == '\0') {
            EXPECT_EQ(choice.message, "");
        } else {
            EXPECT_NE(choice.message.find(c.message), std::string::npos) << choice.message;
        }
        if (c.legacyValue) {
            EXPECT_EQ(readStore(legacy), c.legacyValue);
        } else {
            EXPECT_FALSE(fs::exists(legacy / "settings.db"));
        }
        // The case is recognised by the start of its description, so rewording that text would
        // silently switch this check off.
        if (std::string(c.what).starts_with("another program")) {
            EXPECT_TRUE(fs::exists(legacy / "notes.txt"));
        }
        if (c.currentValue) {
            EXPECT_EQ(readStore(current), c.currentValue);
        }
    }
}

TEST(DataDirectoryMigration, AStoreInUseByAnEarlierCopyStaysWhereItIs) {
    testsupport::TempDir home;
    const fs::path legacy = home.path() / "sudoku";
    const fs::path current = home.path() / std::string(engine::dataFolderName());
    writeStore(legacy, "old");
    {
        // Stands for the earlier copy of the game. It must be alive during the migration and is
        // closed at the end of this block, which frees the store for the second attempt.
        SqliteSettingsStore running(legacy);
        ASSERT_TRUE(running.isPersistent());
        engine::DataDirectoryChoice choice = engine::migrateDataDirectory(legacy, current);
        EXPECT_EQ(choice.folder, legacy);
        EXPECT_NE(choice.message.find("running"), std::string::npos) << choice.message;
        // A refused move must not leave an empty new folder behind.
        EXPECT_FALSE(fs::exists(current));
    }
    // Once that copy has ended, the next start moves it.
    EXPECT_EQ(engine::migrateDataDirectory(legacy, current).folder, current);
    EXPECT_EQ(readStore(current), "old");
    // With nothing holding the store, the whole old folder is gone and not just its database.
    EXPECT_FALSE(fs::exists(legacy));
}

}  // namespace
