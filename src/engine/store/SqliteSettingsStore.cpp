// SQLite-backed settings store: open with damage recovery, typed reads, one-statement writes.
#include "engine/store/SqliteSettingsStore.h"

#include "engine/store/DataDirectory.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

std::filesystem::path resolveDataDirectory(std::string_view dataDirOption) {
    // The sources are tried in order: the option, XDG_DATA_HOME, HOME, then the user database. The
    // option is the data folder itself and is taken as given; the others name a parent to which
    // the game's folder is added. An empty path means none was found, and open() then keeps the
    // settings in memory.
    if (!dataDirOption.empty()) {
        return fs::path(std::string(dataDirOption));
    }
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / std::string(dataFolderName());
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // The returned entry belongs to the C library and may be overwritten by a later call, so
        // `home` is turned into a path right after this.
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
            home = pw->pw_dir;
        }
    }
    if (home && *home) {
        return fs::path(home) / ".local" / "share" / std::string(dataFolderName());
    }
    return {};
}

// One row as read from the file. `number` serves bools and integers, `bytes` strings and blobs; a
// kind the reader does not know leaves both at their defaults.
struct SqliteSettingsStore::Row {
    Kind kind;
    sqlite3_int64 number = 0;
    std::string bytes;  // text of a string, contents of a blob
};

namespace {

// `value` has no declared type, so SQLite stores what is bound without converting it, and `type`
// tells how to read it back.
constexpr const char* kCreateSchema =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, which is SQLITE_CORRUPT.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Runs a statement that yields rows of one text column; collects them.
int queryTexts(sqlite3* db, const char* sql, std::vector<std::string>& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A failed prepare leaves the statement null, so there is nothing to finalize.
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        out.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// What the player is told about a failed open or write.
StoreNotice::Kind troubleOf(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return StoreNotice::Kind::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
            return StoreNotice::Kind::ReadOnly;
        default:
            return StoreNotice::Kind::WriteError;
    }
}

// Joins the general text of the code with the connection's own detail when the two differ. The
// detail describes the latest call on the connection, so the message has to be built before
// another call is made.
std::string sqlMessage(sqlite3* db, int rc) {
    std::string m = sqlite3_errstr(rc);
    if (db) {
        const char* detail = sqlite3_errmsg(db);
        if (detail && m != detail) {
            m += std::string(" (") + detail + ")";
        }
    }
    return m;
}

}  // namespace

SqliteSettingsStore::SqliteSettingsStore(const fs::path& dataDir)
    : dir_(dataDir), path_(dataDir.empty() ? fs::path() : dataDir / std::string(kFileName)) {
    open();
}

// Works in a fixed order: folder, instance lock, journal check, database, tally. Each step relies
// on the one before, and a step that fails ends in memory mode. mayReopen_ is cleared where a
// later attempt must not be made: no folder, a second copy, or a damaged file that could not be
// moved. In the other cases reopen() may still bring the file back.
void SqliteSettingsStore::open() {
    if (dir_.empty()) {
        mayReopen_ = false;
        fallBackToMemory("no data folder was found (no --data-dir, XDG_DATA_HOME or HOME)",
                         StoreNotice::Kind::ReadOnly);
        return;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        fallBackToMemory("the data folder " + dir_.string() + " cannot be created: " + ec.message(),
                         StoreNotice::Kind::ReadOnly);
        return;
    }
    std::string why;
    switch (acquireInstanceLock(why)) {
        case LockResult::Ok:
            break;
        case LockResult::HeldByAnotherCopy:
            // Two games writing one saved game in turns would mix two boards.
            mayReopen_ = false;
            fallBackToMemory(why, StoreNotice::Kind::SecondCopy);
            return;
        case LockResult::Unwritable:
            fallBackToMemory(why, StoreNotice::Kind::ReadOnly);
            return;
    }
    // Has to run before the database is opened, because opening it lets SQLite discard the bad
    // journal and write a new one over it.
    keepDamagedWal();
    int rc = SQLITE_OK;
    OpenResult result = openDatabase(why, rc);
    if (result == OpenResult::Damaged) {
        // The connection is closed before the file is renamed, so that nothing still holds the
        // file under its old name.
        closeDatabase();
        if (!moveAside()) {
            // Not seeded from the damaged file: its values cannot be trusted.
            mayReopen_ = false;
            fallBackToMemory("the settings file " + path_.string() + " is damaged (" + why +
                                 ") and could not be moved aside; it was left untouched",
                             StoreNotice::Kind::ReadOnly, /*seedFromFile=*/false);
            return;
        }
        startupNotice_ = "The settings file was damaged (" + why + "). It was kept as " +
                         damagedCopy_->string() + " and the game starts with default settings.";
        report(startupNotice_);
        queueNotice(StoreNotice::Kind::SetAside, damagedCopy_->string());
        // The damaged file is out of the way now, so this call creates a new one with the default
        // schema.
        result = openDatabase(why, rc);
    }
    if (result != OpenResult::Ok) {
        closeDatabase();
        fallBackToMemory("the settings file " + path_.string() + " cannot be used: " + why,
                         troubleOf(rc));
        return;
    }
    // A record left by a file set aside, or by one that is gone, does not belong here.
    openTally(freshFile_ || damagedCopy_.has_value());
}

