// SQLite-backed settings store: open with damage recovery, typed reads, one-statement writes.
#include "engine/store/SqliteSettingsStore.h"

#include "engine/store/DataDirectory.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <system_error>
#include <vector>

namespace engine {

namespace fs = std::filesystem;

std::filesystem::path resolveDataDirectory(std::string_view dataDirOption) {
    if (!dataDirOption.empty()) {
        return fs::path(std::string(dataDirOption));
    }
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return fs::path(xdg) / std::string(dataFolderName());
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
            home = pw->pw_dir;
        }
    }
    if (home && *home) {
        return fs::path(home) / ".local" / "share" / std::string(dataFolderName());
    }
    return {};
}

struct SqliteSettingsStore::Row {
    Kind kind;
    sqlite3_int64 number = 0;
    std::string bytes;  // text of a string, contents of a blob
};

namespace {

constexpr const char* kCreateSchema =
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
    " WITHOUT ROWID;";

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
    if (dir_.empty()) {
        fallBackToMemory("no data folder was found (no --data-dir, XDG_DATA_HOME or HOME)");
        return;
    }
    std::error_code ec;
    fs::create_directories(dir_, ec);
    if (ec) {
        fallBackToMemory("the data folder " + dir_.string() +
                         " cannot be created: " + ec.message());
        return;
    }
    if (!acquireInstanceLock()) {
        return;  // acquireInstanceLock has fallen back to memory and said why
    }
    std::string why;
    OpenResult result = openDatabase(why);
    if (result == OpenResult::Damaged) {
        closeDatabase();
        if (!moveAside()) {
            // Not seeded from the damaged file: its values cannot be trusted.
            fallBackToMemory("the settings file " + path_.string() + " is damaged (" + why +
                                 ") and could not be moved aside; it was left untouched",
                             /*seedFromFile=*/false);
            return;
        }
        startupNotice_ = "The settings file was damaged (" + why + "). It was kept as " +
                         damagedCopy_->string() + " and the game starts with default settings.";
        report(startupNotice_);
        std::string why2;
        result = openDatabase(why2);
        why = why2;
    }
    if (result != OpenResult::Ok) {
        closeDatabase();
        fallBackToMemory("the settings file " + path_.string() + " cannot be used: " + why);
    }
}

SqliteSettingsStore::~SqliteSettingsStore() {
    closeDatabase();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

bool SqliteSettingsStore::acquireInstanceLock() {
    fs::path lockPath = dir_ / (std::string(kFileName) + ".lock");
    lockFd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lockFd_ < 0) {
        fallBackToMemory("the data folder " + dir_.string() +
                         " cannot be written: " + std::strerror(errno));
        return false;
    }
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(lockFd_);
        lockFd_ = -1;
        if (err == EWOULDBLOCK) {
            fallBackToMemory("another running copy of the game is using " + path_.string() +
                             "; this copy shows the saved settings but will not save changes");
        } else {
            fallBackToMemory("the data folder " + dir_.string() +
                             " cannot be locked: " + std::strerror(err));
        }
        return false;
    }
    return true;
}

SqliteSettingsStore::OpenResult SqliteSettingsStore::openDatabase(std::string& why) {
    int rc =
        sqlite3_open_v2(path_.c_str(), &db_,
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
    if (check.size() != 1 || check.front() != "ok") {
        why = "integrity check failed: " + (check.empty() ? std::string("no answer") : check[0]);
        return OpenResult::Damaged;
    }
    bool fresh = false;
    OpenResult schema = checkSchema(why, fresh);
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
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return OpenResult::Unusable;
    }
    if (fresh) {
        std::string sql = std::string("BEGIN;") + kCreateSchema +
                          "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";COMMIT;";
        rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            why = "cannot create the settings table: " + sqlMessage(db_, rc);
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return OpenResult::Unusable;
        }
    }
    return prepareStatements(why) ? OpenResult::Ok : OpenResult::Unusable;
}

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
        return OpenResult::Ok;
    }
    std::vector<std::string> columns;
    rc = queryTexts(db_, "SELECT name FROM pragma_table_info('settings') ORDER BY cid", columns);
    if (rc != SQLITE_OK) {
        why = sqlMessage(db_, rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unusable;
    }
    if (columns != std::vector<std::string>{"key", "type", "value"}) {
        why = columns.empty() ? "the file holds no settings table"
                              : "the settings table has an unknown layout";
        return OpenResult::Damaged;
    }
    if (userVersion != kSchemaVersion) {
        why = "unknown settings format version " + std::to_string(userVersion);
        return OpenResult::Damaged;
    }
    return OpenResult::Ok;
}

bool SqliteSettingsStore::prepareStatements(std::string& why) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT type, value FROM settings WHERE key = ?1"},
        {&put_,
         "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM settings WHERE key = ?1"},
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

