# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by `cpack -G DEB` in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spadorn)
set(CPACK_PACKAGE_VENDOR Vorlen)
set(CPACK_PACKAGE_CONTACT "${SPADORN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "falling blocks puzzle game")
# Lines of the long description stay under 80 characters; an empty line starts a paragraph.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Blocks drop one by one into a well ten cells wide. Slide and turn each one"
    "with the arrow keys so that the stack fills whole rows: a full row disappears"
    "and the rows above it move down. The game ends when a new block has no room"
    "at the top."
    ""
    "There are seven ordinary blocks of four cells or an advanced set of twenty"
    "blocks of one to five cells, ten speed levels, up to ten rows of random"
    "debris and three shapes of cells. The interface is in Polish; the game"
    "stores nothing.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SPADORN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Needs that no library link shows: Qt's Polish button texts, and the narrow face that keeps the
# labels' texts whole, with DejaVu after it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-urw-base35, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
