// Property lists and sprite sheets: any bytes parse or are refused with a message, a parse is
// the same every time, and a sheet's frame fields read as numbers without overflow.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/files/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::ValueMap root = engine::readPlistDictionary(text, "fuzz.plist", &error);
    if (!error.empty() && !root.empty()) {
        std::abort();  // a refused file yields nothing
    }
    std::string again;
    if (engine::readPlistDictionary(text, "fuzz.plist", &again) != root || again != error) {
        std::abort();  // parsing is a function of the text
    }
    // What the sprite-frame cache reads from a sheet.
    if (auto frames = root.find("frames"); frames != root.end()) {
        for (const auto& [name, frame] : frames->second.asValueMap()) {
            for (const char* k : {"x", "y", "w", "h"}) {
                auto it = frame.asValueMap().find(k);
                if (it != frame.asValueMap().end()) {
                    long long wide =
                        static_cast<long long>(it->second.asInt()) + it->second.asInt();
                    (void)wide;
                    (void)it->second.asDouble();
                }
            }
            (void)name;
        }
    }
    return 0;
}
