# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# A test script ends on its own deadline, 25 s before its TIMEOUT (whose SIGKILL no trap sees),
# so that its clean-up and its diagnostics still run (tests/support/common.sh). A failing
# window test leaves its logs and screenshots in build-dir/test-failures/test-name.
function(loan_test_deadlines)
  foreach(test IN LISTS ARGN)
    get_test_property(${test} TIMEOUT timeout)
    if(NOT timeout OR timeout LESS 50)
      message(FATAL_ERROR "test ${test} needs a TIMEOUT of 50 s or more for its own deadline")
    endif()
    math(EXPR deadline "${timeout} - 25")
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "LOAN_TEST_DEADLINE=${deadline}"
                 "LOAN_FAILURE_DIR=${CMAKE_BINARY_DIR}/test-failures/${test}")
  endforeach()
endfunction()
