# The distribution and the Debian package.
#
# Both hold the same folder of files, laid out flat because the taviq executable loads
# libtaviq_gui.so and the help file from its own folder, and TINSTALL copies what its control
# file TCONTROL.TXT lists from its own folder:
#   taviq, libtaviq_gui.so, Taviq.q* (help), taviq.png, tinstall, TCONTROL.TXT and every file
#   of dist/ (the read-me TAVIQ.WRI, the sample scripts and templates).
#
# `make dist` (target dist) lays that folder out as build/dist/taviq-0.00 and packs it as
# build/dist/taviq-0.00.tar.gz: unpack it anywhere and run tinstall in it.
# `make deb` (cpack) puts the folder at /usr/lib/taviq, the place for a program's private
# executables and the libraries they load, with /usr/bin/taviq, a menu entry and icons.

set(TAVIQ_VERSION_TEXT "0.00")
set(TAVIQ_DIST_NAME taviq-${TAVIQ_VERSION_TEXT})
set(TAVIQ_APP_DIR /usr/lib/taviq)
set(TAVIQ_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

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

# Taviq from the menu works in the user's home folder; "Taviq Install" gives the user a folder
# of their own with the sample files and a "Morse" menu group for it.
file(WRITE ${TAVIQ_PACKAGING_DIR}/taviq.desktop
"[Desktop Entry]
Type=Application
Name=Taviq
GenericName=Morse code practice texts
Comment=Practice QSOs and written code tests for Morse code
Exec=taviq
Icon=taviq
Terminal=false
Categories=Education;HamRadio;
")
file(WRITE ${TAVIQ_PACKAGING_DIR}/taviq-install.desktop
"[Desktop Entry]
Type=Application
Name=Taviq Install
Comment=Copy Taviq and its sample files into a folder of your own
Exec=${TAVIQ_APP_DIR}/tinstall
Path=${TAVIQ_APP_DIR}
Icon=taviq
Terminal=false
Categories=Education;HamRadio;
")
install(FILES ${TAVIQ_PACKAGING_DIR}/taviq.desktop ${TAVIQ_PACKAGING_DIR}/taviq-install.desktop
        DESTINATION /usr/share/applications COMPONENT desktop)
foreach(size 16 32 48 64)
    install(FILES ${TAVIQ_ICON_DIR}/taviq-${size}.png DESTINATION /usr/share/icons/hicolor/${size}x${size}/apps
            RENAME taviq.png COMPONENT desktop)
endforeach()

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
written code tests with their test and answer sheets. TINSTALL copies it,
with its sample scripts and templates, into a folder of the user's own.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${TAVIQ_APP_DIR})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so not found by shlibdeps: the help's database driver and xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, xdg-utils")
include(CPack)
