# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -D METAINFO=... -D SHOTS=... -P check_metainfo_screenshots.cmake
# Every screenshot the metainfo names is a PNG of the tree's screenshot folder, which the
# repository serves at that address, and every PNG there is named: a renamed or dropped image
# would leave the software centres a broken link.
cmake_minimum_required(VERSION 3.25)
file(READ ${METAINFO} text)
string(REGEX MATCHALL "<image>[^<]*</image>" images "${text}")
if(NOT images)
    message(FATAL_ERROR "${METAINFO} names no screenshot")
endif()
set(named)
foreach(image IN LISTS images)
    string(REGEX REPLACE "<image>(.*)</image>" "\\1" url "${image}")
    if(NOT url MATCHES "^https://.*/packaging/screenshots/([^/]+\\.png)$")
        message(FATAL_ERROR "screenshot ${url} is not an https address of packaging/screenshots")
    endif()
    set(name ${CMAKE_MATCH_1})
    if(NOT EXISTS ${SHOTS}/${name})
        message(FATAL_ERROR "screenshot ${url}: ${SHOTS}/${name} is not in the tree")
    endif()
    list(APPEND named ${name})
endforeach()
file(GLOB shipped RELATIVE ${SHOTS} ${SHOTS}/*.png)
foreach(name IN LISTS shipped)
    if(NOT name IN_LIST named)
        message(FATAL_ERROR "${SHOTS}/${name} is not named in ${METAINFO}")
    endif()
endforeach()
