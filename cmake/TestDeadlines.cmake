# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A test script, run by bash under tests/support/supervise.cpp:
#
#   loan_script_test(NAME SCRIPT TIMEOUT seconds LABELS label... [ARGS argument...])
#
# The supervisor ends the script on its own deadline, 25 s before the test's TIMEOUT (whose
# SIGKILL no trap sees), so that its clean-up and its diagnostics still run, and stops whatever
# the script left running and removes its temporary files, however the script ended: also when
# it was killed, or when CTest was interrupted. A failing script leaves its logs and screenshots
# in build-dir/test-failures/NAME. A script whose tools are missing exits with 77: skipped.
function(loan_script_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 test "" "TIMEOUT" "LABELS;ARGS")
  if(NOT test_TIMEOUT OR test_TIMEOUT LESS 50)
    message(FATAL_ERROR "test ${name} needs a TIMEOUT of 50 s or more for its own deadline")
  endif()
  if(NOT TARGET loan_test_supervisor)
    add_executable(loan_test_supervisor ${PROJECT_SOURCE_DIR}/tests/support/supervise.cpp)
    set_target_properties(loan_test_supervisor PROPERTIES OUTPUT_NAME supervise
                          RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/support)
    # Not under test: a sanitizer build's reports of it would mix with the script's.
    target_compile_options(loan_test_supervisor PRIVATE -fno-sanitize=all)
    target_link_options(loan_test_supervisor PRIVATE -fno-sanitize=all)
  endif()
  find_program(LOAN_BASH bash REQUIRED)
  math(EXPR deadline "${test_TIMEOUT} - 25")
  add_test(NAME ${name}
           COMMAND $<TARGET_FILE:loan_test_supervisor> --deadline ${deadline} --
                   ${LOAN_BASH} ${script} ${test_ARGS})
  set_tests_properties(${name} PROPERTIES LABELS "${test_LABELS}" TIMEOUT ${test_TIMEOUT}
                       SKIP_RETURN_CODE 77
                       ENVIRONMENT "LOAN_FAILURE_DIR=${CMAKE_BINARY_DIR}/test-failures/${name}")
endfunction()
