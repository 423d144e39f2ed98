// Resource lookup through search paths, refused names, whole-file reads.
#include "engine/files/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "../support/TempDir.h"

namespace {

using engine::FileUtils;
namespace fs = std::filesystem;

// Checks FileUtils against real files in a temporary folder. The fixture lays out res and data,
// registers both as search paths and puts one more file beside them, out of reach. On that layout
// the tests cover search order, whole binary reads, refused names and plists. The ResourceRoot
// tests need no fixture: they build bare folder trees and ask findResourceRoot which one it picks,
// with SourceRootGuard keeping the caller's environment out of the answer.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The length 4 is given because the bytes start with a zero, at which a plain literal
        // would end and leave an empty file.
        writeFile(root.path() / "res" / "fonts" / "font.ttf", std::string("\0\x01\x02\xff", 4));
        writeFile(root.path() / "res" / "both.txt", "from res");
        // The same name in both folders with different contents shows which search path answered;
        // levels-easy exists in data alone.
        writeFile(root.path() / "data" / "both.txt", "from data");
        writeFile(root.path() / "data" / "levels-easy", "0123\n");
        // Lies in the root, which is not a search path, so only a name that climbs out of res or
        // data could reach it.
        writeFile(root.path() / "secret.txt", "outside the search paths");
        files.addGameSearchPaths(root.path());
    }
    testsupport::TempDir root;
    FileUtils files;
};

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    EXPECT_EQ(files.getStringFromFile("both.txt"), "from res");
    EXPECT_EQ(files.getStringFromFile("levels-easy"), "0123\n");
    EXPECT_EQ(files.fullPathForFilename("levels-easy"),
              (root.path() / "data" / "levels-easy").string());
    EXPECT_FALSE(files.isFileExist("missing.txt"));
    EXPECT_EQ(files.getStringFromFile("missing.txt"), std::nullopt);
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");

    // data is already searched after res; adding it in front puts it first, so both.txt now comes
    // from there.
    files.addSearchPath(root.path() / "data", /*front=*/true);
    EXPECT_EQ(files.getStringFromFile("both.txt"), "from data");
    // The file is still on disk, but without search paths nothing is found.
    files.setSearchPaths({});
    EXPECT_FALSE(files.isFileExist("both.txt"));
}

TEST_F(FileUtilsTest, BinaryFilesAreReadWhole) {
    auto bytes = files.getDataFromFile("fonts/font.ttf");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{0, 1, 2, 255}));
    EXPECT_EQ(files.getDataFromFile("fonts/missing.ttf"), std::nullopt);
}

TEST_F(FileUtilsTest, NamesThatLeaveTheResourceFoldersAreRefused) {
    const std::string absolute = (root.path() / "secret.txt").string();
    // Several of these would lead to a file if joined to a search path: "fonts/.." is back in res
    // and the next ".." in the root, where secret.txt lies, and "fonts//font.ttf" opens like
    // "fonts/font.ttf" on POSIX. So it is the form of the name that must be refused, not a missing
    // file.
    const std::string refused[] = {"../secret.txt",
                                   "fonts/../../secret.txt",
                                   absolute,
                                   "/etc/passwd",
                                   "..",
                                   "fonts\\font.ttf",
                                   "",
                                   "fonts//font.ttf",
                                   "fonts/"};
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        // Captured anew for each name, so a message about one name cannot satisfy the check for
        // another.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(files.isFileExist(name));
        EXPECT_EQ(files.getStringFromFile(name), std::nullopt);
        EXPECT_EQ(files.getDataFromFile(name), std::nullopt);
        EXPECT_EQ(files.fullPathForFilename(name), "");
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("refusing"), std::string::npos) << err;
    }
    // The explicit length keeps the zero byte in the name; as a plain literal it would end after
    // "a", which is a valid name.
    EXPECT_FALSE(FileUtils::isSafeResourceName(std::string_view("a\0b", 3)));
    // Only a component that is exactly ".." counts as climbing, so "..hidden" and ".b" pass. Just
    // the form is judged here: "a/.b" does not exist.
    for (const char* ok : {"fonts/font.ttf", "..hidden", "a/.b", "./both.txt"}) {
        EXPECT_TRUE(FileUtils::isSafeResourceName(ok)) << ok;
    }
    EXPECT_EQ(files.getStringFromFile("./both.txt"), "from res");
}