// Clearing the depth matters when a group was left open: retryUnsaved() refuses to work inside
// one.
SqliteSettingsStore::~SqliteSettingsStore() {
    // A last try for what could not be saved, then an honest count of what is lost.
    depth_ = 0;
    if (!retryUnsaved()) {
        report(std::to_string(unsaved_.size()) + " changes could not be saved and are lost");
    }
    closeDatabase();
    if (tallyMap_) {
        ::munmap(tallyMap_, kTallyBytes);
    }
    // The lock goes last, after the database is closed, so another copy cannot start on the file
    // while this one still writes to it.
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

SqliteSettingsStore::LockResult SqliteSettingsStore::acquireInstanceLock(std::string& why) {
    fs::path lockPath = dir_ / (std::string(kFileName) + ".lock");
    // There is no O_TRUNC here because the same file also holds the tally, which must survive a
    // restart. O_CLOEXEC keeps a program started by the game from inheriting the descriptor and
    // with it the lock. The kernel drops the lock when the process ends, so a lock file left on
    // disk blocks nobody.
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        why = "the data folder " + dir_.string() + " cannot be written: " + std::strerror(errno);
        return LockResult::Unwritable;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may change errno.
        int err = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        // This error alone means that someone else holds the lock. Another error says that locking
        // does not work here, which is treated like a folder that cannot be written.
        if (err == EWOULDBLOCK) {
            why = "another running copy of the game is using " + path_.string() +
                  "; this copy shows the saved settings but will not save changes";
            return LockResult::HeldByAnotherCopy;
        }
        why = "the data folder " + dir_.string() + " cannot be locked: " + std::strerror(err);
        return LockResult::Unwritable;
    }
#ifdef __EMSCRIPTEN__
    // A browser locks no files between its tabs; the page holds a lock for the tab that owns
    // the saves (web/web-host.js) and tells the others.
    if (EM_ASM_INT({ return Module.sudokuSecondCopy ? 1 : 0; }) != 0) {
        why =
            "the game is open in another tab; this tab shows the saved settings but will not "
            "save changes";
        return LockResult::HeldByAnotherCopy;
    }
#endif
    return LockResult::Ok;
}

// Opens the file, checks it, then sets the journal mode, creates the table if needed and prepares
// the statements. On a failure db_ and some statements may be left set, so the caller must call
// closeDatabase(). SQLITE_OPEN_NOMUTEX leaves out SQLite's own locking of the connection, so two
// threads must not use the store at the same time.
SqliteSettingsStore::OpenResult SqliteSettingsStore::openDatabase(std::string& why, int& rc) {
    rc = sqlite3_open_v2(path_.c_str(), &db_,
                         SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Writes wait this long for a lock (a checkpoint, a tool reading the file) before
    // failing; the instance lock already keeps a second game away.
    sqlite3_busy_timeout(db_, 2000);

    // Checks come first and only read, so a file found damaged is moved aside unchanged.
    std::vector<std::string> check;
    rc = queryTexts(db_, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    // A sound database, a new empty one included, answers with the single row "ok"; otherwise the
    // rows describe the problems.
    if (check.size() != 1 || check.front() != "ok") {
        why = "integrity check failed: " + (check.empty() ? std::string("no answer") : check[0]);
        return OpenResult::Damaged;
    }
    bool fresh = false;
    OpenResult schema = checkSchema(why, fresh);
    // Kept for open(), which uses it to decide whether a tally record can belong to this file.
    freshFile_ = fresh;
    if (schema != OpenResult::Ok) {
        return schema;
    }

    std::vector<std::string> mode;
    rc = queryTexts(db_, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (mode.empty() || mode.front() != "wal") {
        why = "the WAL journal cannot be enabled";
        return OpenResult::Unusable;
    }
    // In WAL mode NORMAL syncs at checkpoints and not at each commit: writes are quick, a power
    // cut may lose the latest commits, but the file stays consistent.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return OpenResult::Unusable;
    }
    if (fresh) {
        // The table and its version number are created in one transaction, so a process killed in
        // between cannot leave a table that lacks its version.
        std::string sql = std::string("BEGIN;") + kCreateSchema +
                          "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = "cannot create the settings table: " + sqlMessage(db_, rc);
            // sqlite3_exec stops at the first statement that fails, which can leave the
            // transaction open.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenResult::Unusable;
        }
    }
    // Comes after the table exists, since SQLite compiles the statements against the schema.
    return prepareStatements(why) ? OpenResult::Ok : OpenResult::Unusable;
}

// Tells three cases apart by reading alone: no table at all is a fresh file, the expected table is
// accepted, anything else counts as damaged and is set aside by open().
SqliteSettingsStore::OpenResult SqliteSettingsStore::checkSchema(std::string& why, bool& fresh) {
    std::vector<std::string> tables;
    int rc = queryTexts(db_, "SELECT name FROM sqlite_schema WHERE type='table'", tables);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    std::vector<std::string> version;
    rc = queryTexts(db_, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return OpenResult::Unusable;
    }
    int userVersion = version.empty() ? 0 : std::atoi(version[0].c_str());
    fresh = tables.empty();
    if (fresh) {
        // A fresh file returns before the version test, as its number is written later, together
        // with the table.
        return OpenResult::Ok;
    }
    std::vector<std::string> columns;
    rc = queryTexts(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    // Names and order must both match. A missing table gives no columns at all, which gets its own
    // message.
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        why = columns.empty() ? "the file holds no settings table"
                              : "the settings table has an unknown layout";
        return OpenResult::Damaged;
    }
    // Without one row per key no write can ever succeed: the file is as good as damaged.
    std::vector<std::string> keyed;
    // Yields a row when `key` is the sole primary key column, or when a unique index covers `key`
    // alone. A primary key over key and type has two columns with pk above 0, so the count is 2
    // and the first half yields nothing. The ON CONFLICT(key) clause of the write statement needs
    // such a constraint.
    rc = queryTexts(db_,
                    "SELECT 'pk' FROM pragma_table_info('settings') WHERE name = 'key' AND pk = 1"
                    " AND (SELECT count(*) FROM pragma_table_info('settings') WHERE pk > 0) = 1"
                    " UNION ALL SELECT il.name FROM pragma_index_list('settings') AS il"
                    " WHERE il.\"unique\" = 1"
                    " AND (SELECT group_concat(name) FROM pragma_index_info(il.name)) = 'key'",
                    keyed);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (keyed.empty()) {
        why = "the settings table has no unique key";
        return OpenResult::Damaged;
    }
    // A file of another version is handled like a damaged one: it is kept under another name and
    // the game starts with defaults.
    if (userVersion != kSchemaVersion) {
        why = "unknown settings format version " + std::to_string(userVersion);
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SqliteSettingsStore::prepareStatements(std::string& why) {
    // Each row pairs a member with its SQL. In get_, put_ and del_ the key is parameter 1; put_
    // also takes the type as 2 and the value as 3, and replaces an existing row.
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&put_,
         "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM settings WHERE key = ?1"},
        // IMMEDIATE: the write lock is taken at the start, so a group never fails half-way
        // for want of it.
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
    };
    for (auto& s : statements) {
        int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            why = sqlMessage(db_, rc);
            return false;
        }
    }
    return true;
}

