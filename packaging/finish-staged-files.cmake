# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Run by CPack on the staged files, as Debian policy wants them: the manual page compressed with
# gzip -9n (no name or time stamp, so that the package is reproducible), and the program without
# the compiler's .comment and .note sections, as dh_strip leaves it. A plain `cmake --install`
# keeps the page uncompressed.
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
