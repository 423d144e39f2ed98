// The key-value settings store as the rules and state layers see it: typed values read
// with a default and written at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

// Something about saving the player must hear of.
struct StoreNotice {
    enum class Kind {
        SetAside,  // the saved file was damaged: kept aside under `file`, the game starts afresh
        JournalSetAside,  // the latest changes could not be read: the journal kept as `file`
        DiskFull,         // changes cannot be saved: no space left
        ReadOnly,         // changes cannot be saved: the data folder cannot be written
        SecondCopy,       // another running copy holds the store: changes here are not kept
        WriteError,       // changes cannot be saved: the disk reports an error
        SavingAgain       // the changes that could not be saved are saved now
    };
    Kind kind;
    std::string file;  // the damaged copy (SetAside), else the store's file
    bool operator==(const StoreNotice&) const = default;
};

// Every value has one type: the type of its last write. Bools and ints read as each other
// (false/true are 0/1, any non-zero int is true): the state layer tells a stored flag from a
// missing one by reading it as an int with default -1. Any other read with another type's
// getter answers that getter's default, never a conversion, so a damaged or renamed key
// cannot turn into a plausible number. Every setter returns false when the write did not
// reach the store (and the store reports why); a write is never answered true unless it was
// kept. Inside a group (below) a setter answers whether its write joined the group, and the
// group's commit answers whether all of it was kept.
class SettingsStore {
  public:
    virtual ~SettingsStore() = default;

    virtual bool getBoolForKey(std::string_view key, bool defaultValue) const = 0;
    virtual int getIntegerForKey(std::string_view key, int defaultValue) const = 0;
    virtual std::string getStringForKey(std::string_view key,
                                        std::string_view defaultValue) const = 0;
    // nullopt when the key is missing or holds another type.
    virtual std::optional<Bytes> getDataForKey(std::string_view key) const = 0;

    virtual bool setBoolForKey(std::string_view key, bool value) = 0;
    virtual bool setIntegerForKey(std::string_view key, int value) = 0;
    virtual bool setStringForKey(std::string_view key, std::string_view value) = 0;
    virtual bool setDataForKey(std::string_view key, const Bytes& value) = 0;

    virtual bool hasKey(std::string_view key) const = 0;
    virtual bool deleteValueForKey(std::string_view key) = 0;

    // Groups the writes that follow, up to the matching commitTransaction(), into one
    // all-or-nothing change: a process killed inside the group keeps none of it. Nested
    // groups join the outermost one. A store that cannot group writes keeps writing each at
    // once (these defaults).
    virtual void beginTransaction() {}
    // Ends a group; false when the group's writes did not reach the store.
    virtual bool commitTransaction() { return true; }

    // What the player should be told about saving, one notice per change of the situation;
    // nullopt when there is nothing new. Stores that cannot fail have nothing to say.
    virtual std::optional<StoreNotice> takeNotice() { return std::nullopt; }
    // Called each time a notice is queued, so that whoever tells the player never has to
    // ask. It may come from inside a write: it must only note that there is news and take
    // it later, never call the store back. One listener; an empty one removes it.
    using NoticeListener = std::function<void()>;
    virtual void setNoticeListener(NoticeListener listener) { (void)listener; }
    // Tries again to save the changes that could not be saved; true when nothing is left
    // unsaved.
    virtual bool retryUnsaved() { return true; }
    // A safe moment (a board closed, the game went to the background): the store makes what
    // it holds as durable as it can now.
    virtual void checkpoint() {}
    // An int that changes often and alone (the game clock each second): kept, like any write,
    // where a killed process cannot lose it, but a store may keep it more cheaply than a
    // write of its own, until its next write, checkpoint or close takes it along. Inside a
    // group it is one of the group's writes. These defaults write it as any int.
    virtual bool tallyIntegerForKey(std::string_view key, int value) {
        return setIntegerForKey(key, value);
    }
};

// One group of writes for a scope: begun on construction, committed by commit() or, at the
// latest, on destruction.
class StoreTransaction {
  public:
    explicit StoreTransaction(SettingsStore& store) : store_(store) { store_.beginTransaction(); }
    ~StoreTransaction() {
        if (!done_) {
            store_.commitTransaction();
        }
    }
    StoreTransaction(const StoreTransaction&) = delete;
    StoreTransaction& operator=(const StoreTransaction&) = delete;