// Also fits a connection that was opened half-way or not at all, because finalizing a null
// statement does nothing. The statements go first: sqlite3_close refuses to close a connection
// that still has some.
void SqliteSettingsStore::closeDatabase() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

namespace {

// Reads four bytes, most significant first: 00 00 10 00 gives 4096. The cast before the shift
// keeps a high first byte from overflowing a signed int.
std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

}  // namespace

// SQLite reads a WAL whose header is bad, or whose frames carry another salt, as empty: the
// changes since the last checkpoint would vanish without a word.
bool walWouldBeDropped(std::string_view wal) {
    // A WAL is a 32-byte header followed by frames, each of them a 24-byte header and one page.
    // Only the main header and the first frame's header are looked at.
    constexpr std::size_t kHeader = 32, kFrameHeader = 24;
    if (wal.size() <= kHeader) {
        return false;  // no frame was ever written after it
    }
    const auto* h = reinterpret_cast<const unsigned char*>(wal.data());
    std::uint32_t magic = be32(h);
    // The mask clears the lowest bit, so 0x377f0682 and 0x377f0683 both pass; that bit is read
    // below as the byte order.
    if ((magic & 0xfffffffe) != 0x377f0682 || be32(h + 4) != 3007000) {
        return true;
    }
    std::uint32_t pageSize = be32(h + 8);
    if (pageSize == 1) {
        pageSize = 65536;
    }
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 5000 & 4999
    // is not.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return true;
    }
    // The header's checksum over its first 24 bytes, in the byte order the magic names.
    std::uint32_t s0 = 0, s1 = 0;
    bool big = (magic & 1) != 0;
    // Three rounds of two words cover the 24 bytes. s1 adds the s0 just updated, so the two sums
    // cannot be swapped, and both wrap at 32 bits as the format expects.
    for (std::size_t i = 0; i < 24; i += 8) {
        std::uint32_t x0, x1;
        if (big) {
            x0 = be32(h + i);
            x1 = be32(h + i + 4);
        } else {
            std::memcpy(&x0, h + i, 4);
            std::memcpy(&x1, h + i + 4, 4);
        }
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    if (s0 != be32(h + 24) || s1 != be32(h + 28)) {
        return true;
    }
    // With pages of 4096 bytes the first frame ends at 32 + 24 + 4096 = 4152; a shorter file holds
    // no complete frame.
    if (wal.size() < kHeader + kFrameHeader + pageSize) {
        return false;  // the first frame was never completed: nothing was committed
    }
    const unsigned char* f = h + kHeader;
    std::uint32_t salt1 = be32(h + 16), salt2 = be32(h + 20);
    // With 7 as the header's first salt, a frame with 7 and the same second salt is current, a
    // frame with 6 is left from before a restart, and a frame with 3 means the content would be
    // ignored. The second salt is not compared in the restart case.
    if (be32(f + 8) == salt1 && be32(f + 12) == salt2) {
        return false;
    }
    // A restart writes the new header just before the first new frame, with salt 1 counted
    // up by one; a process ending in between leaves old frames that were all checkpointed.
    return be32(f + 8) + 1 != salt1;
}

