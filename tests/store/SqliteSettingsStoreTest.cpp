// The SQLite settings store: values across reopen, the type rule, damaged and unusable
// files, a second instance, failed writes, the data folder.
#include "engine/store/DataDirectory.h"
#include "engine/store/SqliteSettingsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "../support/TempDir.h"

namespace {

using engine::Bytes;
using engine::SqliteSettingsStore;
namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a plain database file (no WAL), to build fixtures.
void runSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    std::string message = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

// One stored value of any kind, to drive the tables below.
struct Stored {
    enum Kind { Bool, Int, String, Data } kind;
    bool b = false;
    int i = 0;
    std::string s;
    Bytes d;
};

Stored boolean(bool v) {
    return {Stored::Bool, v, 0, {}, {}};
}
Stored integer(int v) {
    return {Stored::Int, false, v, {}, {}};
}
Stored text(std::string v) {
    return {Stored::String, false, 0, std::move(v), {}};
}
Stored data(Bytes v) {
    return {Stored::Data, false, 0, {}, std::move(v)};
}

bool put(engine::SettingsStore& store, const std::string& key, const Stored& v) {
    switch (v.kind) {
        case Stored::Bool:
            return store.setBoolForKey(key, v.b);
        case Stored::Int:
            return store.setIntegerForKey(key, v.i);
        case Stored::String:
            return store.setStringForKey(key, v.s);
        case Stored::Data:
            return store.setDataForKey(key, v.d);
    }
    return false;
}

void expectHolds(const engine::SettingsStore& store, const std::string& key, const Stored& v) {
    SCOPED_TRACE("key " + key);
    ASSERT_TRUE(store.hasKey(key));
    switch (v.kind) {
        case Stored::Bool:
            EXPECT_EQ(store.getBoolForKey(key, !v.b), v.b);
            break;
        case Stored::Int:
            EXPECT_EQ(store.getIntegerForKey(key, v.i == 7 ? 8 : 7), v.i);
            break;
        case Stored::String:
            EXPECT_EQ(store.getStringForKey(key, "$$$"), v.s);
            break;
        case Stored::Data:
            EXPECT_EQ(store.getDataForKey(key), std::optional<Bytes>(v.d));
            break;
    }
}

class StoreTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    fs::path dbPath() const { return dir.path() / "settings.db"; }
};

TEST_F(StoreTest, ValuesOfEveryTypeSurviveReopen) {
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"bool true", boolean(true)},
        {"bool false", boolean(false)},
        {"int max", integer(INT_MAX)},
        {"int min", integer(INT_MIN)},
        {"int -1 (the missing sentinel)", integer(-1)},
        {"int zero", integer(0)},
        {"empty string", text("")},
        {"string with NUL and UTF-8", text(std::string("a\0b", 3) + "\xC3\xA9t\xC3\xA9")},
        {"81-digit board", text(std::string(81, '7'))},
        {"long history", text(std::string(5000, 'h'))},
        {"empty blob", data({})},
        {"blob with zero bytes", data({0, 1, 0, 255, 0})},
        {"200-byte stars", data(Bytes(200, 3))},
        {"key with 'quote' and ;", text("DROP TABLE settings;")},
    };
    {
        SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.isPersistent()) << store.startupNotice();
        EXPECT_EQ(store.startupNotice(), "");
        for (const auto& [key, v] : cases) {
            ASSERT_TRUE(put(store, key, v)) << key;
        }
    }
    SqliteSettingsStore reopened(dir.path());
    ASSERT_TRUE(reopened.isPersistent());
    EXPECT_EQ(reopened.startupNotice(), "");
    for (const auto& [key, v] : cases) {
        expectHolds(reopened, key, v);
    }
    EXPECT_FALSE(reopened.hasKey("never written"));
    EXPECT_EQ(reopened.getStringForKey("never written", "$$$"), "$$$");
}

TEST_F(StoreTest, OverwriteReplacesValueAndTypeAndDeleteRemoves) {
    SqliteSettingsStore store(dir.path());
    ASSERT_TRUE(store.setStringForKey("k", "text"));
    ASSERT_TRUE(store.setIntegerForKey("k", 42));
    EXPECT_EQ(store.getIntegerForKey("k", -1), 42);
    EXPECT_EQ(store.getStringForKey("k", "$$$"), "$$$");
    ASSERT_TRUE(store.deleteValueForKey("k"));
    EXPECT_FALSE(store.hasKey("k"));
    EXPECT_EQ(store.getIntegerForKey("k", -1), -1);
    EXPECT_TRUE(store.deleteValueForKey("k"));  // deleting a missing key is fine
}

