# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build at PREFIX under a DESTDIR, as a packager does, and checks the layout:
# every file under the prefix at its FHS place, none directly in the prefix or outside it,
# and the installed program finding its module (the audio writer) from its own place.
#   cmake -D BUILD=<build folder> -D PREFIX=</usr> -D LIBDIR=<lib> -D OUT=<empty folder> -P check_install_layout.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${OUT} ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE log)
if(failed)
    message(FATAL_ERROR "the install failed:\n${log}")
endif()
set(root "${OUT}${PREFIX}")
foreach(file bin/taviq ${LIBDIR}/taviq/libtaviq_gui.so ${LIBDIR}/taviq/libtaviq_audio.so share/taviq/Taviq.qch
             share/taviq/TAVIQ.PHR share/taviq/TAVIQ.html share/applications/org.taviq.taviq.desktop
             share/metainfo/org.taviq.taviq.metainfo.xml share/icons/hicolor/48x48/apps/taviq.png
             share/man/man1/taviq.1.gz share/doc/taviq/copyright)
    if(NOT EXISTS "${root}/${file}")
        message(FATAL_ERROR "the install with the prefix ${PREFIX} has no ${file}")
    endif()
endforeach()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${OUT}" "${OUT}/*")
foreach(file IN LISTS installed)
    string(FIND "/${file}" "${PREFIX}/" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "the install with the prefix ${PREFIX} wrote /${file}")
    endif()
endforeach()
file(GLOB flat LIST_DIRECTORIES false "${root}/*")
if(flat)
    message(FATAL_ERROR "files directly in the prefix ${PREFIX}: ${flat}")
endif()
execute_process(COMMAND "${root}/bin/taviq" audio --help RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE log)
if(failed)
    message(FATAL_ERROR "the installed taviq audio did not start: ${log}")
endif()
