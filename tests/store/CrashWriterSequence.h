// The write sequence shared by the crash writer and the crash test: write j of a run sets
// one key, cycling through an int, a string and a blob whose contents tell j apart.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/SettingsStore.h"

namespace crashseq {

inline std::string textFor(int w) {
    std::string s = "w";  // appended: GCC 12 warns falsely (-Wrestrict) about "w" + string
    s.append(std::to_string(w)).append(":");
    s.append(static_cast<std::size_t>(40 + (static_cast<long long>(w) * 37) % 1500),
             static_cast<char>('a' + w % 26));
    return s;
}

inline engine::Bytes blobFor(int w) {
    engine::Bytes b(static_cast<std::size_t>(8 + (static_cast<long long>(w) * 13) % 600));
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = static_cast<std::uint8_t>((w + static_cast<int>(i)) & 0xff);
    }
    return b;
}

// What the store should hold.
struct Model {
    std::optional<int> counter;
    std::optional<std::string> text;
    std::optional<engine::Bytes> blob;
    bool operator==(const Model&) const = default;
};

// Write number j (0-based in the run) of the run starting at `base`; with `tally` the int
// is tallied (as the game clock is), the others written.
inline bool write(engine::SettingsStore& store, int base, int j, bool tally = false) {
    int w = base + j;
    switch (j % 3) {
        case 0:
            return tally ? store.tallyIntegerForKey("counter", w)
                         : store.setIntegerForKey("counter", w);
        case 1:
            return store.setStringForKey("text", textFor(w));
        default:
            return store.setDataForKey("blob", blobFor(w));
    }
}

inline void apply(Model& m, int base, int j) {
    int w = base + j;
    switch (j % 3) {
        case 0:
            m.counter = w;
            break;
        case 1:
            m.text = textFor(w);
            break;
        default:
            m.blob = blobFor(w);
            break;
    }
}

// Group j of a grouped run writes all three keys from the same number, in one transaction:
// a kill must leave all three from one group, never a mix.
inline bool writeGroup(engine::SettingsStore& store, int base, int j) {
    int w = base + j;
    engine::StoreTransaction group(store);
    bool ok = store.setIntegerForKey("counter", w);
    ok = store.setStringForKey("text", textFor(w)) && ok;
    ok = store.setDataForKey("blob", blobFor(w)) && ok;
    return group.commit() && ok;
}

inline void applyGroup(Model& m, int base, int j) {
    int w = base + j;
    m.counter = w;
    m.text = textFor(w);
    m.blob = blobFor(w);
}

inline Model read(const engine::SettingsStore& store) {
    Model m;
    if (store.hasKey("counter")) {
        m.counter = store.getIntegerForKey("counter", -1);
    }
    if (store.hasKey("text")) {
        m.text = store.getStringForKey("text", "");
    }
    m.blob = store.getDataForKey("blob");
    return m;
}

}  // namespace crashseq
