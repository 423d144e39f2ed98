// The settings store kept in one SQLite database in the player's data folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/SettingsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The data folder: `dataDirOption` (the --data-dir value) when not empty, else
// $XDG_DATA_HOME/<game id> when that is an absolute path, else ~/.local/share/<game id> (the
// home folder from $HOME or the password database; the id is dataFolderName()). Empty when
// none can be found. An earlier version's folder is moved there by migrateDataDirectory.
std::filesystem::path resolveDataDirectory(std::string_view dataDirOption = {});

// Whether SQLite would read this WAL file's contents (its first bytes: the header and the
// first frame) as empty although frames were written: a damaged header or a changed salt.
bool walWouldBeDropped(std::string_view wal);

// One table of typed values in "<dataDir>/settings.db", WAL journal, synchronous=NORMAL.
// Every setter outside a group is one transaction, finished before it returns; a group
// (beginTransaction … commitTransaction) is one transaction at its end: a process killed at
// any moment loses at most the write or group it was making. (A power cut may also lose
// the writes since the last checkpoint, never the database.)
//
// A write that cannot reach the file (full disk, I/O error, running in memory) answers
// false, stays readable and is kept with every other unsaved change; each later write tries
// again to save all of them in one transaction (a store in memory tries to open its file
// again, at most every few seconds), so they land when space returns. The player hears of
// it through takeNotice(): once when saving stops, once when it works again.
//
// The store never throws and never crashes on a bad file. At open:
// - a file that is not a database, fails its integrity check or has a foreign schema is
//   renamed to "settings.db.damaged-<UTC time>" (with its -wal), reported, and a fresh
//   store starts from defaults;
// - a folder that cannot be written, or a store another running copy of the game holds,
//   gives a store in memory seeded with whatever could still be read, reported;
// every report goes to stderr and to startupNotice()/lastProblem(), and a notice for the
// player to takeNotice().
// Reads go through a cache: a key's row is read from the file once and then kept (with the
// values this store writes), since nothing else writes the file while the instance lock is
// held. Writes still reach the file at once, as above.
// Main thread only, like every caller of the store.
class SqliteSettingsStore final : public SettingsStore {
  public:
    static constexpr std::string_view kFileName = "settings.db";
    // Schema version kept in the database header (PRAGMA user_version).
    static constexpr int kSchemaVersion = 1;
    // The row holding the sequence number of the last tally record the file took in.
    static constexpr std::string_view kTallyKey = "settings.tally";
    static constexpr std::size_t kTallyBytes = 4096;  // of the lock file, mapped

    explicit SqliteSettingsStore(const std::filesystem::path& dataDir);
    ~SqliteSettingsStore() override;
    SqliteSettingsStore(const SqliteSettingsStore&) = delete;
    SqliteSettingsStore& operator=(const SqliteSettingsStore&) = delete;

    bool getBoolForKey(std::string_view key, bool defaultValue) const override;
    int getIntegerForKey(std::string_view key, int defaultValue) const override;
    std::string getStringForKey(std::string_view key, std::string_view defaultValue) const override;
    std::optional<Bytes> getDataForKey(std::string_view key) const override;

    bool setBoolForKey(std::string_view key, bool value) override;
    bool setIntegerForKey(std::string_view key, int value) override;
    bool setStringForKey(std::string_view key, std::string_view value) override;
    bool setDataForKey(std::string_view key, const Bytes& value) override;

    bool hasKey(std::string_view key) const override;
    bool deleteValueForKey(std::string_view key) override;

    void beginTransaction() override;
    bool commitTransaction() override;
    std::optional<StoreNotice> takeNotice() override;
    void setNoticeListener(NoticeListener listener) override;
    bool retryUnsaved() override;
    // A passive WAL checkpoint: the changes so far reach the database file itself. Asked for
    // inside a group, it comes when the group is committed.
    void checkpoint() override;
    // Outside a group, with the file in use: the value goes to a small record in a shared
    // mapping of the lock file (a memory write, which the kernel keeps when the process is
    // killed) instead of a transaction of its own; the next write, checkpoint or close puts
    // the record's values in the file, and the next open puts back any that a kill left
    // there. A few keys at a time; others, and any call in a group, write at once.
    bool tallyIntegerForKey(std::string_view key, int value) override;

