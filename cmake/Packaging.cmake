# The distribution and the Debian package.
#
# Both hold the same folder of files, laid out flat because the taviq executable loads
# libtaviq_gui.so and the help file from its own folder, and TINSTALL copies what its control
# file TCONTROL.TXT lists from its own folder:
#   taviq, libtaviq_gui.so, Taviq.q* (help), taviq.png, tinstall, TCONTROL.TXT, LICENSE and
#   every file of dist/ (README, the read-me TAVIQ.html and TAVIQ.WRI, the sample scripts and
#   templates).
#
# `make dist` (target dist) lays that folder out as build/dist/taviq-0.00 and packs it as
# build/dist/taviq-0.00.tar.gz: unpack it anywhere and run tinstall in it.
# `make deb` (cpack) puts the folder at /usr/lib/taviq, the place for a program's private
# executables and the libraries they load, with /usr/bin/taviq, a menu entry, icons, the
# AppStream metainfo, manual pages, and the copyright and changelog in /usr/share/doc/taviq.

set(TAVIQ_VERSION_TEXT "0.00")
set(TAVIQ_DIST_NAME taviq-${TAVIQ_VERSION_TEXT})
set(TAVIQ_APP_DIR /usr/lib/taviq)
set(TAVIQ_APP_ID org.taviq.taviq)
set(TAVIQ_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(TAVIQ_PACKAGING_SOURCES ${CMAKE_SOURCE_DIR}/packaging)

# A plain `cmake --install` gives the package's layout, not a flat folder in /usr/local.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
    set(CMAKE_INSTALL_PREFIX ${TAVIQ_APP_DIR} CACHE PATH "Install folder" FORCE)
endif()

# --- The folder of the distribution (component "distribution") --------------------------------
install(TARGETS taviq tinstall RUNTIME DESTINATION . COMPONENT distribution)
install(TARGETS taviq_gui taviq_audio LIBRARY DESTINATION . COMPONENT distribution)
# Whatever help files the build puts beside the program, looked for when installing.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ DESTINATION . COMPONENT distribution
        FILES_MATCHING PATTERN "Taviq.q*")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/ DESTINATION . COMPONENT distribution)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . COMPONENT distribution)
set(TAVIQ_ICON_DIR ${CMAKE_SOURCE_DIR}/src/resources/images)
# The program's icon beside it: the menu entry that TINSTALL makes shows it.
install(FILES ${TAVIQ_ICON_DIR}/taviq-48.png DESTINATION . RENAME taviq.png COMPONENT distribution)

# TCONTROL.TXT, written last, lists every file of the folder: the program first, TINSTALL and
# the control file itself last, so that an installed folder can be installed again elsewhere.
install(CODE [[
    set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
    file(GLOB names LIST_DIRECTORIES false RELATIVE "${folder}" "${folder}/*")
    list(REMOVE_ITEM names taviq libtaviq_gui.so tinstall TCONTROL.TXT)
    list(SORT names)
    set(text " Taviq 0.00: the folder offered, then every file that TINSTALL copies\r\n+~/Taviq\r\n")
    foreach(name taviq libtaviq_gui.so ${names} tinstall TCONTROL.TXT)
        string(APPEND text "${name}\r\n")
    endforeach()
    file(WRITE "${folder}/TCONTROL.TXT" "${text}")
    message(STATUS "Written: ${folder}/TCONTROL.TXT")
]] COMPONENT distribution)

add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/dist
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${CMAKE_BINARY_DIR}/dist/${TAVIQ_DIST_NAME}
            --component distribution --strip
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/dist
            ${CMAKE_COMMAND} -E tar czf ${TAVIQ_DIST_NAME}.tar.gz ${TAVIQ_DIST_NAME}
    COMMENT "Laying out the distribution in ${CMAKE_BINARY_DIR}/dist/${TAVIQ_DIST_NAME}"
    VERBATIM)
add_dependencies(dist taviq taviq_gui taviq_audio tinstall)
if(TARGET taviq_help_file)
    add_dependencies(dist taviq_help_file)
endif()

# --- What only the package adds (component "desktop") ----------------------------------------
file(MAKE_DIRECTORY ${TAVIQ_PACKAGING_DIR})
file(CREATE_LINK ../lib/taviq/taviq ${TAVIQ_PACKAGING_DIR}/taviq SYMBOLIC)
install(FILES ${TAVIQ_PACKAGING_DIR}/taviq DESTINATION /usr/bin COMPONENT desktop)