    bool commit() {
        done_ = true;
        return store_.commitTransaction();
    }

  private:
    SettingsStore& store_;
    bool done_ = false;
};

// In-memory store for tests and for running with no writable data folder.
class MemorySettingsStore final : public SettingsStore {
  public:
    using Value = std::variant<bool, int, std::string, Bytes>;

    bool getBoolForKey(std::string_view key, bool defaultValue) const override {
        if (auto i = get<int>(key)) {
            return *i != 0;
        }
        return get<bool>(key).value_or(defaultValue);
    }
    int getIntegerForKey(std::string_view key, int defaultValue) const override {
        if (auto b = get<bool>(key)) {
            return *b ? 1 : 0;
        }
        return get<int>(key).value_or(defaultValue);
    }
    std::string getStringForKey(std::string_view key,
                                std::string_view defaultValue) const override {
        return get<std::string>(key).value_or(std::string(defaultValue));
    }
    std::optional<Bytes> getDataForKey(std::string_view key) const override {
        return get<Bytes>(key);
    }

    bool setBoolForKey(std::string_view key, bool value) override { return put(key, value); }
    bool setIntegerForKey(std::string_view key, int value) override { return put(key, value); }
    bool setStringForKey(std::string_view key, std::string_view value) override {
        return put(key, std::string(value));
    }
    bool setDataForKey(std::string_view key, const Bytes& value) override {
        return put(key, value);
    }

    bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }
    bool deleteValueForKey(std::string_view key) override {
        if (!allowWrite()) {
            return false;
        }
        auto it = values_.find(key);
        if (it != values_.end()) {
            remember(it->first);
            values_.erase(it);
        }
        return !groupFailed_ || depth_ == 0;
    }

    void beginTransaction() override {
        if (depth_++ == 0) {
            groupFailed_ = false;
            before_.clear();
        }
    }
    // A group in which any write failed is undone whole, as a database rolls back.
    bool commitTransaction() override {
        if (depth_ == 0) {
            return true;
        }
        if (--depth_ > 0) {
            return !groupFailed_;
        }
        if (groupFailed_) {
            for (auto& [key, old] : before_) {
                if (old) {
                    values_.insert_or_assign(key, std::move(*old));
                } else {
                    values_.erase(key);
                }
            }
        }
        before_.clear();
        return !groupFailed_;
    }

    // Test hook: the next `failures` writes fail as a full disk would (and so does every
    // group they fall in).
    void failNextWrites(int failures) { failures_ = failures; }
    const std::map<std::string, Value, std::less<>>& values() const { return values_; }

  private:
    template <typename T>
    std::optional<T> get(std::string_view key) const {
        auto it = values_.find(key);
        if (it == values_.end()) {
            return std::nullopt;
        }
        if (const T* v = std::get_if<T>(&it->second)) {
            return *v;
        }
        return std::nullopt;
    }
    bool allowWrite() {
        if (failures_ > 0) {
            --failures_;
            if (depth_ > 0) {
                groupFailed_ = true;
            }
            return false;
        }
        return true;
    }
    // Keeps a key's value from before the group, to undo a failed group.
    void remember(std::string_view key) {
        if (depth_ == 0 || before_.find(key) != before_.end()) {
            return;
        }
        auto it = values_.find(key);
        before_.emplace(std::string(key),
                        it == values_.end() ? std::nullopt : std::optional<Value>(it->second));
    }
    bool put(std::string_view key, Value v) {
        if (!allowWrite()) {
            return false;
        }
        remember(key);
        values_.insert_or_assign(std::string(key), std::move(v));
        return !groupFailed_ || depth_ == 0;  // a doomed group keeps nothing
    }

    std::map<std::string, Value, std::less<>> values_;
    int failures_ = 0;
    int depth_ = 0;
    bool groupFailed_ = false;
    std::map<std::string, std::optional<Value>, std::less<>> before_;
};

}  // namespace engine
