# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages format without a warning from man, and taviq(1) names every command that
# `taviq --help` lists and every option of each command.
#   cmake -D PROGRAM=<taviq> -D TAVIQ_PAGE=<taviq.1> -D TINSTALL_PAGE=<tinstall.1> -P check_manual_pages.cmake
cmake_minimum_required(VERSION 3.25)
foreach(page "${TAVIQ_PAGE}" "${TINSTALL_PAGE}")
    execute_process(COMMAND man --warnings -E UTF-8 -l -Tutf8 -Z "${page}"
                    RESULT_VARIABLE failed OUTPUT_QUIET ERROR_VARIABLE warnings)
    if(failed OR NOT warnings STREQUAL "")
        message(FATAL_ERROR "man reports on ${page}:\n${warnings}")
    endif()
endforeach()
# In the C locale and to no terminal, man gives plain ASCII: no bold, hyphens as hyphens.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C MANWIDTH=200 man -l "${TAVIQ_PAGE}"
                OUTPUT_VARIABLE page ERROR_QUIET)
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE overview)
string(REGEX MATCHALL "\n  [a-z][a-z0-9-]+  " commands "${overview}")
foreach(command IN LISTS commands)
    string(STRIP "${command}" command)
    if(NOT page MATCHES "taviq ${command}")
        message(FATAL_ERROR "taviq(1) does not describe the command ${command}")
    endif()
    execute_process(COMMAND "${PROGRAM}" ${command} --help OUTPUT_VARIABLE help)
    string(REGEX MATCHALL "\n  --[a-z-]+" options "${help}")
    foreach(option IN LISTS options)
        string(STRIP "${option}" option)
        string(FIND "${page}" "${option}" at)
        if(at LESS 0)
            message(FATAL_ERROR "taviq(1) does not describe ${option} of ${command}")
        endif()
    endforeach()
endforeach()