// Answers true when the journal was found damaged, even if copying it failed. The caller must hold
// the instance lock, so that no other copy of the game is writing while the files are read.
bool SqliteSettingsStore::keepDamagedWal() {
    fs::path wal = path_.string() + "-wal";
    std::error_code ec;
    if (!fs::is_regular_file(wal, ec)) {
        return false;
    }
    std::ifstream in(wal, std::ios::binary);
    // Room for the header and one frame at the largest page size, 65592 bytes, which is as much as
    // walWouldBeDropped() can ask for. The buffer is then cut to what was read, because that
    // function judges by the length.
    std::string head(32 + 24 + 65536, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    if (!walWouldBeDropped(head)) {
        return false;
    }
    // Copies, not renames: the database itself is sound and goes on from its last checkpoint.
    std::string base = path_.string() + ".damaged-" + utcStamp();
    fs::path target = base;
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    // The database is copied along with its journal, and the journal's name is the copy's name
    // plus "-wal", so SQLite would treat the two as a pair. A failure of the first copy skips the
    // second and keeps its error for the message.
    bool ok = fs::copy_file(path_, target, ec) && !ec;
    ok = ok && fs::copy_file(wal, target.string() + "-wal", ec) && !ec;
    std::string message = "the settings journal " + wal.string() +
                          " is damaged, so the latest changes cannot be read";
    if (!ok) {
        report(message + "; it could not be copied aside: " + ec.message());
        queueNotice(StoreNotice::Kind::JournalSetAside, wal.string());
        return true;
    }
    // Besides naming the copy, this makes open() ignore the tally record in the lock file.
    damagedCopy_ = target;
    startupNotice_ = "The " + message + ". It was kept as " + target.string() + "-wal.";
    report(startupNotice_);
    queueNotice(StoreNotice::Kind::JournalSetAside, target.string());
    return true;
}

// The database must be closed. The name gets a UTC time and, if it is taken, a counter: the base
// name, then "-1", then "-2". An earlier damaged copy is thus not overwritten.
bool SqliteSettingsStore::moveAside() {
    std::string base = path_.string() + ".damaged-" + utcStamp();
    fs::path target = base;
    std::error_code ec;
    for (int n = 1; fs::exists(target, ec); ++n) {
        target = base + "-" + std::to_string(n);
    }
    fs::rename(path_, target, ec);
    if (ec) {
        report("cannot move the damaged settings file " + path_.string() + " to " +
               target.string() + ": " + ec.message());
        return false;
    }
    // The journal belongs to the old database, so it moves along under the matching name and does
    // not stay beside the new file.
    fs::path wal = path_.string() + "-wal";
    if (fs::exists(wal, ec)) {
        fs::rename(wal, target.string() + "-wal", ec);
    }
    fs::remove(path_.string() + "-shm", ec);  // an index, rebuilt from the file
    damagedCopy_ = target;
    return true;
}

// Reads the settings table of another connection into memory_, which must exist. True means the
// rows were read to the end. After a failure part-way the rows already copied stay, and a later
// attempt sets the same keys again.
bool SqliteSettingsStore::copyIntoMemory(const std::string& name, int flags) {
    sqlite3* ro = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(name.c_str(), &ro, flags, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(ro, 500);
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(ro, "SELECT key, type, value FROM settings", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                const char* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                std::string key = k ? std::string(k, sqlite3_column_bytes(stmt, 0)) : "";
                switch (static_cast<Kind>(sqlite3_column_int(stmt, 1))) {
                    case Kind::Bool:
                        memory_->setBoolForKey(key, sqlite3_column_int64(stmt, 2) != 0);
                        break;
                    case Kind::Integer: {
                        sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
                        // A number outside int is left out, so the key looks absent and not like
                        // some other value.
                        if (v >= std::numeric_limits<int>::min() &&
                            v <= std::numeric_limits<int>::max()) {
                            memory_->setIntegerForKey(key, static_cast<int>(v));
                        }
                        break;
                    }
                    case Kind::String: {
                        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
                        memory_->setStringForKey(
                            key, t ? std::string_view(t, sqlite3_column_bytes(stmt, 2)) : "");
                        break;
                    }
                    case Kind::Data: {
                        const auto* b =
                            static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt, 2));
                        int n = sqlite3_column_bytes(stmt, 2);
                        memory_->setDataForKey(key, b ? Bytes(b, b + n) : Bytes());
                        break;
                    }
                }
            }
            ok = rc == SQLITE_DONE;
        }
        sqlite3_finalize(stmt);
    }
    // Called even when the open failed, since SQLite may still have allocated the handle.
    sqlite3_close(ro);
    return ok;
}

bool SqliteSettingsStore::copyThroughTemporaryFolder() {
    // A read-only folder holding a WAL but no index beside it: SQLite cannot read that WAL
    // in place, so the file and its WAL are read from a copy in a folder that can be written.
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "sudoku-store-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so `pattern` holds the real folder
    // afterwards.
    if (ec || !::mkdtemp(pattern.data())) {
        return false;
    }
    fs::path tmp = pattern;
    fs::path copy = tmp / std::string(kFileName);
    bool ok = fs::copy_file(path_, copy, ec) && !ec;
    fs::path wal = path_.string() + "-wal";
    if (ok && fs::exists(wal, ec)) {
        ok = fs::copy_file(wal, copy.string() + "-wal", ec) && !ec;
    }
    // Opened for writing although nothing is changed: SQLite has to create the index file beside
    // the copied WAL.
    ok = ok && copyIntoMemory(copy.string(), SQLITE_OPEN_READWRITE);
    fs::remove_all(tmp, ec);
    return ok;
}