void SqliteSettingsStore::closeDatabase() {
    for (sqlite3_stmt** s : {&get_, &put_, &del_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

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
    fs::path wal = path_.string() + "-wal";
    if (fs::exists(wal, ec)) {
        fs::rename(wal, target.string() + "-wal", ec);
    }
    fs::remove(path_.string() + "-shm", ec);  // an index, rebuilt from the file
    damagedCopy_ = target;
    return true;
}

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
    sqlite3_close(ro);
    return ok;
}

void SqliteSettingsStore::fallBackToMemory(const std::string& why, bool seedFromFile) {
    memory_ = std::make_unique<MemorySettingsStore>();
    std::string notice = "Settings are kept in memory only and will be lost on exit: " + why + ".";

    // Show the player the values that can still be read from the file.
    std::error_code ec;
    if (seedFromFile && !path_.empty() && fs::is_regular_file(path_, ec)) {
        // A read-only open needs the WAL index beside the file; in a folder that cannot be
        // written there is none, and the file is then read as immutable (nobody can change
        // it there either).
        if (!copyIntoMemory(path_.string(), SQLITE_OPEN_READONLY)) {
            std::string uri = "file:";
            for (char c : path_.string()) {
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

    if (startupNotice_.empty()) {
        startupNotice_ = notice;
    } else {
        startupNotice_ += " " + notice;
    }
    report(notice);
}

void SqliteSettingsStore::report(const std::string& message) const {
    lastProblem_ = message;
    std::cerr << "settings store: " << message << '\n';
}

void SqliteSettingsStore::reportSql(const char* what, std::string_view key, int rc) const {
    report(std::string(what) + " \"" + std::string(key) + "\" failed: " + sqlMessage(db_, rc));
}

std::optional<SqliteSettingsStore::Row> SqliteSettingsStore::read(std::string_view key) const {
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
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return row;
}

bool SqliteSettingsStore::write(std::string_view key, Kind kind, const void* data, std::size_t size,
                                int number) {
    sqlite3_bind_text64(put_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(put_, 2, static_cast<int>(kind));
    switch (kind) {
        case Kind::Bool:
        case Kind::Integer:
            sqlite3_bind_int(put_, 3, number);
            break;
        case Kind::String:
            // A zero-length string still binds as text, never as NULL.
            sqlite3_bind_text64(put_, 3, size ? static_cast<const char*>(data) : "", size,
                                SQLITE_STATIC, SQLITE_UTF8);
            break;
        case Kind::Data:
            if (size) {
                sqlite3_bind_blob64(put_, 3, data, size, SQLITE_STATIC);
            } else {
                sqlite3_bind_zeroblob(put_, 3, 0);
            }
            break;
    }
    int rc = sqlite3_step(put_);
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
    if (rc != SQLITE_DONE) {
        reportSql("writing", key, rc);
        return false;
    }
    return true;
}

// Bool and int convert into each other (false/true are 0/1, any non-zero int is true):
// the state layer decides whether a flag is present by reading it as an int.
bool SqliteSettingsStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    if (memory_) {
        return memory_->getBoolForKey(key, defaultValue);
    }
    auto row = read(key);
    if (!row || (row->kind != Kind::Bool && row->kind != Kind::Integer)) {
        return defaultValue;
    }
    return row->number != 0;
}

int SqliteSettingsStore::getIntegerForKey(std::string_view key, int defaultValue) const {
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

std::string SqliteSettingsStore::getStringForKey(std::string_view key,
                                                 std::string_view defaultValue) const {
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
    if (memory_) {
        return memory_->setBoolForKey(key, value);
    }
    return write(key, Kind::Bool, nullptr, 0, value ? 1 : 0);
}

bool SqliteSettingsStore::setIntegerForKey(std::string_view key, int value) {
    if (memory_) {
        return memory_->setIntegerForKey(key, value);
    }
    return write(key, Kind::Integer, nullptr, 0, value);
}

bool SqliteSettingsStore::setStringForKey(std::string_view key, std::string_view value) {
    if (memory_) {
        return memory_->setStringForKey(key, value);
    }
    return write(key, Kind::String, value.data(), value.size(), 0);
}

bool SqliteSettingsStore::setDataForKey(std::string_view key, const Bytes& value) {
    if (memory_) {
        return memory_->setDataForKey(key, value);
    }
    return write(key, Kind::Data, value.data(), value.size(), 0);
}

bool SqliteSettingsStore::hasKey(std::string_view key) const {
    if (memory_) {
        return memory_->hasKey(key);
    }
    return read(key).has_value();
}

bool SqliteSettingsStore::deleteValueForKey(std::string_view key) {
    if (memory_) {
        return memory_->deleteValueForKey(key);
    }
    sqlite3_bind_text64(del_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    int rc = sqlite3_step(del_);
    sqlite3_reset(del_);
    sqlite3_clear_bindings(del_);
    if (rc != SQLITE_DONE) {
        reportSql("deleting", key, rc);
        return false;
    }
    return true;
}

void SqliteSettingsStore::limitSizeForTesting(int maxPages) {
    if (!db_) {
        return;
    }
    std::string sql = "PRAGMA max_page_count=" + std::to_string(maxPages);
    std::vector<std::string> ignored;
    queryTexts(db_, sql.c_str(), ignored);
}

}  // namespace engine