# The menu entry. Taviq started from it works in ~/Taviq, which its first start fills with
# the sample files. There is no entry for TINSTALL: a private copy made from the system's
# package would be a second Taviq that the package's updates never reach. The read-me opens
# in the desktop's default browser, from the entry's action (as a right click shows it).
# StartupWMClass is the window class that Qt gives Taviq's windows (its application name).
file(WRITE ${TAVIQ_PACKAGING_DIR}/${TAVIQ_APP_ID}.desktop
"[Desktop Entry]
Type=Application
Name=Taviq
GenericName=Morse code practice texts
Comment=Practice QSOs and written code tests for Morse code
Keywords=Morse;CW;QSO;amateur radio;ham radio;
Exec=taviq
Icon=taviq
Terminal=false
Categories=Network;HamRadio;
StartupWMClass=Taviq
Actions=read-me;

[Desktop Action read-me]
Name=TAVIQ.WRI
Exec=xdg-open ${TAVIQ_APP_DIR}/TAVIQ.html
")
install(FILES ${TAVIQ_PACKAGING_DIR}/${TAVIQ_APP_ID}.desktop DESTINATION /usr/share/applications COMPONENT desktop)
install(FILES ${TAVIQ_PACKAGING_SOURCES}/${TAVIQ_APP_ID}.metainfo.xml DESTINATION /usr/share/metainfo
        COMPONENT desktop)
foreach(size 16 32 48 64 128 256)
    install(FILES ${TAVIQ_ICON_DIR}/taviq-${size}.png DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps
            RENAME taviq.png COMPONENT desktop)
endforeach()
install(FILES ${TAVIQ_ICON_DIR}/taviq.svg DESTINATION /usr/share/icons/hicolor/scalable/apps COMPONENT desktop)

# Manual pages: taviq(1) from the program's own help, so that it names every command and
# option; tinstall(1) as written. Both compressed without a time stamp (gzip -n).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(TAVIQ_MAN_DIR ${TAVIQ_PACKAGING_DIR}/man)
add_custom_command(OUTPUT ${TAVIQ_MAN_DIR}/taviq.1 ${TAVIQ_MAN_DIR}/taviq.1.gz ${TAVIQ_MAN_DIR}/tinstall.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIQ_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:taviq> -D TEMPLATE=${TAVIQ_PACKAGING_SOURCES}/taviq.1.in
            -D VERSION=${TAVIQ_VERSION_TEXT} -D OUT=${TAVIQ_MAN_DIR}/taviq.1
            -P ${TAVIQ_PACKAGING_SOURCES}/man_page.cmake
    COMMAND ${GZIP_PROGRAM} -9nkf ${TAVIQ_MAN_DIR}/taviq.1
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVIQ_PACKAGING_SOURCES}/tinstall.1 ${TAVIQ_MAN_DIR}/tinstall.1
    COMMAND ${GZIP_PROGRAM} -9nf ${TAVIQ_MAN_DIR}/tinstall.1
    DEPENDS taviq ${TAVIQ_PACKAGING_SOURCES}/taviq.1.in ${TAVIQ_PACKAGING_SOURCES}/man_page.cmake
            ${TAVIQ_PACKAGING_SOURCES}/tinstall.1
    COMMENT "Writing the manual pages"
    VERBATIM)
# The changelog in Debian's form, compressed as Debian keeps it.
add_custom_command(OUTPUT ${TAVIQ_PACKAGING_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVIQ_PACKAGING_SOURCES}/changelog ${TAVIQ_PACKAGING_DIR}/changelog
    COMMAND ${GZIP_PROGRAM} -9nf ${TAVIQ_PACKAGING_DIR}/changelog
    DEPENDS ${TAVIQ_PACKAGING_SOURCES}/changelog
    VERBATIM)
add_custom_target(taviq_package_files ALL
    DEPENDS ${TAVIQ_MAN_DIR}/taviq.1.gz ${TAVIQ_MAN_DIR}/tinstall.1.gz ${TAVIQ_PACKAGING_DIR}/changelog.gz)
install(FILES ${TAVIQ_MAN_DIR}/taviq.1.gz ${TAVIQ_MAN_DIR}/tinstall.1.gz DESTINATION /usr/share/man/man1
        COMPONENT desktop)
install(FILES ${TAVIQ_PACKAGING_SOURCES}/copyright ${TAVIQ_PACKAGING_DIR}/changelog.gz
        DESTINATION /usr/share/doc/taviq COMPONENT desktop)

# --- The Debian package ------------------------------------------------------------------------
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
edits and prints every file it touches, and works on the command line too.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TAVIQ_APP_DIR})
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