// From here reads are served by memory_ and changes collect in unsaved_; the values in memory_ are
// not altered by them. That separation lets reopen() drop memory_ and flush() write just the
// changes. A database that was opened must be closed first.
void SqliteSettingsStore::fallBackToMemory(const std::string& why, StoreNotice::Kind kind,
                                           bool seedFromFile) {
    memory_ = std::make_unique<MemorySettingsStore>();
    std::string notice = "Settings are kept in memory only and will be lost on exit: " + why + ".";

    // Show the player the values that can still be read from the file, WAL included.
    std::error_code ec;
    if (seedFromFile && !path_.empty() && fs::is_regular_file(path_, ec)) {
        // Three ways are tried in turn: reading in place, reading a temporary copy, and reading
        // the file as immutable. If none works, memory_ holds what could be copied, possibly
        // nothing.
        if (!copyIntoMemory(path_.string(), SQLITE_OPEN_READONLY) &&
            !copyThroughTemporaryFolder()) {
            // Last resort, no WAL: the file alone, read as immutable.
            std::string uri = "file:";
            for (char c : path_.string()) {
                // These three have a meaning in a URI, so a folder named "a#b" has to be written
                // as "a%23b".
                if (c == '%' || c == '?' || c == '#') {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
                    uri += hex;
                } else {
                    uri += c;
                }
            }
            uri += "?immutable=1";
            copyIntoMemory(uri, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        }
    }

    // Appended when a message is already there, so the news of a damaged file is not replaced by
    // its consequence.
    if (startupNotice_.empty()) {
        startupNotice_ = notice;
    } else {
        startupNotice_ += " " + notice;
    }
    report(notice);
    failing(kind);
}

// The flag is set before the notice is queued, because queueing calls the listener. flush() clears
// it after the first save that works, and a later failure is then announced again.
void SqliteSettingsStore::failing(StoreNotice::Kind kind) {
    if (failing_) {
        return;  // told once per spell of failures
    }
    failing_ = true;
    queueNotice(kind, path_.string());
}

void SqliteSettingsStore::report(const std::string& message) const {
    lastProblem_ = message;
    std::cerr << "settings store: " << message << '\n';
}

void SqliteSettingsStore::reportSql(const char* what, std::string_view key, int rc) const {
    report(std::string(what) + " \"" + std::string(key) + "\" failed: " + sqlMessage(db_, rc));
}

// Runs the shared get_ statement, so the database must be open. An absent key and an error both
// give nullopt; `failed` tells them apart and is set on an error only. The key is bound without a
// copy, which is enough because the binding is cleared before returning.
std::optional<SqliteSettingsStore::Row> SqliteSettingsStore::read(std::string_view key,
                                                                  bool* failed) const {
    sqlite3_bind_text64(get_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::optional<Row> row;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        Row r{static_cast<Kind>(sqlite3_column_int(get_, 0)), 0, {}};
        switch (r.kind) {
            case Kind::Bool:
            case Kind::Integer:
                r.number = sqlite3_column_int64(get_, 1);
                break;
            case Kind::String: {
                const unsigned char* t = sqlite3_column_text(get_, 1);
                if (t) {
                    // The length is asked for after the text, the order SQLite requires, and it
                    // keeps text with embedded zero bytes whole.
                    r.bytes.assign(reinterpret_cast<const char*>(t), sqlite3_column_bytes(get_, 1));
                }
                break;
            }
            case Kind::Data: {
                const void* b = sqlite3_column_blob(get_, 1);
                if (b) {
                    r.bytes.assign(static_cast<const char*>(b), sqlite3_column_bytes(get_, 1));
                }
                break;
            }
            default:
                break;
        }
        row = std::move(r);
    } else if (rc != SQLITE_DONE) {
        reportSql("reading", key, rc);
        if (failed) {
            *failed = true;
        }
    }
    // The reset also ends the read on the database, which would otherwise hold back a checkpoint.
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return row;
}

namespace {

// The type rule on a value kept in memory (as MemorySettingsStore applies it).
bool boolOf(const MemorySettingsStore::Value& v, bool def) {
    if (const int* i = std::get_if<int>(&v)) {
        return *i != 0;
    }
    const bool* b = std::get_if<bool>(&v);
    return b ? *b : def;
}
int intOf(const MemorySettingsStore::Value& v, int def) {
    if (const bool* b = std::get_if<bool>(&v)) {
        return *b ? 1 : 0;
    }
    const int* i = std::get_if<int>(&v);
    return i ? *i : def;
}

}  // namespace

// Looks in the unsaved changes, then in the cache, then in the file. Null means this lookup cannot
// answer: memory mode, a failed read, an unknown kind or an integer too large for int. A pointer
// to an empty optional means the key is known to be absent or deleted. The pointer leads into a
// map, so it is to be used at once.
const std::optional<SqliteSettingsStore::Value>* SqliteSettingsStore::known(
    std::string_view key) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        return &it->second;
    }
    if (memory_) {
        return nullptr;
    }
    if (auto it = cache_.find(key); it != cache_.end()) {
        return &it->second;
    }
    bool failed = false;
    std::optional<Row> row = read(key, &failed);
    if (failed) {
        // A failed read is not put in the cache, so the next call tries the file again.
        return nullptr;
    }
    std::optional<Value> value;
    if (row) {
        switch (row->kind) {
            case Kind::Bool:
                value = Value(row->number != 0);
                break;
            case Kind::Integer:
                if (row->number < std::numeric_limits<int>::min() ||
                    row->number > std::numeric_limits<int>::max()) {
                    // The getters then read the row themselves: getBoolForKey() still answers true
                    // for such a number, while getIntegerForKey() gives the default.
                    return nullptr;
                }
                value = Value(static_cast<int>(row->number));
                break;
            case Kind::String:
                value = Value(std::move(row->bytes));
                break;
            case Kind::Data:
                value = Value(Bytes(row->bytes.begin(), row->bytes.end()));
                break;
            default:
                return nullptr;
        }
    }
    // Absence is cached as well, so asking again for a missing key costs no query.
    return &cache_.emplace(std::string(key), std::move(value)).first->second;
}

// Runs a write or transaction statement once and leaves it ready for reuse. The bindings are
// cleared on failure too, because they point into the caller's key and value.
bool SqliteSettingsStore::exec(sqlite3_stmt* stmt, const char* what, std::string_view key) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) {
        return true;
    }
    reportSql(what, key, rc);
    failing(troubleOf(rc));
    return false;
}

