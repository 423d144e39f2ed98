// Cost of settings writes: the SQLite store against a store that rewrites one XML file per
// write, for single writes of each type and for all the writes of one move.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <variant>

#include "../../support/TempDir.h"
#include "engine/store/SqliteSettingsStore.h"

namespace {

namespace fs = std::filesystem;

// The baseline: what simple key-value stores of game engines do. Nothing is read back; each
// write serialises every key to XML and replaces the file (temp file + rename), which is as
// safe against a killed process as the SQLite store.
class XmlFileStore final : public engine::SettingsStore {
  public:
    // The directory must already exist: save() opens its temp file there and creates no folders,
    // so with a missing one each write returns false.
    explicit XmlFileStore(fs::path dir) : path_(dir / "UserDefault.xml") {}

    bool getBoolForKey(std::string_view k, bool d) const override { return get<bool>(k, d); }
    int getIntegerForKey(std::string_view k, int d) const override { return get<int>(k, d); }
    std::string getStringForKey(std::string_view k, std::string_view d) const override {
        return get<std::string>(k, std::string(d));
    }
    // A missing key and a key holding another type both give nullopt, so a caller can't tell the
    // two apart.
    std::optional<engine::Bytes> getDataForKey(std::string_view k) const override {
        auto it = values_.find(k);
        if (it == values_.end() || !std::holds_alternative<engine::Bytes>(it->second)) {
            return std::nullopt;
        }
        return std::get<engine::Bytes>(it->second);
    }
    bool setBoolForKey(std::string_view k, bool v) override { return put(k, v); }
    bool setIntegerForKey(std::string_view k, int v) override { return put(k, v); }
    bool setStringForKey(std::string_view k, std::string_view v) override {
        return put(k, std::string(v));
    }
    bool setDataForKey(std::string_view k, const engine::Bytes& v) override { return put(k, v); }
    bool hasKey(std::string_view k) const override { return values_.count(k) != 0; }
    // Saves even when the key was absent, so a delete costs as much as a write and its result
    // speaks for the file, not for the key.
    bool deleteValueForKey(std::string_view k) override {
        auto it = values_.find(k);
        if (it != values_.end()) {
            values_.erase(it);
        }
        return save();
    }

  private:
    using Value = std::variant<bool, int, std::string, engine::Bytes>;

    // The stored type must match T exactly. An int 1 read as a bool gives the default, with no
    // conversion.
    template <typename T>
    T get(std::string_view k, T d) const {
        auto it = values_.find(k);
        return it != values_.end() && std::holds_alternative<T>(it->second)
                   ? std::get<T>(it->second)
                   : d;
    }
    // The alternative held by v becomes the key's new type, whatever it held before. The map is
    // changed before the save, so after a failed save the getters already return the new value
    // while the file keeps the old one.
    bool put(std::string_view k, Value v) {
        values_.insert_or_assign(std::string(k), std::move(v));
        return save();
    }
    // Packs three bytes into a 24-bit number and cuts it into four 6-bit indexes into t. Bytes 1,
    // 1, 1 give n = 65793, indexes 0, 16, 4, 1, so "AQEB".
    static std::string base64(const engine::Bytes& b) {
        static const char* t = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (std::size_t i = 0; i < b.size(); i += 3) {
            // At the tail, absent bytes count as zero here and turn into '=' below. 200 bytes make
            // 66 full groups and one of two bytes: 268 characters, the last a '='.
            unsigned n = b[i] << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) |
                         (i + 2 < b.size() ? b[i + 2] : 0);
            out += t[n >> 18 & 63];
            out += t[n >> 12 & 63];
            out += i + 1 < b.size() ? t[n >> 6 & 63] : '=';
            out += i + 2 < b.size() ? t[n & 63] : '=';
        }
        return out;
    }
    bool save() {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("userDefaultRoot");
        for (const auto& [key, value] : values_) {
            // The key itself becomes the element name, so keys have to be valid XML names.
            pugi::xml_node node = root.append_child(key.c_str());
            std::visit(
                [&](const auto& v) {
                    using T = std::decay_t<decltype(v)>;
                    // The branch is picked at compile time for each alternative of Value. The
                    // final else takes whatever is left, now only Bytes, so a new alternative
                    // needs its own branch above it.
                    if constexpr (std::is_same_v<T, bool>) {
                        node.text().set(v ? "true" : "false");
                    } else if constexpr (std::is_same_v<T, int>) {
                        node.text().set(v);
                    } else if constexpr (std::is_same_v<T, std::string>) {
                        node.text().set(v.c_str());
                    } else {
                        node.text().set(base64(v).c_str());
                    }
                },
                value);
        }
        // The temp file lies beside the target so that the rename stays within one file system. If
        // writing it fails, the previous file is left untouched.
        fs::path tmp = path_.string() + ".tmp";
        if (!doc.save_file(tmp.c_str(), "  ")) {
            return false;
        }
        return std::rename(tmp.c_str(), path_.c_str()) == 0;
    }