    // True while values reach the database file; false when running in memory.
    bool isPersistent() const { return db_ != nullptr; }
    // Changes kept in memory that are not in the file yet.
    std::size_t unsavedCount() const { return unsaved_.size(); }
    // The database file (also when running in memory: the file that could not be used).
    const std::filesystem::path& path() const { return path_; }
    // Where a damaged file was moved at open, if it was.
    const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }
    // What went wrong at open, in words for the player; empty when all went well.
    const std::string& startupNotice() const { return startupNotice_; }
    // The latest problem, at open or since (a failed write, a read error).
    const std::string& lastProblem() const { return lastProblem_; }

    // Test hook: caps the database size (in pages) so that growing writes fail like a
    // full disk.
    void limitSizeForTesting(int maxPages);

  private:
    enum class Kind : int { Bool = 0, Integer = 1, String = 2, Data = 3 };
    enum class OpenResult { Ok, Damaged, Unusable };
    enum class LockResult { Ok, Unwritable, HeldByAnotherCopy };
    using Value = MemorySettingsStore::Value;
    struct Row;

    void open();
    OpenResult openDatabase(std::string& why, int& rc);
    OpenResult checkSchema(std::string& why, bool& fresh);
    bool prepareStatements(std::string& why);
    void closeDatabase();
    bool moveAside();
    bool keepDamagedWal();
    void fallBackToMemory(const std::string& why, StoreNotice::Kind kind, bool seedFromFile = true);
    bool copyIntoMemory(const std::string& name, int flags);
    bool copyThroughTemporaryFolder();
    LockResult acquireInstanceLock(std::string& why);
    bool reopen();
    // The lock file's record of tallied values: mapped, and what a kill left in it put back.
    void openTally(bool freshFile);
    void writeTally();

    // The value a getter answers: an unsaved change, else the file's row as a value (nullopt:
    // no row), read once and then cached. Null when running in memory, and for a row no value
    // can hold (an unknown type, an integer beyond 32 bits) or a failed read: the getter
    // reads that row itself.
    const std::optional<Value>* known(std::string_view key) const;
    bool change(std::string_view key, std::optional<Value> value);
    bool flush();
    bool writeRow(const std::string& key, const Value& value);
    bool deleteRow(const std::string& key);
    bool exec(sqlite3_stmt* stmt, const char* what, std::string_view key);
    void failing(StoreNotice::Kind kind);
    void queueNotice(StoreNotice::Kind kind, std::string file);
    // A key's row; `failed` is set when it could not be read.
    std::optional<Row> read(std::string_view key, bool* failed = nullptr) const;
    void report(const std::string& message) const;
    void reportSql(const char* what, std::string_view key, int rc) const;

    std::filesystem::path dir_;
    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    int lockFd_ = -1;
    std::unique_ptr<MemorySettingsStore> memory_;  // set when running in memory: what was read
    // Changes not in the file yet (nullopt: deleted); reads see them first.
    std::map<std::string, std::optional<Value>, std::less<>> unsaved_;
    // What the file holds, as far as it has been read or written (nullopt: no row).
    mutable std::map<std::string, std::optional<Value>, std::less<>> cache_;
    // The tally: the mapped page of the lock file, its values not yet in the file, the
    // sequence number of its last record and the one the file holds (kTallyKey's row).
    void* tallyMap_ = nullptr;
    std::vector<std::pair<std::string, int>> tallied_;
    int tallySeq_ = 0;
    bool freshFile_ = false;  // the last open created the database
    int depth_ = 0;           // open groups
    bool checkpointAtCommit_ = false;
    bool failing_ = false;   // the player has been told that saving does not work
    bool mayReopen_ = true;  // false for a second copy and a damaged file left in place
    std::chrono::steady_clock::time_point nextReopen_{};
    std::vector<StoreNotice> notices_;
    NoticeListener noticeListener_;
    std::optional<std::filesystem::path> damagedCopy_;
    std::string startupNotice_;
    mutable std::string lastProblem_;
};

}  // namespace engine
