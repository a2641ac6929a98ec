# SPDX-License-Identifier: GPL-3.0-or-later
# Lays the distribution out in OUT, as `make dist` does, and checks it: the files that make
# Taviq and TINSTALL work are there, and TCONTROL.TXT lists every file of the folder, once,
# as DOS text, after the folder it offers.
#   cmake -D BUILD=<build folder> -D OUT=<empty folder> -P check_distribution.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${OUT}" --component distribution
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
    message(FATAL_ERROR "installing the distribution failed")
endif()

foreach(name taviq libtaviq_gui.so libtaviq_audio.so tinstall tinstall.1 Taviq.qch TAVIQ.WRI taviq.png TCONTROL.TXT)
    if(NOT EXISTS "${OUT}/${name}")
        message(FATAL_ERROR "the distribution has no ${name}")
    endif()
endforeach()

# file(READ) drops carriage returns: look at the bytes.
file(READ "${OUT}/TCONTROL.TXT" hex HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${hex}")
string(REGEX MATCHALL "0a " line_feeds "${bytes}")
string(REGEX MATCHALL "0d 0a " line_ends "${bytes}")
list(LENGTH line_feeds feeds)
list(LENGTH line_ends ends)
if(NOT feeds EQUAL ends OR NOT bytes MATCHES "0d 0a $")
    message(FATAL_ERROR "TCONTROL.TXT has a line that does not end in CR LF")
endif()
file(STRINGS "${OUT}/TCONTROL.TXT" lines)
list(TRANSFORM lines REPLACE "\r$" "")
list(FILTER lines EXCLUDE REGEX "^$|^[ \t]")
list(POP_FRONT lines destination)
if(NOT destination STREQUAL "+~/Taviq")
    message(FATAL_ERROR "TCONTROL.TXT offers '${destination}', not +~/Taviq")
endif()
list(GET lines 0 first)
if(NOT first STREQUAL "taviq")
    message(FATAL_ERROR "TCONTROL.TXT does not copy the program first")
endif()

file(GLOB files LIST_DIRECTORIES true RELATIVE "${OUT}" "${OUT}/*")
list(SORT files)
set(listed ${lines})
list(SORT listed)
if(NOT files STREQUAL listed)
    message(FATAL_ERROR "TCONTROL.TXT lists\n  ${listed}\nthe folder holds\n  ${files}")
endif()
