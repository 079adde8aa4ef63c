# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack before it builds the package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_LOAN_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_LOAN_SOURCE_DATE_EPOCH}")
endif()
# The source tarball (`ninja package_source`) holds the sources themselves, not an installation
# below /usr.
if(CPACK_INSTALLED_DIRECTORIES)
  set(CPACK_PACKAGING_INSTALL_PREFIX "/")
endif()
