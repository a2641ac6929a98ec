# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program, the distributed folder and the Debian package.
#
# An install (`cmake --install`, the package) puts the files at the FHS places under the prefix:
#   bin/taviq; the modules libtaviq_gui.so and libtaviq_audio.so in lib/taviq; the help file
#   Taviq.qch and the sample files that a menu start copies into ~/Taviq in share/taviq; the
#   menu entry, metainfo, icons and taviq(1) in share; copyright and changelog in
#   share/doc/taviq. The program finds them from its own place (common/program_folders.h).
#
# The distributed folder (the component "distribution", which only `make dist` installs)
# holds everything in one folder, which TINSTALL copies by its control file TCONTROL.TXT.

set(TAVIQ_VERSION_TEXT "0.00")
set(TAVIQ_DIST_NAME taviq-${TAVIQ_VERSION_TEXT})
set(TAVIQ_APP_ID org.taviq.taviq)
set(TAVIQ_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)
set(TAVIQ_PACKAGING_SOURCES ${CMAKE_SOURCE_DIR}/packaging)
set(TAVIQ_ICON_DIR ${CMAKE_SOURCE_DIR}/src/resources/images)
set(TAVIQ_SAMPLE_FILES TAVIQ.PHR TAVIQ.TOP TEMPLATE.TPL TEMPLATE.TPA TAVIQ.html TAVIQ.WRI)
list(TRANSFORM TAVIQ_SAMPLE_FILES PREPEND ${CMAKE_SOURCE_DIR}/dist/)
# Folders made by the install get the modes a package needs, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A stripped install (the package, `make dist`) also drops the compilers' notes, as
# debhelper's strip does: the .comment and .note sections serve no one at run time.
function(taviq_strip_notes component)
    install(CODE "
        if(CMAKE_INSTALL_DO_STRIP)
            foreach(file ${ARGN})
                execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                                        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${file}\" COMMAND_ERROR_IS_FATAL ANY)
            endforeach()
        endif()" COMPONENT ${component} ${TAVIQ_INSTALL_EXCLUDE_${component}})
endfunction()

# --- The FHS install -------------------------------------------------------------------------
install(TARGETS taviq RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
install(TARGETS taviq_gui taviq_audio LIBRARY DESTINATION ${TAVIQ_INSTALL_MODULEDIR} COMPONENT program)
# Whatever help files the build puts beside the program.
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/ DESTINATION ${TAVIQ_INSTALL_DATADIR} COMPONENT program
        FILES_MATCHING PATTERN "Taviq.q*")
# The sample files, which a menu start copies into the user's own working folder.
install(FILES ${TAVIQ_SAMPLE_FILES} DESTINATION ${TAVIQ_INSTALL_DATADIR} COMPONENT program)
include(${CMAKE_CURRENT_LIST_DIR}/DesktopInstall.cmake)
taviq_strip_notes(program ${CMAKE_INSTALL_BINDIR}/taviq ${TAVIQ_INSTALL_MODULEDIR}/libtaviq_gui.so
                  ${TAVIQ_INSTALL_MODULEDIR}/libtaviq_audio.so)

# --- The distributed folder ------------------------------------------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/DistributedFolder.cmake)

# --- The Debian package ----------------------------------------------------------------------
include(${CMAKE_CURRENT_LIST_DIR}/DebianPackage.cmake)
