// Maps the font names the game asks for to the font files shipped in res/fonts.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

#include "engine/base/FileSource.h"

namespace platform {

// The table is res/fonts/fonts.json: {"default": path, "aliases": {requested: path}}, paths
// relative to the resource folders. Needs no SDL and no engine beyond its file interface.
class FontAliases {
  public:
    static constexpr std::string_view kTableFile = "fonts/fonts.json";

    FontAliases() = default;

    // Reads the table from the resource files. A missing or malformed table is reported on
    // stderr and gives an empty one (requested names are then looked up as they are).
    static FontAliases load(const engine::FileSource& files);
    // The same from the table's text; `sourceName` names it in messages.
    static FontAliases fromJson(std::string_view text, std::string_view sourceName);

    // The resource path to open for a requested font: its alias; else the name itself or
    // "fonts/<name>" when such a file exists; else the default font, reported once per name
    // so a label still shows legible text. "" when there is nothing at all.
    std::string resolve(std::string_view requested, const engine::FileSource& files) const;

    const std::map<std::string, std::string, std::less<>>& aliases() const { return aliases_; }
    const std::string& defaultFont() const { return default_; }

  private:
    std::map<std::string, std::string, std::less<>> aliases_;
    std::string default_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace platform