// Stores the kind beside the value, which is how a bool is told from an integer later: true is
// written as kind Bool and number 1. Key and value are bound without copies and must stay alive
// until exec() returns.
bool SqliteSettingsStore::writeRow(const std::string& key, const Value& value) {
    sqlite3_bind_text64(put_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const bool* b = std::get_if<bool>(&value)) {
        sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Bool));
        sqlite3_bind_int(put_, 3, *b ? 1 : 0);
    } else if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Integer));
        sqlite3_bind_int(put_, 3, *i);
    } else if (const std::string* t = std::get_if<std::string>(&value)) {
        sqlite3_bind_int(put_, 2, static_cast<int>(Kind::String));
        // A zero-length string still binds as text, never as NULL.
        sqlite3_bind_text64(put_, 3, t->empty() ? "" : t->data(), t->size(), SQLITE_STATIC,
                            SQLITE_UTF8);
    } else {
        const Bytes& d = std::get<Bytes>(value);
        sqlite3_bind_int(put_, 2, static_cast<int>(Kind::Data));
        // An empty vector may have a null data(), and binding a null pointer would store NULL
        // instead of an empty blob.
        if (d.empty()) {
            sqlite3_bind_zeroblob(put_, 3, 0);
        } else {
            sqlite3_bind_blob64(put_, 3, d.data(), d.size(), SQLITE_STATIC);
        }
    }
    return exec(put_, "writing", key);
}

// Deleting a key that has no row succeeds, as the statement completes without touching anything.
bool SqliteSettingsStore::deleteRow(const std::string& key) {
    sqlite3_bind_text64(del_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return exec(del_, "deleting", key);
}

// At most one attempt in three seconds, so a run of changes on a broken disk does not repeat the
// whole opening each time. The next time is set before the attempt, so a failed one counts as
// well. The instance lock is taken here if the first opening did not get it.
bool SqliteSettingsStore::reopen() {
    auto now = std::chrono::steady_clock::now();
    if (!mayReopen_ || now < nextReopen_) {
        return false;
    }
    nextReopen_ = now + std::chrono::seconds(3);
    std::error_code ec;
    fs::create_directories(dir_, ec);
    std::string why;
    if (lockFd_ < 0 && acquireInstanceLock(why) != LockResult::Ok) {
        return false;
    }
    int rc = SQLITE_OK;
    if (openDatabase(why, rc) != OpenResult::Ok) {
        closeDatabase();
        return false;
    }
    // The file holds what was read from it at the start; the changes follow.
    memory_.reset();
    return true;
}

// Everything unsaved in one transaction: all of it reaches the file, or none of it.
bool SqliteSettingsStore::flush() {
    if (unsaved_.empty() && tallied_.empty()) {
        return true;
    }
    // Without a database the changes stay in unsaved_, where reads still find them.
    if (!db_ && !reopen()) {
        return false;
    }
    // The tallied values go with it, and the record's number, so that the next open knows
    // the file holds them. A change of the same key made since is newer and wins.
    if (!tallied_.empty()) {
        for (const auto& [key, value] : tallied_) {
            unsaved_.try_emplace(key, Value(value));
        }
        // Written in the same transaction as the tallied values. openTally() compares this number
        // with the one in the lock file to see whether a record is already contained in the
        // database.
        unsaved_.insert_or_assign(std::string(kTallyKey), Value(tallySeq_));
        tallied_.clear();
    }
    // One change is a transaction of its own already: no BEGIN and COMMIT around it.
    const bool group = unsaved_.size() > 1;
    if (group && !exec(begin_, "starting a change of", unsaved_.begin()->first)) {
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : unsaved_) {
        // An empty value stands for a deletion.
        ok = value ? writeRow(key, *value) : deleteRow(key);
        if (!ok) {
            break;
        }
    }
    ok = ok && (!group || exec(commit_, "saving", unsaved_.begin()->first));
    if (!ok) {
        // After some errors SQLite has already rolled back by itself and is in autocommit mode
        // again; a ROLLBACK would then be an error of its own. unsaved_ is kept for the next
        // attempt.
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    }
    // The cache takes the values after the commit, never before, so it does not claim something
    // the file lacks. The values are moved out, so unsaved_ has to be cleared next.
    for (auto& [key, value] : unsaved_) {
        cache_.insert_or_assign(key, std::move(value));
    }
    unsaved_.clear();
    if (failing_) {
        failing_ = false;
        report("saving works again; every change is saved");
        queueNotice(StoreNotice::Kind::SavingAgain, path_.string());
    }
    return true;
}

// The change is recorded before it is written, so reads see it even if saving fails. The result
// tells whether it was saved; inside a group it tells whether saving has been working.
bool SqliteSettingsStore::change(std::string_view key, std::optional<Value> value) {
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    if (depth_ > 0) {
        return !failing_;  // saved with the group, if it can be
    }
    return flush();
}

// Groups nest by counting. Nothing is sent to the database here: the changes wait in unsaved_
// until the outermost commit.
void SqliteSettingsStore::beginTransaction() {
    ++depth_;
}

// A commit without a begin does nothing and answers true. With two groups open, the first commit
// takes the depth from 2 to 1 and writes nothing; the second writes the changes of both.
bool SqliteSettingsStore::commitTransaction() {
    if (depth_ == 0) {
        return true;
    }
    if (--depth_ > 0) {
        return !failing_;
    }
    const bool saved = flush();
    if (checkpointAtCommit_) {
        checkpointAtCommit_ = false;
        checkpoint();
    }
    return saved;
}

void SqliteSettingsStore::queueNotice(StoreNotice::Kind kind, std::string file) {
    notices_.push_back({kind, std::move(file)});
    if (noticeListener_) {
        noticeListener_();
    }
}

// Notices queued while the constructor ran are not announced to a listener set later; they wait
// for takeNotice().
void SqliteSettingsStore::setNoticeListener(NoticeListener listener) {
    noticeListener_ = std::move(listener);
}

// Hands out the oldest notice first and nullopt when none is left, so it can be called in a loop.
std::optional<StoreNotice> SqliteSettingsStore::takeNotice() {
    if (notices_.empty()) {
        return std::nullopt;
    }
    StoreNotice n = std::move(notices_.front());
    notices_.erase(notices_.begin());
    return n;
}

// Clears the waiting time of reopen(), so the attempt is made at once. Inside a group it refuses,
// because it would save half of the group.
bool SqliteSettingsStore::retryUnsaved() {
    if (depth_ > 0) {
        return false;
    }
    nextReopen_ = {};
    return flush();
}

void SqliteSettingsStore::checkpoint() {
    if (depth_ > 0) {
        checkpointAtCommit_ = true;  // after the group's writes, which it should include
        return;
    }
    if (!db_) {
        return;
    }
    if (!tallied_.empty()) {
        flush();  // the tallied values become as durable as the rest
    }
    // A passive checkpoint moves what it can without waiting for others. Busy is therefore no
    // problem: the rest stays in the WAL for a later checkpoint.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) {
        reportSql("checkpoint after", "", rc);
    }
}

