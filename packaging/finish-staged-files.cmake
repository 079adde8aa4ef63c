# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack on the staged files, as Debian policy wants them: directories 0755, the manual
# page compressed with gzip -9n (no name or time stamp, so that the package is reproducible),
# and the program without the compiler's .comment and .note sections, as dh_strip leaves it.
# A plain `cmake --install` keeps the page uncompressed.

# The source tarball (`ninja package_source`) gets the commit's time as `git archive` would
# write it, so that it builds the same package as the clone it was made from.
if(CPACK_INSTALLED_DIRECTORIES)
  file(GLOB_RECURSE stamp "${CPACK_TEMPORARY_DIRECTORY}/*source-date-epoch")
  list(FILTER stamp INCLUDE REGEX "/cmake/source-date-epoch$")
  if(NOT stamp)
    message(FATAL_ERROR "cmake/source-date-epoch is not among the staged sources")
  endif()
  file(READ "${stamp}" text)
  string(REPLACE "$Format:%ct$" "${CPACK_LOAN_SOURCE_DATE_EPOCH}" text "${text}")
  file(WRITE "${stamp}" "${text}")
  # Every member dated by the commit, as in `git archive`, not by the checkout.
  execute_process(COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@${CPACK_LOAN_SOURCE_DATE_EPOCH}" {} +
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "could not date the staged sources: ${status}")
  endif()
  return()
endif()

# The directories are 0755 whatever the umask of whoever runs cpack: CPack creates some of them
# itself, with the umask's modes.
file(GLOB_RECURSE directories LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(path "${CPACK_TEMPORARY_DIRECTORY}" ${directories})
  if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
    file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()

set(root "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

set(page "${root}/${CPACK_LOAN_MAN_PAGE}")
if(NOT EXISTS "${page}")
  message(FATAL_ERROR "the manual page is not among the staged files: ${page}")
endif()
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}: ${status}")
endif()

set(binary "${root}/${CPACK_LOAN_BINARY}")
if(NOT EXISTS "${binary}")
  message(FATAL_ERROR "the program is not among the staged files: ${binary}")
endif()
execute_process(COMMAND "${CPACK_LOAN_STRIP}" --remove-section=.comment --remove-section=.note
                        --strip-unneeded "${binary}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "strip failed on ${binary}: ${status}")
endif()
