// Test helper: a settings store that honours transactions the way a durable store does, and
// can be "killed": writes inside a group reach the kept values only when the outermost group
// commits, and a kill drops the group in flight and every write after it. It also records
// each write (key=value), so a test can see what one intent stored and how it was grouped.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/SettingsStore.h"

namespace core::test {

class GroupingStore final : public engine::SettingsStore {
  public:
    using Value = std::variant<bool, int, std::string, engine::Bytes>;

    struct Write {
        std::string text;      // "KEY=value"
        bool grouped = false;  // inside a transaction
    };

    bool getBoolForKey(std::string_view key, bool fallback) const override {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        if (const int* i = std::get_if<int>(v)) {
            return *i != 0;
        }
        const bool* b = std::get_if<bool>(v);
        return b ? *b : fallback;
    }
    int getIntegerForKey(std::string_view key, int fallback) const override {
        const Value* v = find(key);
        if (!v) {
            return fallback;
        }
        if (const bool* b = std::get_if<bool>(v)) {
            return *b ? 1 : 0;
        }
        const int* i = std::get_if<int>(v);
        return i ? *i : fallback;
    }
    std::string getStringForKey(std::string_view key, std::string_view fallback) const override {
        const Value* v = find(key);
        const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
        return s ? *s : std::string(fallback);
    }
    std::optional<engine::Bytes> getDataForKey(std::string_view key) const override {
        const Value* v = find(key);
        const engine::Bytes* b = v ? std::get_if<engine::Bytes>(v) : nullptr;
        return b ? std::optional<engine::Bytes>(*b) : std::nullopt;
    }

    bool setBoolForKey(std::string_view key, bool value) override {
        return put(key, value, value ? "true" : "false");
    }
    bool setIntegerForKey(std::string_view key, int value) override {
        return put(key, value, std::to_string(value));
    }
    bool setStringForKey(std::string_view key, std::string_view value) override {
        // Appended rather than "\"" + ...: GCC 12 at -O3 warns falsely (-Wrestrict) on that.
        std::string shown;
        shown.reserve(value.size() + 2);
        shown.append(1, '"').append(value).append(1, '"');
        return put(key, std::string(value), std::move(shown));
    }
    bool setDataForKey(std::string_view key, const engine::Bytes& value) override {
        std::string shown(1, '<');
        shown.append(std::to_string(value.size())).append(" bytes>");
        return put(key, value, std::move(shown));
    }
    bool hasKey(std::string_view key) const override { return find(key) != nullptr; }
    bool deleteValueForKey(std::string_view key) override {
        kept_.erase(std::string(key));
        pending_.erase(std::string(key));
        return true;
    }

    void beginTransaction() override {
        if (depth_++ == 0) {
            groupHadWrites_ = false;
        }
    }
    bool commitTransaction() override {
        if (depth_ == 0) {
            return false;
        }
        if (--depth_ == 0) {
            if (groupHadWrites_) {
                ++groups_;
            }
            if (!dead_) {
                for (auto& [k, v] : pending_) {
                    kept_.insert_or_assign(k, std::move(v));
                }
            }
            pending_.clear();
        }
        return !dead_;
    }

    // The process dies after `writes` more writes: the group in flight and everything after
    // is lost.
    void killAfterWrites(int writes) { killIn_ = writes; }
    bool isDead() const { return dead_; }
    // What a restarted process finds: only what reached the kept values.
    GroupingStore survivor() const {
        GroupingStore next;
        next.kept_ = kept_;
        return next;
    }

    // The values a restarted process would find.
    const std::map<std::string, Value>& kept() const { return kept_; }
    const std::vector<Write>& writes() const { return writes_; }
    int groupsWithWrites() const { return groups_; }
    void clearLog() {
        writes_.clear();
        groups_ = 0;
    }

  private:
    const Value* find(std::string_view key) const {
        auto p = pending_.find(std::string(key));
        if (p != pending_.end()) {
            return &p->second;
        }
        auto k = kept_.find(std::string(key));
        return k != kept_.end() ? &k->second : nullptr;
    }
    bool put(std::string_view key, Value value, const std::string& shown) {
        if (dead_) {
            return true;  // a dead process notices nothing
        }
        if (killIn_ == 0) {
            dead_ = true;
            pending_.clear();
            return true;
        }
        if (killIn_ > 0) {
            --killIn_;
        }
        writes_.push_back({std::string(key) + "=" + shown, depth_ > 0});
        if (depth_ > 0) {
            groupHadWrites_ = true;
            pending_.insert_or_assign(std::string(key), std::move(value));
        } else {
            kept_.insert_or_assign(std::string(key), std::move(value));
        }
        return true;
    }

    std::map<std::string, Value> kept_;
    std::map<std::string, Value> pending_;
    std::vector<Write> writes_;
    int depth_ = 0;
    int groups_ = 0;
    bool groupHadWrites_ = false;
    int killIn_ = -1;
    bool dead_ = false;
};

}  // namespace core::test
