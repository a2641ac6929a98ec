# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package (`make deb`, cpack): the install at the FHS places under /usr, with
# lintian's overrides, each with its reason.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    install(FILES ${TAVIQ_PACKAGING_SOURCES}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME taviq COMPONENT program)
endif()

set(TAVIQ_PACKAGE_CONTACT "Taviq maintainers <maintainers@users.noreply.c-seed-95502a73.example>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME taviq)
set(CPACK_PACKAGE_VERSION ${TAVIQ_VERSION_TEXT})
set(CPACK_PACKAGE_CONTACT ${TAVIQ_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "practice QSOs and written code tests for Morse code")
set(CPACK_PACKAGE_DESCRIPTION "Taviq writes practice material for teachers and students of Morse code:
QSOs made up at random from two script files that the user writes, and
written code tests with their test and answer sheets. It checks the scripts,
edits and prints every file it touches, and works on the command line too.
.
It also sends: the Listen window plays any text as Morse code at the chosen
speeds, and exports it as a sound file (WAV, FLAC, Ogg, MP3). A student's copy
is checked against what was sent and scored, with a history of the scores,
and test sheets and QSOs are written as PDF hand-outs for a class.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
# The libraries the programs link come from dpkg-shlibdeps (see cpack_deb_depends.cmake);
# loaded at run time, and so added here: the help's database driver and xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, xdg-utils")
set(CPACK_PROJECT_CONFIG_FILE ${TAVIQ_PACKAGING_SOURCES}/cpack_deb_depends.cmake)
set(CPACK_TAVIQ_BINARY_DIR ${CMAKE_BINARY_DIR})
set(CPACK_TAVIQ_PROGRAM_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
include(CPack)