// Bool and int convert into each other (false/true are 0/1, any non-zero int is true):
// the state layer decides whether a flag is present by reading it as an int.
bool SqliteSettingsStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    if (const auto* e = known(key)) {
        return *e ? boolOf(**e, defaultValue) : defaultValue;
    }
    if (memory_) {
        return memory_->getBoolForKey(key, defaultValue);
    }
    // Reached when known() could not answer although the database is open; the row is read
    // directly and judged by its stored kind.
    auto row = read(key);
    if (!row || (row->kind != Kind::Bool && row->kind != Kind::Integer)) {
        return defaultValue;
    }
    return row->number != 0;
}

int SqliteSettingsStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    if (const auto* e = known(key)) {
        return *e ? intOf(**e, defaultValue) : defaultValue;
    }
    if (memory_) {
        return memory_->getIntegerForKey(key, defaultValue);
    }
    auto row = read(key);
    if (!row || (row->kind != Kind::Bool && row->kind != Kind::Integer)) {
        return defaultValue;
    }
    if (row->kind == Kind::Bool) {
        return row->number != 0 ? 1 : 0;
    }
    // Only a hand-edited file holds an integer beyond 32 bits.
    if (row->number < std::numeric_limits<int>::min() ||
        row->number > std::numeric_limits<int>::max()) {
        return defaultValue;
    }
    return static_cast<int>(row->number);
}

// Strings do not convert: a key that holds another kind gives the default, just as an absent key
// does.
std::string SqliteSettingsStore::getStringForKey(std::string_view key,
                                                 std::string_view defaultValue) const {
    if (const auto* e = known(key)) {
        const std::string* t = *e ? std::get_if<std::string>(&**e) : nullptr;
        return t ? *t : std::string(defaultValue);
    }
    if (memory_) {
        return memory_->getStringForKey(key, defaultValue);
    }
    auto row = read(key);
    if (!row || row->kind != Kind::String) {
        return std::string(defaultValue);
    }
    return std::move(row->bytes);
}

std::optional<Bytes> SqliteSettingsStore::getDataForKey(std::string_view key) const {
    if (const auto* e = known(key)) {
        const Bytes* d = *e ? std::get_if<Bytes>(&**e) : nullptr;
        return d ? std::optional<Bytes>(*d) : std::nullopt;
    }
    if (memory_) {
        return memory_->getDataForKey(key);
    }
    auto row = read(key);
    if (!row || row->kind != Kind::Data) {
        return std::nullopt;
    }
    return Bytes(row->bytes.begin(), row->bytes.end());
}

bool SqliteSettingsStore::setBoolForKey(std::string_view key, bool value) {
    return change(key, Value(value));
}

bool SqliteSettingsStore::setIntegerForKey(std::string_view key, int value) {
    return change(key, Value(value));
}

bool SqliteSettingsStore::setStringForKey(std::string_view key, std::string_view value) {
    return change(key, Value(std::string(value)));
}

bool SqliteSettingsStore::setDataForKey(std::string_view key, const Bytes& value) {
    return change(key, Value(value));
}

// ---------------------------------------------------------------------------------------
// The tally
//
// Two copies of one record in the first bytes of the lock file, each with a sequence number
// and a checksum; a new record overwrites the older copy, so a process killed half-way
// through leaves the other one whole. The kernel keeps a shared mapping's page when the
// process dies and writes it back like any file page (a power cut may lose it, as it may
// the commits since the last checkpoint: the store puts the tallied values in the file
// before each checkpoint).

namespace {

constexpr std::uint32_t kTallyMagic = 0x53544c59;  // "STLY"
// The terminating zero is included, so the longest key has 47 characters.
constexpr std::size_t kTallyKeyBytes = 48;
constexpr std::size_t kTallyEntries = 4;

struct TallyEntry {
    char key[kTallyKeyBytes];  // NUL-terminated
    std::int32_t value;
    std::uint32_t used;
};

// These bytes are the format in the lock file, so a changed field changes how an existing record
// is read. An entry takes 48 + 4 + 4 = 56 bytes and a record 8 + 4 * 56 + 8 = 240, which makes 480
// for the two copies.
struct TallyRecord {
    std::uint32_t magic;
    std::int32_t seq;
    TallyEntry entries[kTallyEntries];
    std::uint32_t check;  // FNV-1a over the bytes before it
    std::uint32_t pad;
};

std::uint32_t tallyCheck(const TallyRecord& r) {
    std::uint32_t h = 2166136261u;
    const auto* p = reinterpret_cast<const unsigned char*>(&r);
    // Covers the 232 bytes before the checksum: magic, number and the four entries, unused ones
    // included.
    for (std::size_t i = 0; i < offsetof(TallyRecord, check); ++i) {
        h = (h ^ p[i]) * 16777619u;
    }
    return h;
}

// A newly grown lock file is filled with zeros and fails on the magic; a record cut off half-way
// fails on the checksum.
bool tallyValid(const TallyRecord& r) {
    return r.magic == kTallyMagic && r.check == tallyCheck(r);
}

}  // namespace

