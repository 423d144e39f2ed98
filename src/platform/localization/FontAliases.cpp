// Font alias table: reading fonts.json and resolving requested font names.
#include "platform/localization/FontAliases.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace platform {

// Turns requested font names into font file paths through a JSON table. load reads the table's
// text and fromJson builds the table from it; resolve then tests each candidate against the file
// source at the time of the call. A missing or malformed table is reported on stderr and comes
// back empty, which still leaves resolve the requested name itself to try as a path.
FontAliases FontAliases::load(const engine::FileSource& files) {
    const std::optional<std::string> text = files.getStringFromFile(kTableFile);
    if (!text) {
        std::fprintf(stderr, "fonts: %.*s not found; font names are used as they are\n",
                     static_cast<int>(kTableFile.size()), kTableFile.data());
        return {};
    }
    return fromJson(*text, kTableFile);
}

FontAliases FontAliases::fromJson(std::string_view text, std::string_view sourceName) {
    FontAliases table;
    // With exceptions off, a syntax error gives a discarded value, which the next check catches.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        std::fprintf(stderr, "fonts: %.*s is not a JSON object; font names are used as they are\n",
                     static_cast<int>(sourceName.size()), sourceName.data());
        return table;
    }
    // A missing or non-text default passes silently and leaves default_ empty, so resolve skips
    // that step.
    if (auto it = doc.find("default"); it != doc.end() && it->is_string()) {
        table.default_ = it->get<std::string>();
    }
    if (auto it = doc.find("aliases"); it != doc.end() && it->is_object()) {
        for (const auto& [name, path] : it->items()) {
            if (path.is_string()) {
                table.aliases_.emplace(name, path.get<std::string>());
            } else {
                std::fprintf(stderr, "fonts: %.*s: alias \"%s\" is not a text; ignored\n",
                             static_cast<int>(sourceName.size()), sourceName.data(), name.c_str());
            }
        }
    }
    return table;
}

std::string FontAliases::resolve(std::string_view requested,
                                 const engine::FileSource& files) const {
    // An alias whose file is missing doesn't end the search. If "Title" maps to an absent file,
    // "Title" itself is tried next, then "fonts/Title", then the default.
    if (auto it = aliases_.find(requested); it != aliases_.end() && files.isFileExist(it->second)) {
        return it->second;
    }
    // Without this check an empty name would go on to test the bare folder path "fonts/".
    if (!requested.empty()) {
        if (files.isFileExist(requested)) {
            return std::string(requested);
        }
        std::string inFonts = "fonts/" + std::string(requested);
        if (files.isFileExist(inFonts)) {
            return inFonts;
        }
    }
    if (!default_.empty() && files.isFileExist(default_)) {
        // insert reports true only for a name not yet in the set, so repeated requests for one
        // font log a single line.
        if (reported_.insert(std::string(requested)).second) {
            std::fprintf(stderr, "fonts: no font \"%.*s\"; using %s\n",
                         static_cast<int>(requested.size()), requested.data(), default_.c_str());
        }
        return default_;
    }
    if (reported_.insert(std::string(requested)).second) {
        std::fprintf(stderr, "fonts: no font \"%.*s\" and no default font\n",
                     static_cast<int>(requested.size()), requested.data());
    }
    // An empty result means that neither the name nor a default led to an existing file.
    return {};
}

}  // namespace platform