// Reads with another type's getter: ints and bools convert, the rest answer the default.
// The same table holds for the memory store, which must agree with the file store.
TEST_F(StoreTest, ReadWithAnotherTypeAnswersDefaultExceptBoolInt) {
    struct Case {
        const char* name;
        Stored written;
        std::optional<bool> asBool;  // nullopt: the default
        std::optional<int> asInt;
        std::optional<std::string> asString;
        bool asData;
    };
    const Case cases[] = {
        {"bool true", boolean(true), true, 1, std::nullopt, false},
        {"bool false", boolean(false), false, 0, std::nullopt, false},
        {"int 5", integer(5), true, 5, std::nullopt, false},
        {"int 0", integer(0), false, 0, std::nullopt, false},
        {"string \"1\"", text("1"), std::nullopt, std::nullopt, "1", false},
        {"blob", data({1}), std::nullopt, std::nullopt, std::nullopt, true},
    };
    SqliteSettingsStore file(dir.path());
    engine::MemorySettingsStore memory;
    for (engine::SettingsStore* store : {static_cast<engine::SettingsStore*>(&file),
                                         static_cast<engine::SettingsStore*>(&memory)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (store == &file ? " (file)" : " (memory)"));
            ASSERT_TRUE(put(*store, c.name, c.written));
            // Two different defaults tell "converted" from "default" apart.
            for (bool def : {false, true}) {
                EXPECT_EQ(store->getBoolForKey(c.name, def), c.asBool.value_or(def));
            }
            EXPECT_EQ(store->getIntegerForKey(c.name, -1), c.asInt.value_or(-1));
            EXPECT_EQ(store->getStringForKey(c.name, "$$$"), c.asString.value_or("$$$"));
            EXPECT_EQ(store->getDataForKey(c.name).has_value(), c.asData);
        }
    }
}

// Reads are answered from memory after the first: what the file held when read, and what
// was written since, under every getter's type rule.
TEST_F(StoreTest, RepeatedReadsFollowTheFileAndEveryWrite) {
    {
        SqliteSettingsStore first(dir.path());
        ASSERT_TRUE(first.setBoolForKey("flag", true));
        ASSERT_TRUE(first.setIntegerForKey("count", 5));
        ASSERT_TRUE(first.setStringForKey("name", "ann"));
        ASSERT_TRUE(first.setDataForKey("blob", {1, 2}));
    }
    // Rows no value can hold: a hand-edited integer beyond 32 bits and an unknown type.
    runSql(dbPath(),
           "INSERT INTO settings VALUES('huge', 1, 8589934592);"
           "INSERT INTO settings VALUES('odd', 9, 'x');");
    SqliteSettingsStore store(dir.path());
    ASSERT_TRUE(store.isPersistent()) << store.startupNotice();
    struct Read {
        const char* key;
        bool has;
        bool asBool;  // with the default false; asInt with the default -1
        int asInt;
        const char* asString;  // with the default "$$$"
        bool asData;
    };
    auto expectReads = [&store](const std::vector<Read>& reads) {
        for (int pass = 0; pass < 2; ++pass) {
            for (const Read& r : reads) {
                SCOPED_TRACE(std::string(r.key) + (pass ? " (again)" : ""));
                EXPECT_EQ(store.hasKey(r.key), r.has);
                EXPECT_EQ(store.getBoolForKey(r.key, false), r.asBool);
                EXPECT_EQ(store.getIntegerForKey(r.key, -1), r.asInt);
                EXPECT_EQ(store.getStringForKey(r.key, "$$$"), r.asString);
                EXPECT_EQ(store.getDataForKey(r.key).has_value(), r.asData);
            }
        }
    };
    expectReads({{"flag", true, true, 1, "$$$", false},
                 {"count", true, true, 5, "$$$", false},
                 {"name", true, false, -1, "ann", false},
                 {"blob", true, false, -1, "$$$", true},
                 {"huge", true, true, -1, "$$$", false},  // any non-zero int is true
                 {"odd", true, false, -1, "$$$", false},
                 {"missing", false, false, -1, "$$$", false}});
    EXPECT_EQ(store.getDataForKey("blob"), std::optional<Bytes>(Bytes{1, 2}));

    ASSERT_TRUE(store.setIntegerForKey("flag", 0));
    ASSERT_TRUE(store.setStringForKey("count", "five"));
    ASSERT_TRUE(store.deleteValueForKey("name"));
    ASSERT_TRUE(store.setBoolForKey("missing", true));
    ASSERT_TRUE(store.setIntegerForKey("huge", 3));
    expectReads({{"flag", true, false, 0, "$$$", false},
                 {"count", true, false, -1, "five", false},
                 {"name", false, false, -1, "$$$", false},
                 {"missing", true, true, 1, "$$$", false},
                 {"huge", true, true, 3, "$$$", false}});

    // A write the file refuses is still what reads answer; the file keeps the old value.
    std::string big(64 * 1024, 'b');
    store.limitSizeForTesting(1);
    EXPECT_FALSE(store.setStringForKey("name", big));
    EXPECT_EQ(store.getStringForKey("name", "$$$"), big);
    EXPECT_EQ(store.getStringForKey("name", "$$$"), big);
}

