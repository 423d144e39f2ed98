// The file checker itself: it passes a sound set of files and fails each kind of damage.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "Generator.h"

namespace puzzles {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::vector<std::string>>;

// The shipped files cut to their level packs: a complete, small set to damage.
Files packFiles() {
    Files files;
    for (const Band& band : bands()) {
        for (std::string kind : {"levels-", "solutions-", "emptycells-"}) {
            std::string name = kind + band.name;
            std::ifstream f(std::string(SUDOKU_SOURCE_ROOT) + "/data/" + name);
            if (!f) {
                continue;
            }
            std::string line;
            while (files[name].size() < PACK_SIZE && std::getline(f, line)) {
                files[name].push_back(line);
            }
            // One line past the pack, kept aside (the checker ignores other file names).
            if (band.name == std::string("expert") && kind != std::string("emptycells-") &&
                std::getline(f, line)) {
                files["spare-" + name].push_back(line);
            }
        }
    }
    return files;
}

// Runs the checker on the files; returns its exit status and what it printed on stderr.
int runCheck(const Files& files, const fs::path& dir, std::string* errors = nullptr,
             const std::string& extra = "") {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const auto& [name, lines] : files) {
        std::ofstream f(dir / name, std::ios::binary);
        for (const auto& l : lines) {
            f << l << '\n';
        }
    }
    std::string cmd = std::string(PUZZLE_CHECK_TOOL) + " --data " + dir.string() +
                      " --min-count 200 --threads 2 " + extra + " >/dev/null 2>" +
                      (dir / "stderr").string();
    int status = std::system(cmd.c_str());
    if (errors != nullptr) {
        std::ifstream f(dir / "stderr");
        std::ostringstream text;
        text << f.rdbuf();
        *errors = text.str();
    }
    return status;
}

TEST(CheckTool, PassesSoundFilesAndFailsEachDamage) {
    const Files sound = packFiles();
    ASSERT_EQ(sound.at("levels-expert").size(), static_cast<std::size_t>(PACK_SIZE));
    fs::path dir = fs::temp_directory_path() / ("puzzle-check-" + std::to_string(::getpid()));
    EXPECT_EQ(runCheck(sound, dir), 0);

    struct Damage {
        const char* what;
        const char* message;  // what the checker must say about it
        std::function<void(Files&)> apply;
    };
    const Damage damages[] = {
        {"solution digit changed", "solution is not a valid full grid",
         [](Files& f) {
             auto& s = f["solutions-easy"][7];
             s[0] = s[0] == '9' ? '1' : static_cast<char>(s[0] + 1);
         }},
        {"givens removed to leave several solutions", "more than one solution",
         [](Files& f) {
             f["levels-medium"][3] = f["levels-medium"][3].substr(0, 40) + std::string(41, '0');
         }},
        {"puzzle repeated", "repeats",
         [](Files& f) {
             f["levels-expert"][150] = f["levels-expert"][20];
             f["solutions-expert"][150] = f["solutions-expert"][20];
         }},
        {"an expert puzzle in the flash file", "outside the band",
         [](Files& f) {
             f["levels-flash"][199] = f["spare-levels-expert"][0];
             f["solutions-flash"][199] = f["spare-solutions-expert"][0];
         }},
        {"line too short", "not 81 digits", [](Files& f) { f["levels-easy"][0].pop_back(); }},
        {"carriage return kept", "not 81 digits", [](Files& f) { f["levels-easy"][9] += '\r'; }},
        {"solution file one line short", "levels but",
         [](Files& f) { f["solutions-hard"].pop_back(); }},
        {"empty-cell record wrong", "does not match level",
         [](Files& f) { f["emptycells-hard"][5] = "10"; }},
        {"pack out of order", "easier than the one before",
         [](Files& f) {
             std::swap(f["levels-expert"][0], f["levels-expert"][199]);
             std::swap(f["solutions-expert"][0], f["solutions-expert"][199]);
             std::swap(f["emptycells-expert"][0], f["emptycells-expert"][199]);
         }},
    };
    for (const Damage& d : damages) {
        Files damaged = sound;
        d.apply(damaged);
        std::string errors;
        EXPECT_NE(runCheck(damaged, dir, &errors), 0) << d.what;
        EXPECT_NE(errors.find(d.message), std::string::npos) << d.what << ": " << errors;
    }
    fs::remove_all(dir);
}

std::string readText(const fs::path& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream text;
    text << f.rdbuf();
    return text.str();
}

// The figures block of a document: a stale one fails the check, --write-doc rewrites only the
// block, and then the check passes; a document without the block is an error.
TEST(CheckTool, KeepsTheFiguresBlockOfADocument) {
    const Files sound = packFiles();
    fs::path dir = fs::temp_directory_path() / ("puzzle-doc-" + std::to_string(::getpid()));
    fs::path doc = fs::temp_directory_path() / ("puzzle-doc-" + std::to_string(::getpid()) + ".md");
    const std::string before = "# Figures\n\n";
    const std::string after = "\nText after the block.\n";
    {
        std::ofstream f(doc, std::ios::binary);
        f << before
          << "<!-- shipped figures: written by sudoku_puzzle_check --write-doc, do not edit -->\n"
          << "| stale |\n<!-- end of shipped figures -->\n"
          << after;
    }
    std::string errors;
    EXPECT_NE(runCheck(sound, dir, &errors, "--doc " + doc.string()), 0);
    EXPECT_NE(errors.find("out of date"), std::string::npos) << errors;

    EXPECT_EQ(runCheck(sound, dir, &errors, "--write-doc " + doc.string()), 0) << errors;
    const std::string text = readText(doc);
    EXPECT_EQ(text.rfind(before, 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - after.size()), after) << text;
    EXPECT_EQ(text.find("| stale |"), std::string::npos) << text;
    for (const char* row :
         {"| expert | 200 |", "| Technique | flash | easy | medium | hard | expert |",
          "| naked single |", "| x-wing |", "| xy-chain |"}) {
        EXPECT_NE(text.find(row), std::string::npos) << row << " in\n" << text;
    }
    EXPECT_EQ(runCheck(sound, dir, &errors, "--doc " + doc.string()), 0) << errors;

    {
        std::ofstream f(doc, std::ios::binary);
        f << before << after;
    }
    EXPECT_NE(runCheck(sound, dir, &errors, "--doc " + doc.string()), 0);
    EXPECT_NE(errors.find("no figures block"), std::string::npos) << errors;
    fs::remove_all(dir);
    fs::remove(doc);
}

}  // namespace
}  // namespace puzzles
