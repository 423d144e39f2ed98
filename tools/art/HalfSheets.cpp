// Writes the half-size twins that an output of one pixel per design unit loads instead of the
// full 2× pictures: RES/half/<texture>.png beside every 2× sprite sheet's texture and beside
// the large loose pictures drawn at half size (kLoosePictures). Halved by the engine's own
// halveSurface, so a 1× output draws the very pixels it drew when it halved a sheet itself,
// without decoding the full picture first. With --check, compares the committed twins with
// fresh ones pixel by pixel (PNG bytes may differ between libpng versions) and names any twin
// without its picture. Usage: sudoku_half_sheets [--check] RES_DIR
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Texture.h"
#include "engine/files/Plist.h"

namespace fs = std::filesystem;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgba(const fs::path& file) {
    Surface loaded(IMG_Load(file.string().c_str()));
    if (!loaded) {
        return nullptr;
    }
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

bool samePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) {
        return false;
    }
    for (int y = 0; y < a.h; ++y) {
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch,
                        static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

// The texture of a sheet drawn at two or more pixels per design unit, relative to `res`;
// empty for other plists (strings, 1× sheets).
std::string twoTimesTexture(const fs::path& plist, const fs::path& res, bool& damaged) {
    std::ifstream in(plist, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    engine::ValueMap root =
        engine::readPlistDictionary(text.str(), plist.filename().string(), &error);
    damaged = !error.empty();
    auto meta = root.find("metadata");
    if (damaged || meta == root.end()) {
        return {};
    }
    const engine::ValueMap& m = meta->second.asValueMap();
    auto texture = m.find("texture");
    auto scale = m.find("scale");
    if (texture == m.end() || scale == m.end() || scale->second.asDouble() < 2) {
        return {};
    }
    return (plist.parent_path().lexically_relative(res) / texture->second.asString())
        .lexically_normal()
        .generic_string();
}

}  // namespace

// The large loose pictures that every screen draws at half their pixel size (a background
// stretched over the 480 × 800 surface, a sprite at scale 0.5), so that on a 1× output their
// twin is drawn pixel for pixel. A picture drawn at its own pixels (the quit dialog's
// nine-slice panel, whose corners keep one pixel per unit) would lose detail from a twin and
// has none.
constexpr const char* kLoosePictures[] = {"BG-gradient.jpg", "ui/tutorialBoard.png"};

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: sudoku_half_sheets [--check] RES_DIR\n");
        return 2;
    }
    const fs::path res = argv[argc - 1];
    std::vector<fs::path> plists;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(res, ec)) {
        if (entry.path().extension() == ".plist") {
            plists.push_back(entry.path());
        }
    }
    if (ec) {
        std::fprintf(stderr, "sudoku_half_sheets: %s: %s\n", res.string().c_str(),
                     ec.message().c_str());
        return 2;
    }
    std::sort(plists.begin(), plists.end());
    int problems = 0;
    std::vector<std::string> pictures;
    for (const fs::path& plist : plists) {
        bool damaged = false;
        const std::string texture = twoTimesTexture(plist, res, damaged);
        if (damaged) {
            ++problems;  // the reader said why
        } else if (!texture.empty()) {
            pictures.push_back(texture);
        }
    }
    pictures.insert(pictures.end(), std::begin(kLoosePictures), std::end(kLoosePictures));
    std::set<std::string> twins;
    for (const std::string& texture : pictures) {
        const std::string twin = engine::halfSizeFile(texture);
        twins.insert(twin);
        Surface full = loadRgba(res / texture);
        Surface half(full ? engine::halveSurface(full.get()) : nullptr);
        if (!half) {
            std::fprintf(stderr, "%s: cannot be read or halved: %s\n", texture.c_str(),
                         SDL_GetError());
            ++problems;
            continue;
        }
        if (check) {
            Surface shipped = loadRgba(res / twin);
            if (!shipped || !samePixels(*shipped, *half)) {
                std::printf("%s: %s (run tools/art/build-half-sheets)\n", twin.c_str(),
                            shipped ? "differs from its sheet halved" : "missing");
                ++problems;
            }
            continue;
        }
        fs::create_directories((res / twin).parent_path());
        if (IMG_SavePNG(half.get(), (res / twin).string().c_str()) != 0) {
            std::fprintf(stderr, "%s: cannot be written: %s\n", twin.c_str(), IMG_GetError());
            ++problems;
        }
    }
    for (const auto& entry : fs::recursive_directory_iterator(res, ec)) {
        const std::string rel = entry.path().lexically_relative(res).generic_string();
        if (entry.is_regular_file() && entry.path().parent_path().filename() == "half" &&
            twins.count(rel) == 0) {
            std::printf("%s: no 2x picture uses it\n", rel.c_str());
            ++problems;
        }
    }
    std::printf("%zu half-size twins %s: %s\n", twins.size(), check ? "checked" : "written",
                problems ? "problems above" : "ok");
    return problems ? 1 : 0;
}