// A checkpoint asked for inside a group (the run loop holds one around an input) comes at
// its commit: the database file alone, without its journal, then holds the group's writes.
TEST_F(StoreTest, ACheckpointInsideAGroupComesWithItsCommit) {
    SqliteSettingsStore store(dir.path());
    store.beginTransaction();
    ASSERT_TRUE(store.setStringForKey("k", "v"));
    store.checkpoint();
    ASSERT_TRUE(store.commitTransaction());
    const fs::path copy = dir.path() / "alone.db";
    fs::copy_file(dbPath(), copy);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'k'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "v");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Each fixture is a file a player could end up with; every one must be kept aside intact
// and the game must start from defaults with a message.
TEST_F(StoreTest, DamagedFileIsMovedAsideAndStoreStartsFresh) {
    struct Fixture {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Fixture fixtures[] = {
        {"garbage bytes",
         [](const fs::path& p) {
             std::string junk;
             for (int i = 0; i < 2000; ++i) {
                 junk += static_cast<char>((i * 7919) % 251);
             }
             writeFile(p, junk);
         }},
        {"cut inside the header", [](const fs::path& p) { writeFile(p, "SQLite format 3"); }},
        {"truncated database",
         [](const fs::path& p) {
             {
                 SqliteSettingsStore store(p.parent_path());
                 for (int i = 0; i < 400; ++i) {
                     store.setStringForKey("key" + std::to_string(i), std::string(300, 'x'));
                 }
             }
             auto size = fs::file_size(p);
             fs::resize_file(p, size / 2);
         }},
        {"wrong settings table",
         [](const fs::path& p) { runSql(p, "CREATE TABLE settings(k TEXT, v TEXT);"); }},
        {"another program's tables",
         [](const fs::path& p) { runSql(p, "CREATE TABLE scores(name TEXT, points INT);"); }},
        {"settings table without a unique key",
         [](const fs::path& p) {
             runSql(p,
                    "CREATE TABLE settings(key TEXT NOT NULL, type INTEGER NOT NULL, value);"
                    " INSERT INTO settings VALUES('KEY_HINTS', 1, 3); PRAGMA user_version=1;");
         }},
        {"newer format version",
         [](const fs::path& p) {
             runSql(p,
                    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                    " value) WITHOUT ROWID; PRAGMA user_version=99;");
         }},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        testsupport::TempDir d;
        fs::path db = d.path() / "settings.db";
        f.make(db);
        const std::string original = readFile(db);

        testing::internal::CaptureStderr();
        {
            SqliteSettingsStore store(d.path());
            std::string err = testing::internal::GetCapturedStderr();
            ASSERT_TRUE(store.isPersistent()) << store.startupNotice();
            ASSERT_TRUE(store.damagedCopy().has_value());
            EXPECT_TRUE(readFile(*store.damagedCopy()) == original) << "the kept copy differs";
            EXPECT_NE(store.startupNotice().find(store.damagedCopy()->string()), std::string::npos)
                << store.startupNotice();
            EXPECT_NE(err.find("damaged"), std::string::npos) << err;
            EXPECT_FALSE(store.hasKey("key1"));
            EXPECT_TRUE(store.setIntegerForKey("after", 3));
        }
        SqliteSettingsStore reopened(d.path());
        EXPECT_EQ(reopened.startupNotice(), "");
        EXPECT_EQ(reopened.getIntegerForKey("after", -1), 3);
    }
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotDamage) {
    writeFile(dbPath(), "");
    SqliteSettingsStore store(dir.path());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_FALSE(store.damagedCopy().has_value());
    EXPECT_EQ(store.startupNotice(), "");
}

TEST_F(StoreTest, UnusableFolderFallsBackToMemoryAndSaysSo) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> make;  // returns the data folder to use
    };
    const Case cases[] = {
        {"data folder path is a file",
         [](const fs::path& root) {
             writeFile(root / "plain-file", "x");
             return root / "plain-file" / "sudoku";
         }},
        {"settings file is a folder",
         [](const fs::path& root) {
             fs::create_directories(root / "d" / "settings.db");
             return root / "d";
         }},
        {"folder under /proc", [](const fs::path&) { return fs::path("/proc/sudoku-test"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir root;
        fs::path data = c.make(root.path());
        testing::internal::CaptureStderr();
        SqliteSettingsStore store(data);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.isPersistent());
        EXPECT_NE(store.startupNotice().find("memory"), std::string::npos);
        EXPECT_NE(err.find("memory"), std::string::npos) << err;
        EXPECT_FALSE(store.damagedCopy().has_value());
        // The game goes on: values work for this run, but no write claims to be saved.
        EXPECT_FALSE(store.setIntegerForKey("k", 5));
        EXPECT_EQ(store.getIntegerForKey("k", -1), 5);
        auto notice = store.takeNotice();
        ASSERT_TRUE(notice.has_value());
        EXPECT_EQ(notice->kind, engine::StoreNotice::Kind::ReadOnly);
        EXPECT_FALSE(store.takeNotice().has_value()) << "told once";
    }
}

// Runs `check` where file permissions bind: as root, in a child that has dropped to an
// unprivileged user. Answers check's result.
int runWithoutPrivileges(const std::function<int()>& check) {
    if (geteuid() != 0) {
        return check();
    }
    pid_t pid = ::fork();
    if (pid < 0) {
        return 40;
    }
    if (pid == 0) {
        int code = (::setgid(65534) == 0 && ::setuid(65534) == 0) ? check() : 20;
        ::_exit(code);  // no test-framework teardown in the child
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 30;
}

// A data folder the game may read but not write (a read-only home, a finished backup):
// the store runs in memory and still shows what was saved.
TEST_F(StoreTest, UnwritableFolderKeepsShowingStoredValues) {
    {
        SqliteSettingsStore store(dir.path());
        ASSERT_TRUE(store.setIntegerForKey("KEY_HINTS", 4));
    }
    fs::remove(dir.path() / "settings.db.lock");
    ::chmod(dir.path().c_str(), 0555);
    int result = runWithoutPrivileges([&]() -> int {
        testing::internal::CaptureStderr();
        SqliteSettingsStore store(dir.path());
        std::string err = testing::internal::GetCapturedStderr();
        if (store.isPersistent()) {
            return 10;
        }
        if (err.find("cannot be written") == std::string::npos) {
            return 11;
        }
        if (store.getIntegerForKey("KEY_HINTS", -1) != 4) {
            return 12;
        }
        return fs::exists(dbPath()) ? 0 : 13;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(result, 0) << "10 persistent, 11 not reported, 12 value lost, 13 file gone";
}

// The lock file can be opened but the folder refuses the rename: the damaged file must stay
// exactly where and as it was, and its values must not be shown as if they were sound.
TEST_F(StoreTest, DamagedFileThatCannotBeMovedIsLeftUntouched) {
    const std::string junk(3000, '\x5a');
    writeFile(dbPath(), junk);
    writeFile(dir.path() / "settings.db.lock", "");
    ::chmod((dir.path() / "settings.db.lock").c_str(), 0666);
    ::chmod(dbPath().c_str(), 0666);
    ::chmod(dir.path().c_str(), 0555);
    int result = runWithoutPrivileges([&]() -> int {
        testing::internal::CaptureStderr();
        SqliteSettingsStore store(dir.path());
        std::string err = testing::internal::GetCapturedStderr();
        if (store.isPersistent() || store.damagedCopy()) {
            return 10;
        }
        if (store.startupNotice().find("left untouched") == std::string::npos ||
            err.find("left untouched") == std::string::npos) {
            return 11;
        }
        return !store.setIntegerForKey("k", 1) && store.getIntegerForKey("k", -1) == 1 ? 0 : 12;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(result, 0) << "10 persistent, 11 not reported, 12 memory store broken";
    EXPECT_TRUE(readFile(dbPath()) == junk);
}

TEST_F(StoreTest, SecondInstanceSeesValuesButDoesNotWriteTheFile) {
    SqliteSettingsStore first(dir.path());
    ASSERT_TRUE(first.setStringForKey("KEY_GAME_LEVEL", "123"));
    ASSERT_TRUE(first.setDataForKey("stars", {1, 2, 3}));

    testing::internal::CaptureStderr();
    SqliteSettingsStore second(dir.path());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(second.isPersistent());
    EXPECT_NE(second.startupNotice().find("another running copy"), std::string::npos);
    EXPECT_NE(err.find("another running copy"), std::string::npos);
    EXPECT_EQ(second.getStringForKey("KEY_GAME_LEVEL", "$$$"), "123");
    EXPECT_EQ(second.getDataForKey("stars"), std::optional<Bytes>(Bytes{1, 2, 3}));

    EXPECT_FALSE(second.setStringForKey("KEY_GAME_LEVEL", "999"));
    EXPECT_EQ(second.getStringForKey("KEY_GAME_LEVEL", "$$$"), "999");
    EXPECT_EQ(second.takeNotice(), std::optional(engine::StoreNotice{
                                       engine::StoreNotice::Kind::SecondCopy, dbPath().string()}));
    EXPECT_FALSE(second.retryUnsaved());
    EXPECT_EQ(first.getStringForKey("KEY_GAME_LEVEL", "$$$"), "123");
    EXPECT_EQ(first.startupNotice(), "");
}

TEST_F(StoreTest, InstanceLockIsReleasedWhenTheStoreCloses) {
    { SqliteSettingsStore first(dir.path()); }
    SqliteSettingsStore again(dir.path());
    EXPECT_TRUE(again.isPersistent());
}

// What a separate connection (another process, the next start) finds in the file.
std::optional<std::string> fileText(const fs::path& db, const std::string& key) {
    sqlite3* c = nullptr;
    std::optional<std::string> out;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(c, "SELECT CAST(value AS TEXT) FROM settings WHERE key = ?1", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* t = sqlite3_column_text(stmt, 0);
                out = t ? reinterpret_cast<const char*>(t) : "";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(c);
    return out;
}

// A full disk: the moves stay on the board and in memory, every write says it was not
// saved, the player is told once, and it all lands when space returns.
TEST_F(StoreTest, FailedWritesAreKeptAndSavedWhenSpaceReturns) {
    using Kind = engine::StoreNotice::Kind;
    SqliteSettingsStore store(dir.path());
    ASSERT_TRUE(store.setStringForKey("history", "old"));
    store.limitSizeForTesting(4);  // a few pages: the disk is "full"

    testing::internal::CaptureStderr();
    bool ok = store.setStringForKey("history", std::string(200000, 'n'));
    bool scoreOk = store.setIntegerForKey("score", 10);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(scoreOk) << "saved only together with the change before it";
    EXPECT_NE(err.find("history"), std::string::npos) << err;
    EXPECT_NE(store.lastProblem().find("full"), std::string::npos);
    EXPECT_EQ(store.getStringForKey("history", "$$$"), std::string(200000, 'n'));
    EXPECT_EQ(store.getIntegerForKey("score", -1), 10);
    EXPECT_EQ(store.unsavedCount(), 2u);
    EXPECT_EQ(fileText(dbPath(), "history"), std::optional<std::string>("old"));
    EXPECT_EQ(fileText(dbPath(), "score"), std::nullopt);
    EXPECT_EQ(store.takeNotice(),
              std::optional(engine::StoreNotice{Kind::DiskFull, dbPath().string()}));
    EXPECT_FALSE(store.takeNotice().has_value()) << "told once, not at every write";

    store.limitSizeForTesting(1 << 20);  // space returns
    EXPECT_TRUE(store.setIntegerForKey("multiplier", 3));
    EXPECT_EQ(store.unsavedCount(), 0u);
    EXPECT_EQ(store.takeNotice(),
              std::optional(engine::StoreNotice{Kind::SavingAgain, dbPath().string()}));
    EXPECT_EQ(fileText(dbPath(), "score"), std::optional<std::string>("10"));
    EXPECT_EQ(fileText(dbPath(), "history")->size(), 200000u);
}

// A group is one transaction: the file holds all of it or none of it, nested groups join
// the outermost, and a failed group keeps its values readable until they can be saved.
TEST_F(StoreTest, GroupReachesTheFileWholeOrNotAtAll) {
    SqliteSettingsStore store(dir.path());
    {
        engine::StoreTransaction outer(store);
        EXPECT_TRUE(store.setStringForKey("board", "12"));
        {
            engine::StoreTransaction inner(store);
            EXPECT_TRUE(store.setIntegerForKey("score", 5));
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(fileText(dbPath(), "score"), std::nullopt) << "inner group joined the outer";
        EXPECT_EQ(store.getIntegerForKey("score", -1), 5) << "the group's reads see its writes";
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(fileText(dbPath(), "board"), std::optional<std::string>("12"));
    EXPECT_EQ(fileText(dbPath(), "score"), std::optional<std::string>("5"));

    store.limitSizeForTesting(4);
    testing::internal::CaptureStderr();
    store.beginTransaction();
    store.setStringForKey("board", "34");
    store.setStringForKey("history", std::string(200000, 'h'));
    store.setIntegerForKey("score", 9);
    EXPECT_FALSE(store.commitTransaction());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(dbPath(), "board"), std::optional<std::string>("12"));
    EXPECT_EQ(fileText(dbPath(), "score"), std::optional<std::string>("5"));
    EXPECT_EQ(fileText(dbPath(), "history"), std::nullopt);
    EXPECT_EQ(store.getStringForKey("board", ""), "34");

    store.limitSizeForTesting(1 << 20);
    EXPECT_TRUE(store.retryUnsaved());
    EXPECT_EQ(fileText(dbPath(), "board"), std::optional<std::string>("34"));
    EXPECT_EQ(fileText(dbPath(), "score"), std::optional<std::string>("9"));
}

TEST(MemoryStore, FailedWriteFailsItsWholeGroup) {
    engine::MemorySettingsStore store;
    ASSERT_TRUE(store.setIntegerForKey("score", 1));
    store.beginTransaction();
    store.beginTransaction();
    EXPECT_TRUE(store.setIntegerForKey("score", 2));
    EXPECT_TRUE(store.commitTransaction());
    store.failNextWrites(1);
    EXPECT_FALSE(store.setStringForKey("board", "5"));
    EXPECT_FALSE(store.setIntegerForKey("hints", 3));
    EXPECT_FALSE(store.deleteValueForKey("score"));
    EXPECT_FALSE(store.commitTransaction());
    EXPECT_EQ(store.getIntegerForKey("score", -1), 1) << "nothing of the group is left";
    EXPECT_FALSE(store.hasKey("board"));
    EXPECT_FALSE(store.hasKey("hints"));
    // The next group is whole again.
    {
        engine::StoreTransaction t(store);
        EXPECT_TRUE(store.setIntegerForKey("hints", 4));
        EXPECT_TRUE(t.commit());
    }
    EXPECT_EQ(store.getIntegerForKey("hints", -1), 4);
}

TEST_F(StoreTest, WritesReachTheFileBeforeTheCallReturns) {
    SqliteSettingsStore store(dir.path());
    ASSERT_TRUE(store.setIntegerForKey("KEY_SCORE", 77));
    // A separate connection, as another process would open it, sees the committed value.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key='KEY_SCORE'", -1, &stmt,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 77);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The row as the file holds it, read by a separate connection; nullopt when there is none.
std::optional<int> intInFile(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    std::optional<int> out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key=?1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                out = sqlite3_column_int(stmt, 0);
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

// Runs `writes` on a store in a child process that then ends without closing it, as a
// killed game would; answers the child's exit code (0: its checks held).
int writeAndDie(const fs::path& dir, const std::function<bool(SqliteSettingsStore&)>& writes) {
    pid_t pid = ::fork();
    if (pid < 0) {
        return 40;
    }
    if (pid == 0) {
        auto* store = new SqliteSettingsStore(dir);  // never closed
        ::_exit(writes(*store) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 30;
}

// The clock's seconds cost no transaction each: tallied in the lock file's mapped record,
// they survive a kill, reach the file with the next write or checkpoint, never undo a newer
// write, and never move into a fresh store from a file set aside.
TEST_F(StoreTest, TalliedValuesSurviveAKillAndGoToTheFileWithTheNextWrite) {
    ASSERT_EQ(writeAndDie(dir.path(),
                          [](SqliteSettingsStore& s) {
                              bool ok = s.setIntegerForKey("KEY_SCORE", 1);
                              for (int t : {5, 6, 7}) {
                                  ok = s.tallyIntegerForKey("clock", t) && ok;
                              }
                              ok = s.tallyIntegerForKey("hint", 30) && ok;
                              return ok && s.getIntegerForKey("clock", -1) == 7 &&
                                     s.getIntegerForKey("hint", -1) == 30;
                          }),
              0);
    EXPECT_EQ(intInFile(dbPath(), "KEY_SCORE"), 1);
    EXPECT_EQ(intInFile(dbPath(), "clock"), std::nullopt) << "a tally is no write of its own";
    {
        SqliteSettingsStore store(dir.path());
        EXPECT_EQ(store.getIntegerForKey("clock", -1), 7) << "the kill lost nothing";
        EXPECT_EQ(store.getIntegerForKey("hint", -1), 30);
        EXPECT_EQ(intInFile(dbPath(), "clock"), 7) << "the open put it in the file";

        ASSERT_TRUE(store.tallyIntegerForKey("clock", 8));
        EXPECT_EQ(intInFile(dbPath(), "clock"), 7);
        ASSERT_TRUE(store.setIntegerForKey("KEY_SCORE", 2));
        EXPECT_EQ(intInFile(dbPath(), "clock"), 8) << "taken along by the next write";
        ASSERT_TRUE(store.tallyIntegerForKey("clock", 9));
        store.checkpoint();
        EXPECT_EQ(intInFile(dbPath(), "clock"), 9) << "and by a checkpoint";
        // In a group it is one of the group's writes.
        store.beginTransaction();
        ASSERT_TRUE(store.tallyIntegerForKey("clock", 10));
        ASSERT_TRUE(store.commitTransaction());
        EXPECT_EQ(intInFile(dbPath(), "clock"), 10);
    }
    ASSERT_EQ(writeAndDie(dir.path(),
                          [](SqliteSettingsStore& s) {
                              return s.tallyIntegerForKey("clock", 11) &&
                                     s.setIntegerForKey("clock", 50);
                          }),
              0);
    {
        SqliteSettingsStore store(dir.path());
        EXPECT_EQ(store.getIntegerForKey("clock", -1), 50) << "the newer write stands";
    }
    ASSERT_EQ(writeAndDie(dir.path(),
                          [](SqliteSettingsStore& s) { return s.tallyIntegerForKey("clock", 12); }),
              0);
    fs::remove(dir.path() / "settings.db-wal");
    fs::remove(dir.path() / "settings.db-shm");
    writeFile(dbPath(), std::string(8192, 'x'));
    SqliteSettingsStore fresh(dir.path());
    ASSERT_TRUE(fresh.damagedCopy().has_value());
    EXPECT_FALSE(fresh.hasKey("clock")) << "the damaged file's record stays with it";
}

// The file and journal of a game that ended without closing its store (a crash, a power
// cut): copied into `to` while the store is still open, so the WAL holds the last writes.
void copyOfAnUnclosedStore(const fs::path& to,
                           const std::function<void(SqliteSettingsStore&)>& fill) {
    testsupport::TempDir live;
    SqliteSettingsStore store(live.path());
    fill(store);
    fs::copy_file(live.path() / "settings.db", to / "settings.db");
    fs::copy_file(live.path() / "settings.db-wal", to / "settings.db-wal");
}

std::uint32_t get32(const std::string& b, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           p[3];
}
void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    }
}
// Gives a WAL header a new salt 1 with a checksum that matches it, as a writer that had
// restarted the log would leave it.
void resaltWithValidChecksum(std::string& wal, std::uint32_t salt1) {
    put32(wal, 16, salt1);
    bool big = (get32(wal, 0) & 1) != 0;
    std::uint32_t s0 = 0, s1 = 0;
    for (std::size_t i = 0; i < 24; i += 8) {
        std::uint32_t x0 = get32(wal, i), x1 = get32(wal, i + 4);
        if (!big) {
            x0 = __builtin_bswap32(x0);
            x1 = __builtin_bswap32(x1);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    put32(wal, 24, s0);
    put32(wal, 28, s1);
}

// SQLite reads a WAL with a broken header or foreign salt as empty: the writes since the
// last checkpoint would be dropped without a word. They are kept aside and the player told.
TEST_F(StoreTest, DamagedJournalIsKeptAsideAndReported) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        bool dropped;
    };
    const Case cases[] = {
        {"intact", [](std::string&) {}, false},
        {"magic overwritten", [](std::string& w) { w[1] = 0; }, true},
        {"header checksum broken", [](std::string& w) { w[27] ^= 0x40; }, true},
        {"salt changed, checksum fixed",
         [](std::string& w) { resaltWithValidChecksum(w, get32(w, 16) ^ 0x5a5a); }, true},
        {"log restarted just before its first frame",
         [](std::string& w) { resaltWithValidChecksum(w, get32(w, 32 + 8) + 1); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir d;
        copyOfAnUnclosedStore(d.path(), [](SqliteSettingsStore& s) {
            ASSERT_TRUE(s.setIntegerForKey("KEY_HINTS", 4));
        });
        fs::path walPath = d.path() / "settings.db-wal";
        std::string wal = readFile(walPath);
        ASSERT_GT(wal.size(), 32u + 24u + 4096u);
        EXPECT_FALSE(engine::walWouldBeDropped(wal));
        c.damage(wal);
        writeFile(walPath, wal);
        EXPECT_EQ(engine::walWouldBeDropped(wal), c.dropped);

        testing::internal::CaptureStderr();
        SqliteSettingsStore store(d.path());
        std::string err = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(store.isPersistent());
        auto notice = store.takeNotice();
        if (!c.dropped) {
            EXPECT_FALSE(notice.has_value());
            continue;
        }
        ASSERT_TRUE(notice.has_value()) << err;
        EXPECT_EQ(notice->kind, engine::StoreNotice::Kind::JournalSetAside);
        ASSERT_TRUE(store.damagedCopy().has_value());
        EXPECT_TRUE(readFile(store.damagedCopy()->string() + "-wal") == wal);
        EXPECT_NE(err.find("journal"), std::string::npos) << err;
        EXPECT_TRUE(store.setIntegerForKey("after", 1));
    }
}

// A read-only folder with the journal of an unclosed store but no index beside it: the
// journal's writes are still shown.
TEST_F(StoreTest, ReadOnlyFolderStillShowsTheJournalsWrites) {
    copyOfAnUnclosedStore(dir.path(), [](SqliteSettingsStore& s) {
        ASSERT_TRUE(s.setIntegerForKey("KEY_HINTS", 4));
        ASSERT_TRUE(s.setStringForKey("KEY_GAME_LEVEL", std::string(81, '3')));
    });
    ASSERT_FALSE(fs::exists(dir.path() / "settings.db-shm"));
    ::chmod(dir.path().c_str(), 0555);
    int result = runWithoutPrivileges([&]() -> int {
        testing::internal::CaptureStderr();
        SqliteSettingsStore store(dir.path());
        testing::internal::GetCapturedStderr();
        if (store.isPersistent()) {
            return 10;
        }
        if (store.getIntegerForKey("KEY_HINTS", -1) != 4) {
            return 11;
        }
        return store.getStringForKey("KEY_GAME_LEVEL", "") == std::string(81, '3') ? 0 : 12;
    });
    ::chmod(dir.path().c_str(), 0700);
    EXPECT_EQ(result, 0) << "10 persistent, 11/12 the journal's writes not shown";
}

// A store that started in memory opens its file once that becomes possible, and saves the
// changes of the run.
TEST_F(StoreTest, StoreInMemorySavesOnceTheFileCanBeOpened) {
    fs::create_directories(dbPath());  // in the way of the file
    testing::internal::CaptureStderr();
    SqliteSettingsStore store(dir.path());
    testing::internal::GetCapturedStderr();
    ASSERT_FALSE(store.isPersistent());
    EXPECT_FALSE(store.setIntegerForKey("KEY_HINTS", 7));
    ASSERT_TRUE(store.takeNotice().has_value());
    fs::remove(dbPath());
    EXPECT_TRUE(store.retryUnsaved());
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.takeNotice()->kind, engine::StoreNotice::Kind::SavingAgain);
    EXPECT_EQ(fileText(dbPath(), "KEY_HINTS"), std::optional<std::string>("7"));
    EXPECT_TRUE(store.setIntegerForKey("KEY_HINTS", 8));
}

class EnvGuard {
  public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) {
            old_ = v;
        }
    }
    ~EnvGuard() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    void set(const char* v) {
        if (v) {
            ::setenv(name_, v, 1);
        } else {
            ::unsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirectory, OptionThenXdgThenHome) {
    struct Case {
        const char* option;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/given", "/xdg", "/home/p", "/given"},
        {"", "/xdg", "/home/p", "/xdg/"},
        {"", "relative/xdg", "/home/p", "/home/p/.local/share/"},
        {"", nullptr, "/home/p", "/home/p/.local/share/"},
        {"", "", "/home/p", "/home/p/.local/share/"},
    };
    EnvGuard xdg("XDG_DATA_HOME");
    EnvGuard home("HOME");
    for (const Case& c : cases) {
        xdg.set(c.xdg);
        home.set(c.home);
        // A folder ending in '/' is the data home; the game's folder is its id under it.
        std::string expected = c.expected;
        if (expected.back() == '/') {
            expected += engine::dataFolderName();
        }
        EXPECT_EQ(engine::resolveDataDirectory(c.option), fs::path(expected))
            << "option=" << c.option << " xdg=" << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
