# Run by CPack on the staged files: Debian policy wants manual pages compressed with gzip -9n
# (no name or time stamp, so that the package is reproducible). A plain `cmake --install`
# keeps the page uncompressed.
set(page "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_LOAN_MAN_PAGE}")
if(NOT EXISTS "${page}")
  message(FATAL_ERROR "the manual page is not among the staged files: ${page}")
endif()
execute_process(COMMAND gzip -9nf "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page}: ${status}")
endif()