    fs::path path_;
    // The transparent comparator lets find() and count() take a string_view without building a
    // std::string for each lookup.
    std::map<std::string, Value, std::less<>> values_;
};

// About the keys a game in progress keeps: preferences, statistics, the saved game.
void fillTypicalKeys(engine::SettingsStore& s) {
    // Sixty keys in all (20 + 25 + 10 + 5). Their number and size set the baseline's cost, since
    // it writes all of them again on each write.
    for (int i = 0; i < 20; ++i) {
        s.setBoolForKey("KEY_PREF_" + std::to_string(i), i % 2 == 0);
    }
    for (int i = 0; i < 25; ++i) {
        s.setIntegerForKey("KEY_STAT_" + std::to_string(i), i * 37);
    }
    for (int i = 0; i < 10; ++i) {
        s.setStringForKey("KEY_TEXT_" + std::to_string(i), std::string(40, 'a' + i));
    }
    for (int i = 0; i < 5; ++i) {
        s.setDataForKey("KEY_LEVEL_DATA_INDEX_" + std::to_string(i), engine::Bytes(200, 1));
    }
}

// Store policy for the benchmark templates: runWrites() calls Store::open() and from then on sees
// only the SettingsStore interface, so both stores are driven by identical code.
struct Sqlite {
    static constexpr const char* name = "Sqlite";
    static std::unique_ptr<engine::SettingsStore> open(const fs::path& dir) {
        return std::make_unique<engine::SqliteSettingsStore>(dir);
    }
};
struct XmlFile {
    static constexpr const char* name = "XmlFile";
    static std::unique_ptr<engine::SettingsStore> open(const fs::path& dir) {
        return std::make_unique<XmlFileStore>(dir);
    }
};

template <typename Store, typename Write>
void runWrites(benchmark::State& state, Write write) {
    // Declared before the store, so it is destroyed after it: the store is closed before its
    // directory goes away.
    testsupport::TempDir dir("sudoku-bench");
    auto store = Store::open(dir.path());
    // Opening and filling happen before the loop over state, so they are not part of the measured
    // time.
    fillTypicalKeys(*store);
    int i = 0;
    for (auto _ : state) {
        if (!write(*store, i++)) {
            // SkipWithError() does not leave the loop by itself, hence the break. RatioReporter
            // later drops a run marked this way.
            state.SkipWithError("write failed");
            break;
        }
    }
}

// Each write changes its value: SQLite skips rewriting a record whose bytes are unchanged,
// and a real move always changes something.
std::string varied(std::size_t size, char fill, int i) {
    // size must not be 0 because of the modulo. With size 81 and i = 83, position 2 gets '3'.
    // Neighbouring values of i touch different positions with different digits, so two successive
    // strings differ.
    std::string s(size, fill);
    s[static_cast<std::size_t>(i) % size] = static_cast<char>('0' + i % 10);
    return s;
}