TEST_F(FileUtilsTest, PlistFilesReadThroughTheSearchPaths) {
    writeFile(root.path() / "res" / "english.plist",
              "<plist><dict><key>lblYes</key><string>Yes</string></dict></plist>");
    // Ends before its dictionary is closed, so it is found but cannot be parsed.
    writeFile(root.path() / "res" / "broken.plist", "<plist><dict><key>a</key>");
    EXPECT_EQ(files.getValueMapFromFile("english.plist").at("lblYes").asString(), "Yes");

    testing::internal::CaptureStderr();
    // Both failures give an empty map, so only the messages tell them apart: the full path for the
    // broken file, the requested name for the absent one.
    EXPECT_TRUE(files.getValueMapFromFile("broken.plist").empty());
    EXPECT_TRUE(files.getValueMapFromFile("absent.plist").empty());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((root.path() / "res" / "broken.plist").string()), std::string::npos) << err;
    EXPECT_NE(err.find("absent.plist"), std::string::npos) << err;
}

// Clears $SUDOKU_SOURCE_ROOT for one test and puts it back afterwards.
class SourceRootGuard {
  public:
    SourceRootGuard() {
        // The value is copied into saved_, since getenv's pointer need not stay valid once the
        // environment is changed.
        if (const char* old = std::getenv("SUDOKU_SOURCE_ROOT")) {
            saved_ = old;
        }
        ::unsetenv("SUDOKU_SOURCE_ROOT");
    }
    ~SourceRootGuard() {
        // The optional tells a variable that was unset from one set to an empty text, and each is
        // restored as it was.
        if (saved_) {
            ::setenv("SUDOKU_SOURCE_ROOT", saved_->c_str(), 1);
        } else {
            ::unsetenv("SUDOKU_SOURCE_ROOT");
        }
    }

  private:
    std::optional<std::string> saved_;
};

TEST(ResourceRoot, EnvironmentThenExecutableThenBuildTree) {
    testsupport::TempDir install, source, other;
    // Built the way the lookup goes, from the bin folder along a relative path; the expected value
    // is normalised before the comparison.
    const fs::path installed = (install.path() / "bin" / FileUtils::installedDataFromBin());
    fs::create_directories(installed / "res");
    fs::create_directories(install.path() / "bin");
    fs::create_directories(source.path() / "res");
    const fs::path exe = install.path() / "bin" / "sudoku";
    // A value set in the caller's shell would win over every other place. The destructor also
    // undoes the setenv further down.
    SourceRootGuard guard;

    // Both the installed data and the source tree exist, and the installed data wins.
    EXPECT_EQ(FileUtils::findResourceRoot(exe, source.path().string()),
              installed.lexically_normal());
    // No data belongs to this program path, so the given source tree is used; with a tree that has
    // no res folder the next call finds nothing.
    EXPECT_EQ(FileUtils::findResourceRoot(other.path() / "sudoku", source.path().string()),
              source.path());
    EXPECT_EQ(FileUtils::findResourceRoot(other.path() / "sudoku", other.path().string()),
              std::nullopt);
    ::setenv("SUDOKU_SOURCE_ROOT", source.path().c_str(), 1);
    // The program path still has its installed data, yet the variable goes first.
    EXPECT_EQ(FileUtils::findResourceRoot(exe), source.path());
}

// An installed game (a program outside its build folder) whose resources are gone says so
// instead of quietly reading the source tree it was built from.
TEST(ResourceRoot, OnlyAProgramInItsBuildFolderFallsBackToTheSourceTree) {
    // The prefix gets a bin folder but no data. Neither ResourceRoot test creates a program file,
    // as the lookup works from the path alone.
    testsupport::TempDir source, prefix;
    fs::create_directories(source.path() / "res");
    const fs::path build = source.path() / "build" / "release";
    fs::create_directories(build / "src" / "app");
    fs::create_directories(prefix.path() / "bin");
    SourceRootGuard guard;
    const std::string root = source.path().string();

    // The program lies two folders below the build folder; being anywhere inside it is enough.
    EXPECT_EQ(FileUtils::findResourceRoot(build / "src" / "app" / "sudoku", root, build.string()),
              source.path());
    EXPECT_EQ(FileUtils::findResourceRoot(prefix.path() / "bin" / "sudoku", root, build.string()),
              std::nullopt);
    // A sibling folder whose name merely starts like the build folder's is outside it.
    EXPECT_EQ(FileUtils::findResourceRoot(source.path() / "build" / "release2" / "sudoku", root,
                                          build.string()),
              std::nullopt);
}

}  // namespace
