# SPDX-License-Identifier: GPL-3.0-or-later
# Configures a packager's build in OUT (Release, no tests, every other option at its default,
# so warnings are not errors) and builds the core and the installer in it: the configure must
# not need Qt Test and the compile must print no warning. Then, with the tests on, the
# benchmarks of the core, whose -O3 code GCC warns about where the rest of the build is silent.
#   cmake -D SOURCE=<tree> -D OUT=<empty folder> -P check_release_build.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${OUT}" -G Ninja -DCMAKE_BUILD_TYPE=Release
                        -DBUILD_TESTING=OFF
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
    message(FATAL_ERROR "configuring the Release build failed:\n${log}")
endif()
file(STRINGS "${OUT}/CMakeCache.txt" test_package REGEX "^Qt6Test_DIR:")
if(test_package)
    message(FATAL_ERROR "a build without tests looked for Qt Test: ${test_package}")
endif()
file(STRINGS "${OUT}/build.ninja" test_targets REGEX "^build bin/(test|bench)_")
if(test_targets)
    message(FATAL_ERROR "a build without tests has test or benchmark targets")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${OUT}" --target taviq_cli tinstall_core -j 4
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed OR log MATCHES "warning:")
    message(FATAL_ERROR "the Release build failed or warned:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${OUT}" -DBUILD_TESTING=ON
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed)
    message(FATAL_ERROR "configuring the Release build with its benchmarks failed:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${OUT}" -j 4 --target bench_script_check bench_script_expand
                        bench_qso_run bench_sender bench_copy_check
                RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(failed OR log MATCHES "warning:")
    message(FATAL_ERROR "the Release build of the benchmarks failed or warned:\n${log}")
endif()
