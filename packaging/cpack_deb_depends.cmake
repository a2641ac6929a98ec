# SPDX-License-Identifier: GPL-3.0-or-later
# Read by cpack before it makes the Debian package: the package's dependencies, from
# dpkg-shlibdeps on the built programs and the modules they load. CPack's own scan (SHLIBDEPS) would
# also add ldconfig calls to the maintainer scripts for the modules in lib/taviq, which
# are private to the program and not in the linker's path.
if(CPACK_GENERATOR STREQUAL "DEB")
    set(work "${CPACK_TAVIQ_BINARY_DIR}/packaging/shlibdeps")
    file(REMOVE_RECURSE "${work}")
    file(MAKE_DIRECTORY "${work}/debian")
    file(WRITE "${work}/debian/control" "Source: taviq\n\nPackage: taviq\nArchitecture: any\n")
    # The programs and the modules they load, as they stand beside each other in the build.
    file(GLOB modules "${CPACK_TAVIQ_PROGRAM_DIR}/lib*.so")
    execute_process(COMMAND dpkg-shlibdeps -O "${CPACK_TAVIQ_PROGRAM_DIR}/taviq" "${CPACK_TAVIQ_PROGRAM_DIR}/tinstall"
                            ${modules}
                    WORKING_DIRECTORY "${work}" RESULT_VARIABLE failed OUTPUT_VARIABLE found ERROR_VARIABLE errors)
    if(failed OR NOT found MATCHES "shlibs:Depends=([^\n]*)")
        message(FATAL_ERROR "dpkg-shlibdeps failed:\n${errors}")
    endif()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CMAKE_MATCH_1}, ${CPACK_DEBIAN_PACKAGE_DEPENDS}")
endif()
