// Layout files: any bytes give a layout or a message that names the file; nothing the JSON
// library raises gets past the parser.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/layout/LayoutRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto file = engine::layout::parseLayout(text, "layouts/Fuzz.json", error);
    if (!file && error.rfind("layouts/Fuzz.json: ", 0) != 0) {
        std::abort();  // every refusal names the file
    }
    if (file && !error.empty()) {
        std::abort();
    }
    return 0;
}
