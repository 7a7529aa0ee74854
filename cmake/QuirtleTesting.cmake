# Test registration.
#   quirtle_host_test(name sources...)  GoogleTest exe run natively (host preset, sanitized)
#   quirtle_win_test(name sources...)   GoogleTest exe run under Wine (the 32-bit ones through qemu)
#   quirtle_e2e_test(name script)       a scenario file of tests/e2e run by the Python driver against
#                                       the real Quirtle.exe under Wine (64- and 32-bit)
# Everything under Wine shares one prefix, one Xvfb and one virtual desktop per build tree, set up by
# the wine_session fixture; the desktop is a single resource, so those tests never run at once.
if(WIN32)
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(QUIRTLE_GTEST_MAIN gtest_main)
  set(QUIRTLE_GMOCK gmock)
else()
  find_package(GTest REQUIRED)
  set(QUIRTLE_GTEST_MAIN GTest::gtest_main)
  set(QUIRTLE_GMOCK GTest::gmock)
endif()

set(QUIRTLE_WINE_DIR ${CMAKE_BINARY_DIR}/wine)
set(QUIRTLE_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/wine/wine-run.sh ${QUIRTLE_WINE_DIR})

if(WIN32 AND QUIRTLE_RUN_UNDER_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUIRTLE_WINE_RUN})
  add_test(NAME wine.session.start COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/session.sh start ${QUIRTLE_WINE_DIR})
  add_test(NAME wine.session.stop COMMAND ${PROJECT_SOURCE_DIR}/tests/wine/session.sh stop ${QUIRTLE_WINE_DIR})
  set_tests_properties(wine.session.start PROPERTIES FIXTURES_SETUP wine_session RESOURCE_LOCK wine_desktop TIMEOUT 300)
  set_tests_properties(wine.session.stop PROPERTIES FIXTURES_CLEANUP wine_session RESOURCE_LOCK wine_desktop TIMEOUT 60)
endif()

# The scenarios are driven by the 64-bit probe in both Windows trees: a 32-bit probe would start
# through the 32-bit emulation (about 1.6 s a call instead of 0.1 s), and it is only the driver.
# The 32-bit code runs emulated, a few times slower than native: its tests get twice the time.
set(QUIRTLE_WINE_TEST_TIMEOUT 300)
set(QUIRTLE_E2E_TIMEOUT 600)
if(WIN32 AND QUIRTLE_RUN_UNDER_WINE AND CMAKE_SYSTEM_PROCESSOR STREQUAL "x86")
  set(QUIRTLE_E2E_PROBE ${PROJECT_SOURCE_DIR}/build/win64/tests/e2e/quirtle_probe.exe CACHE FILEPATH
    "The 64-bit probe that drives the scenarios against this tree's 32-bit Quirtle.exe")
  set(QUIRTLE_WINE_TEST_TIMEOUT 600)
  set(QUIRTLE_E2E_TIMEOUT 1200)
endif()

# Every test program runs through this: a run that passed but skipped a case ends with 77, which
# CTest reports as skipped (scripts/check-skips.py then names the cases).
set(QUIRTLE_REPORT_SKIPS ${PROJECT_SOURCE_DIR}/tests/report_skips.sh)

function(quirtle_host_test name)
  if(WIN32)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quirtle_core ${QUIRTLE_GTEST_MAIN} ${QUIRTLE_GMOCK})
  quirtle_own_code_warnings(${name})
  add_test(NAME host.${name} COMMAND ${QUIRTLE_REPORT_SKIPS} $<TARGET_FILE:${name}>)
  set_tests_properties(host.${name} PROPERTIES LABELS host TIMEOUT 300 SKIP_RETURN_CODE 77)
endfunction()

function(quirtle_win_test name)
  if(NOT WIN32)
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE quirtle_win ${QUIRTLE_GTEST_MAIN} ${QUIRTLE_GMOCK})
  quirtle_own_code_warnings(${name})
  target_link_options(${name} PRIVATE -static)
  if(QUIRTLE_RUN_UNDER_WINE)
    add_test(NAME win.${name} COMMAND ${QUIRTLE_REPORT_SKIPS} ${QUIRTLE_WINE_RUN} $<TARGET_FILE:${name}>)
    set_tests_properties(win.${name} PROPERTIES LABELS windows TIMEOUT ${QUIRTLE_WINE_TEST_TIMEOUT}
      FIXTURES_REQUIRED wine_session RESOURCE_LOCK wine_desktop SKIP_RETURN_CODE 77)
  endif()
endfunction()

function(quirtle_e2e_test name script)
  if(NOT (WIN32 AND QUIRTLE_RUN_UNDER_WINE))
    return()
  endif()
  add_test(NAME e2e.${name}
    COMMAND python3 run_scenarios.py ${script}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}/tests/e2e)
  set_tests_properties(e2e.${name} PROPERTIES LABELS e2e TIMEOUT ${QUIRTLE_E2E_TIMEOUT} SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED wine_session RESOURCE_LOCK wine_desktop
    ENVIRONMENT "QUIRTLE_BUILD_DIR=${CMAKE_BINARY_DIR};QUIRTLE_WINE_DIR=${QUIRTLE_WINE_DIR};QUIRTLE_SOURCE_DIR=${PROJECT_SOURCE_DIR};QUIRTLE_EXE=$<TARGET_FILE:Quirtle>;QUIRTLE_PROBE=$<IF:$<BOOL:${QUIRTLE_E2E_PROBE}>,${QUIRTLE_E2E_PROBE},$<TARGET_FILE:quirtle_probe>>")
endfunction()
