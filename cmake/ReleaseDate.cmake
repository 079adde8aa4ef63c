# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# The time stamp of every file the build makes (the package's members, the resources' file
# times) and the date that the manual page and `loan --version` show, so that two builds of one
# commit are the same byte for byte however they are run. In this order:
# - SOURCE_DATE_EPOCH, when the caller sets it;
# - in a release tarball (`git archive`, `make dist`), the commit's time that git wrote into
#   cmake/source-date-epoch;
# - in a clone, the time of the last commit;
# - otherwise noon UTC of the newest release in CHANGELOG.md; never the time of configuring.
set(loan_epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT loan_epoch MATCHES "^[0-9]+$")
  file(STRINGS "${PROJECT_SOURCE_DIR}/cmake/source-date-epoch" loan_epoch REGEX "^[0-9]+$")
endif()
if(NOT loan_epoch MATCHES "^[0-9]+$")
  find_package(Git QUIET)
  if(GIT_EXECUTABLE)
    # Only this project's own history: sources unpacked inside another repository (a
    # distribution's packaging repository) would otherwise take that one's last commit.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE loan_git_top OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE loan_git_status ERROR_QUIET)
    if(loan_git_status EQUAL 0)
      file(REAL_PATH "${loan_git_top}" loan_git_top)
      file(REAL_PATH "${PROJECT_SOURCE_DIR}" loan_source_dir)
    endif()
    if(loan_git_status EQUAL 0 AND loan_git_top STREQUAL loan_source_dir)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE loan_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
endif()
if(NOT loan_epoch MATCHES "^[0-9]+$")
  file(STRINGS "${PROJECT_SOURCE_DIR}/CHANGELOG.md" loan_release_heading
       REGEX "^## [^ ]+ \\([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\)$" LIMIT_COUNT 1)
  if(NOT loan_release_heading MATCHES "\\(([0-9]+)-0*([0-9]+)-0*([0-9]+)\\)")
    message(FATAL_ERROR "CHANGELOG.md names no release \"## VERSION (YYYY-MM-DD)\" to date the build by")
  endif()
  # Days since 1970-01-01 of a date in the proleptic Gregorian calendar (years from 1970).
  set(year ${CMAKE_MATCH_1})
  set(month ${CMAKE_MATCH_2})
  set(day ${CMAKE_MATCH_3})
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR loan_epoch "(${year} * 365 + ${year} / 4 - ${year} / 100 + ${year} / 400
                         + (153 * ${month} + 2) / 5 + ${day} - 1 - 719468) * 86400 + 43200")
endif()
set(ENV{SOURCE_DATE_EPOCH} ${loan_epoch})
# string(TIMESTAMP) itself honours SOURCE_DATE_EPOCH.
string(TIMESTAMP LOAN_SOURCE_DATE_EPOCH "%s" UTC)
string(TIMESTAMP LOAN_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP LOAN_RELEASE_YEAR "%Y" UTC)