void SqliteSettingsStore::openTally(bool freshFile) {
#ifdef __EMSCRIPTEN__
    (void)freshFile;  // the browser's files have no shared mappings: writes go to the file
#else
    static_assert(2 * sizeof(TallyRecord) <= kTallyBytes);
    struct stat st {};
    // The file must be at least as long as the mapping, since touching a mapped page beyond the
    // end of the file kills the process. Growing it adds zeros and keeps what is there.
    if (lockFd_ < 0 || ::fstat(lockFd_, &st) != 0 ||
        (st.st_size < static_cast<off_t>(kTallyBytes) &&
         ::ftruncate(lockFd_, static_cast<off_t>(kTallyBytes)) != 0)) {
        return;  // writes go to the file as any other
    }
    void* map = ::mmap(nullptr, kTallyBytes, PROT_READ | PROT_WRITE, MAP_SHARED, lockFd_, 0);
    if (map == MAP_FAILED) {
        return;
    }
    tallyMap_ = map;
    TallyRecord copies[2];
    std::memcpy(copies, tallyMap_, sizeof copies);
    const TallyRecord* last = nullptr;
    for (const TallyRecord& c : copies) {
        // Takes the valid copy with the higher number.
        if (tallyValid(c) && (!last || c.seq > last->seq)) {
            last = &c;
        }
    }
    bool failed = false;
    std::optional<Row> folded = read(kTallyKey, &failed);
    const int inFile =
        folded && folded->kind == Kind::Integer && folded->number <= std::numeric_limits<int>::max()
            ? static_cast<int>(folded->number)
            : 0;
    // Numbering goes on above both sources, even when the record is ignored below. A new record
    // would otherwise lose against an older one with a higher number.
    tallySeq_ = std::max(inFile, last ? last->seq : 0);
    // With 12 in the database and copies numbered 13 and 14, the record 14 is replayed and 14 is
    // saved with it. With 12 in both places the values are already in the file and nothing is
    // done.
    if (!last || last->seq <= inFile || freshFile || failed) {
        return;
    }
    // A kill came after these were tallied and before the file took them in.
    for (const TallyEntry& e : last->entries) {
        if (e.used != 0 && e.key[kTallyKeyBytes - 1] == '\0') {
            tallied_.emplace_back(e.key, e.value);
        }
    }
    flush();
#endif
}

// Writes the whole tallied_ list each time, so one intact copy is enough to restore it. The record
// starts zeroed, which ends the keys with a zero and marks unused entries.
void SqliteSettingsStore::writeTally() {
    TallyRecord r{};
    r.magic = kTallyMagic;
    r.seq = tallySeq_;
    for (std::size_t i = 0; i < tallied_.size() && i < kTallyEntries; ++i) {
        // No length check is needed here because tallyIntegerForKey() admits no key of 48 bytes or
        // more.
        std::memcpy(r.entries[i].key, tallied_[i].first.data(), tallied_[i].first.size());
        r.entries[i].value = tallied_[i].second;
        r.entries[i].used = 1;
    }
    r.check = tallyCheck(r);
    auto* copies = static_cast<TallyRecord*>(tallyMap_);
    // Over the older copy (or a damaged one): the newer stays whole meanwhile.
    const bool firstIsOlder =
        !tallyValid(copies[0]) || (tallyValid(copies[1]) && copies[0].seq < copies[1].seq);
    // With the copies numbered 14 and 13 the second is overwritten; the next call then finds 14
    // and 15 and overwrites the first.
    std::memcpy(&copies[firstIsOlder ? 0 : 1], &r, sizeof r);
}

// Records a value in the mapped page and leaves out the database transaction. It falls back to an
// ordinary write when the page cannot be used, inside a group, while other changes are unsaved, or
// for a fifth key. That ordinary write also saves the four tallied values and empties the list, so
// there is room again afterwards.
bool SqliteSettingsStore::tallyIntegerForKey(std::string_view key, int value) {
    auto it = std::find_if(tallied_.begin(), tallied_.end(),
                           [key](const auto& e) { return e.first == key; });
    if (!tallyMap_ || !db_ || depth_ > 0 || failing_ || !unsaved_.empty() ||
        key.size() >= kTallyKeyBytes || key == kTallyKey ||
        tallySeq_ == std::numeric_limits<int>::max() ||
        (it == tallied_.end() && tallied_.size() == kTallyEntries)) {
        return setIntegerForKey(key, value);
    }
    if (it == tallied_.end()) {
        tallied_.emplace_back(std::string(key), value);
    } else {
        it->second = value;
    }
    ++tallySeq_;
    writeTally();
    // The file still holds the old value until the next flush, so reads must find the new one in
    // the cache.
    cache_.insert_or_assign(std::string(key), Value(value));
    return true;
}

// A row of an unknown kind counts as present, although the typed getters give their default for
// it.
bool SqliteSettingsStore::hasKey(std::string_view key) const {
    if (const auto* e = known(key)) {
        return e->has_value();
    }
    if (memory_) {
        return memory_->hasKey(key);
    }
    return read(key).has_value();
}

bool SqliteSettingsStore::deleteValueForKey(std::string_view key) {
    return change(key, std::nullopt);
}

// Caps the file's size so that a write needing more pages fails as if the disk were full. The cap
// belongs to this connection and is gone after a reopen; in memory mode the call does nothing.
void SqliteSettingsStore::limitSizeForTesting(int maxPages) {
    if (!db_) {
        return;
    }
    std::string sql = "PRAGMA max_page_count=" + std::to_string(maxPages);
    std::vector<std::string> ignored;
    queryTexts(db_, sql.c_str(), ignored);
}

}  // namespace engine
