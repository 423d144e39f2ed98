# The Debian package of the game (cpack -G DEB in a build configured with the "package"
# preset; scripts/package does it all). Included from the top level, after packaging/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${SUDOKU_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The Sudoku developers")
set(CPACK_PACKAGE_CONTACT "The Sudoku developers <sudoku@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "calm 9 x 9 number puzzles from Flash to Expert")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player Sudoku for the desktop: fill every row, column and 3 x 3
block with the digits 1 to 9, each exactly once. Five difficulties in two
rule sets (training, where every digit is checked at once, and pro, with
undo, redo and a mistake check), pencil notes, hints, seven board themes,
six languages, statistics, level packs of 200 puzzles per difficulty and a
tutorial. Every move is saved the moment it happens.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://sudoku.example.org/")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The runtime libraries (SDL2 and its image, ttf and mixer libraries, SQLite, pugixml, the C++
# runtime) are found by dpkg-shlibdeps from what the program links, not listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(SUDOKU_SYSTEM_FONT_DIR)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-open-sans")  # the fonts are links into it
endif()
include(CPack)
