# SPDX-License-Identifier: GPL-3.0-or-later
# taviq_add_test(NAME SOURCES ... LIBS ... [LABELS ...])
# One Qt Test executable per unit. Every test runs offscreen, in C.UTF-8, with a private
# settings and desktop folder so that no test ever touches the user's own files, and with
# no print service (CUPS_SERVER names a socket that is not there), so that a print the test
# did not send to its own device finds no printer instead of the machine's default one.
function(taviq_add_test name)
    cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test taviq_test_support ${T_LIBS})
    # Test code itself needs no optimisation (the code under test is built as configured):
    # unoptimised test files compile a third faster, and they are most of a clean build.
    target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O0>)
    add_test(NAME ${name} COMMAND ${name})
    set(home ${CMAKE_BINARY_DIR}/test-home/${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${home}/run;CUPS_SERVER=${home}/run/no-print-service;TAVIQ_TEST_DATA=${CMAKE_SOURCE_DIR}/tests/data;TAVIQ_DIST=${CMAKE_SOURCE_DIR}/dist;TAVIQ_BIN=${CMAKE_BINARY_DIR}/bin"
        TIMEOUT 120)
    if(TAVIQ_SANITIZE)
        # Leaks inside third-party encoders on their error paths are not ours to fix.
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
    endif()
    if(T_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
    endif()
    file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/run)
endfunction()
