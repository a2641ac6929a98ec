# SPDX-License-Identifier: GPL-3.0-or-later
# The distributed folder: the program with TINSTALL in one folder, laid out by `make dist`
# (the target dist) as dist/taviq-0.00 of the build folder and packed as
# dist/taviq-0.00.tar.gz: unpack it anywhere and run tinstall in it. It holds
#   taviq, libtaviq_gui.so, libtaviq_audio.so, Taviq.qch, taviq.png, tinstall, tinstall.1,
#   TCONTROL.TXT, LICENSE and every file of dist/ (README, the read-me TAVIQ.html and
#   TAVIQ.WRI, the sample scripts and templates).
# A full install leaves this component out: it is installed only by name.
set(TAVIQ_INSTALL_EXCLUDE_distribution EXCLUDE_FROM_ALL)
set(component COMPONENT distribution EXCLUDE_FROM_ALL)
install(TARGETS taviq tinstall RUNTIME DESTINATION . ${component})
install(TARGETS taviq_gui taviq_audio LIBRARY DESTINATION . ${component})
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ DESTINATION . ${component} FILES_MATCHING PATTERN "Taviq.q*")
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/ DESTINATION . ${component})
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . ${component})
# The program's icon beside it: the menu entry that TINSTALL makes shows it.
install(FILES ${TAVIQ_ICON_DIR}/taviq-48.png DESTINATION . RENAME taviq.png ${component})
# TINSTALL's manual page, where TINSTALL can be run.
install(FILES ${TAVIQ_PACKAGING_SOURCES}/tinstall.1 DESTINATION . ${component})
taviq_strip_notes(distribution taviq libtaviq_gui.so libtaviq_audio.so tinstall)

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
    file(CHMOD "${folder}/TCONTROL.TXT" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    message(STATUS "Written: ${folder}/TCONTROL.TXT")
]] ${component})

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
