# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Read by cpack before it builds the package.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH} AND CPACK_LOAN_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_LOAN_SOURCE_DATE_EPOCH}")
endif()
