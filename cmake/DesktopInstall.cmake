# SPDX-License-Identifier: GPL-3.0-or-later
# What an install at the FHS places adds to the program: the menu entry, the AppStream
# metainfo, the icons, taviq(1), and the copyright and changelog.

# The menu entry, where teachers look (Education) and radio amateurs (HamRadio). Taviq
# started from it works in ~/Taviq, which its first start fills with the sample files. There
# is no entry for TINSTALL: a private copy made from an installed Taviq would be a second
# Taviq that the installed one's updates never reach. The read-me opens in the desktop's
# default browser, from the entry's action (as a right click shows it). StartupWMClass is the
# window class that Qt gives Taviq's windows (its application name).
file(MAKE_DIRECTORY ${TAVIQ_PACKAGING_DIR})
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
Categories=Education;HamRadio;
StartupWMClass=Taviq
Actions=read-me;

[Desktop Action read-me]
Name=TAVIQ.WRI
Exec=xdg-open ${TAVIQ_INSTALL_FULL_DATADIR}/TAVIQ.html
")
install(FILES ${TAVIQ_PACKAGING_DIR}/${TAVIQ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
        COMPONENT program)
install(FILES ${TAVIQ_PACKAGING_SOURCES}/${TAVIQ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
        COMPONENT program)
foreach(size 16 32 48 64 128 256)
    install(FILES ${TAVIQ_ICON_DIR}/taviq-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME taviq.png COMPONENT program)
endforeach()
install(FILES ${TAVIQ_ICON_DIR}/taviq.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        COMPONENT program)

# The date of the release, for the manual page: SOURCE_DATE_EPOCH where the caller set it
# (a distribution's build does), else the changelog's, so that no build carries its own day.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TAVIQ_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog)
    if(DPKG_PARSECHANGELOG)
        execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${TAVIQ_PACKAGING_SOURCES}/changelog -STimestamp
                        OUTPUT_VARIABLE TAVIQ_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    endif()
endif()

# taviq(1) from the program's own help, so that it names every command and option; the help of
# `taviq audio` comes from its module, so the page is made again when either changes.
# Compressed without a time stamp (gzip -n).
find_program(GZIP_PROGRAM gzip REQUIRED)
set(TAVIQ_MAN_DIR ${TAVIQ_PACKAGING_DIR}/man)
add_custom_command(OUTPUT ${TAVIQ_MAN_DIR}/taviq.1 ${TAVIQ_MAN_DIR}/taviq.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVIQ_MAN_DIR}
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${TAVIQ_SOURCE_DATE_EPOCH}
            ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:taviq> -D TEMPLATE=${TAVIQ_PACKAGING_SOURCES}/taviq.1.in
            -D VERSION=${TAVIQ_VERSION_TEXT} -D OUT=${TAVIQ_MAN_DIR}/taviq.1
            -P ${TAVIQ_PACKAGING_SOURCES}/man_page.cmake
    COMMAND ${GZIP_PROGRAM} -9nkf ${TAVIQ_MAN_DIR}/taviq.1
    DEPENDS taviq taviq_audio ${TAVIQ_PACKAGING_SOURCES}/taviq.1.in ${TAVIQ_PACKAGING_SOURCES}/man_page.cmake
    COMMENT "Writing the manual page"
    VERBATIM)
# The changelog in Debian's form, compressed as Debian keeps it.
add_custom_command(OUTPUT ${TAVIQ_PACKAGING_DIR}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${TAVIQ_PACKAGING_SOURCES}/changelog ${TAVIQ_PACKAGING_DIR}/changelog
    COMMAND ${GZIP_PROGRAM} -9nf ${TAVIQ_PACKAGING_DIR}/changelog
    DEPENDS ${TAVIQ_PACKAGING_SOURCES}/changelog
    VERBATIM)
add_custom_target(taviq_package_files ALL DEPENDS ${TAVIQ_MAN_DIR}/taviq.1.gz ${TAVIQ_PACKAGING_DIR}/changelog.gz)
install(FILES ${TAVIQ_MAN_DIR}/taviq.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES ${TAVIQ_PACKAGING_SOURCES}/copyright ${TAVIQ_PACKAGING_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/taviq COMPONENT program)