template <typename Store>
void BM_Bool(benchmark::State& s) {
    // The lowest bit of i flips the value on each iteration. The key is not among the typical
    // ones, so the first iteration inserts it and the later ones replace it.
    runWrites<Store>(s, [](auto& st, int i) { return st.setBoolForKey("KEY_RESUME_GAME", i & 1); });
}
template <typename Store>
void BM_Int(benchmark::State& s) {
    runWrites<Store>(s, [](auto& st, int i) { return st.setIntegerForKey("KEY_SCORE", i); });
}
template <typename Store>
void BM_Board81(benchmark::State& s) {
    runWrites<Store>(s, [](auto& st, int i) {
        return st.setStringForKey("KEY_GAME_LEVEL", varied(81, '5', i));
    });
}
template <typename Store>
void BM_History1K(benchmark::State& s) {
    runWrites<Store>(s, [](auto& st, int i) {
        return st.setStringForKey("KEY_WRONG_ATTEMPT_CELLS_DATA", varied(1024, 'h', i));
    });
}
template <typename Store>
void BM_Data200(benchmark::State& s) {
    runWrites<Store>(s, [](auto& st, int i) {
        // Building the string and copying it into Bytes is timed as well, equally for both stores.
        std::string v = varied(200, '\x02', i);
        return st.setDataForKey("KEY_LEVEL_DATA_INDEX_FLASH", engine::Bytes(v.begin(), v.end()));
    });
}
// Everything one move stores: board, notes, score, multiplier, time, history.
template <typename Store>
void BM_Move(benchmark::State& s) {
    // Six separate writes with no transaction around them, so the XML store replaces its file six
    // times per iteration. The chain stops at the first failed write. The multiplier runs from 56
    // down to 7 and starts over.
    runWrites<Store>(s, [](auto& st, int i) {
        return st.setStringForKey("KEY_GAME_LEVEL", varied(81, '5', i)) &&
               st.setStringForKey("KEY_AUTO_FILL_NOTES", varied(300, '3', i)) &&
               st.setIntegerForKey("KEY_SCORE", i) &&
               st.setIntegerForKey("KEY_MULTIPLIER", 56 - i % 50) &&
               st.setIntegerForKey("KEY_ELAPSED_TIME", i) &&
               st.setStringForKey("KEY_WRONG_ATTEMPT_CELLS_DATA", varied(1024, 'h', i));
    });
}

// Registered as "Sqlite/<write>" and "XmlFile/<write>" (the name without "BM_").
#define STORE_BENCH(fn)                             \
    BENCHMARK_TEMPLATE(fn, Sqlite)                  \
        ->Name(std::string("Sqlite/") + (#fn + 3))  \
        ->Unit(benchmark::kMicrosecond);            \
    BENCHMARK_TEMPLATE(fn, XmlFile)                 \
        ->Name(std::string("XmlFile/") + (#fn + 3)) \
        ->Unit(benchmark::kMicrosecond);

// The 3 skips "BM_", so this registers "Sqlite/Bool" and "XmlFile/Bool". RatioReporter pairs the
// results by these prefixes, and its "us" columns rely on the microsecond unit set in the macro.
STORE_BENCH(BM_Bool)
STORE_BENCH(BM_Int)
STORE_BENCH(BM_Board81)
STORE_BENCH(BM_History1K)
STORE_BENCH(BM_Data200)
STORE_BENCH(BM_Move)

// Prints the usual table, then each write's SQLite time beside the baseline's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With repetitions the median stands for the benchmark, else its single run.
        for (const Run& r : runs) {
            if (r.error_occurred) {
                continue;
            }
            // The run name carries no aggregate suffix, so a median lands under the same key as
            // the single runs it sums up.
            const std::string name = r.run_name.str();
            // Once a median is known, a single run may no longer overwrite it.
            if (r.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
                times_[name] = r.GetAdjustedRealTime();
            } else if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                times_[name] = r.GetAdjustedRealTime();
                medians_.insert(name);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-12s %14s %14s %8s\n", "write", "sqlite (us)", "xml file (us)", "ratio");
        for (const auto& [name, t] : times_) {
            if (name.rfind("Sqlite/", 0) != 0) {
                continue;
            }
            // 7 is the length of "Sqlite/".
            std::string what = name.substr(7);
            auto other = times_.find("XmlFile/" + what);
            // A benchmark filter may have run only one of the two stores. Without its partner
            // there is no ratio to print.
            if (other == times_.end()) {
                continue;
            }
            // Baseline time divided by SQLite time: 400 us against 50 us prints 8.0x, and a value
            // below 1 means SQLite was slower.
            std::printf("%-12s %14.1f %14.1f %7.1fx\n", what.c_str(), t, other->second,
                        other->second / t);
        }
        auto move = times_.find("Sqlite/Move");
        if (move != times_.end()) {
            std::printf("one move (6 writes): %.1f us, target under 200 us: %s\n", move->second,
                        move->second < 200 ? "met" : "NOT met");
        }
    }

  private:
    std::map<std::string, double> times_;
    std::set<std::string> medians_;
};

}  // namespace

// A main of its own is needed to pass in the reporter. The exit code stays 0 even when the move
// target is not met, so the verdict is only in the printed text.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
