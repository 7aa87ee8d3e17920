# The Debian package, made by `cpack -G DEB` in a Release build. Its version is
# the project's; its dependencies are the shared libraries the programs link,
# found by dpkg-shlibdeps, plus what the game loads at run time without linking
# it: the SVG icon plug-ins, Qt's platform plug-ins (only recommended by Qt's
# own libraries, so an install without recommendations would leave the game
# without a window system), Qt's Portuguese catalogues and the fonts the board
# and the workbooks are drawn with.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME malvor-sudoku)
set(CPACK_PACKAGE_VENDOR "Malvor Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Sudoku game for one player, in Portuguese")
set(CPACK_PACKAGE_DESCRIPTION
    "Malvor Sudoku generates puzzles at four levels, each with a single solution\n"
    "that naked and hidden singles reach, solves and checks any board, saves and\n"
    "opens .sku puzzle files, prints puzzles and exports batches of puzzles with\n"
    "their solutions to Excel 97 workbooks. All of its texts are in European\n"
    "Portuguese. The package also holds malvor-sudoku-cli, which generates,\n"
    "solves and exports puzzles from the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_MALVOR_STRIP "${CMAKE_STRIP}")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/MalvorPackageStrip.cmake)
# Packing one commit twice gives the same bytes: the times inside come from
# the sources; cpack gives every file to root in a fixed order, and the
# compressed files we make carry no time.
set(CPACK_MALVOR_SOURCE_DIR "${CMAKE_SOURCE_DIR}")
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/MalvorPackageDate.cmake)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Malvor Software <sudoku@malvor.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.malvor.example")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-dejavu-core, fonts-comic-neue, fonts-liberation2")
# Qt's own platform plug-in for Wayland sessions; without it the game runs
# through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
