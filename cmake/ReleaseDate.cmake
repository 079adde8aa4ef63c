# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The release date that the manual page and `loan --version` show: the time of the last commit,
# or SOURCE_DATE_EPOCH when the caller sets it, so that two builds of one commit are the same
# byte for byte. Without either (a tarball), the time of configuring.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE loan_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE loan_git_status ERROR_QUIET)
    if(loan_git_status EQUAL 0 AND loan_commit_time MATCHES "^[0-9]+$")
      set(ENV{SOURCE_DATE_EPOCH} ${loan_commit_time})
    endif()
  endif()
endif()
# string(TIMESTAMP) itself honours SOURCE_DATE_EPOCH.
string(TIMESTAMP LOAN_SOURCE_DATE_EPOCH "%s" UTC)
string(TIMESTAMP LOAN_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP LOAN_RELEASE_YEAR "%Y" UTC)
