# SPDX-License-Identifier: GPL-3.0-or-later
# What the taviq executable needs at load time: no Qt and no sound codecs, whatever the
# compiler and linker flags; those come only with the modules it loads for the desktop
# program and for `taviq audio`.
#   cmake -D PROGRAM=<taviq> -D READELF=<readelf> -P check_executable_needs.cmake
execute_process(COMMAND "${READELF}" --dynamic "${PROGRAM}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed "${dynamic}")
foreach(entry IN LISTS needed)
    if(entry MATCHES "\\[(lib(sndfile|Qt6|FLAC|vorbis|opus|mp3lame|mpg123|cups)[^]]*)\\]")
        message(FATAL_ERROR "${PROGRAM} needs ${CMAKE_MATCH_1} at load time")
    endif()
endforeach()
