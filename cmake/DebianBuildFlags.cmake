# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's compiler and linker flags with every hardening feature, as a Debian package build
# would use them: stack protector, _FORTIFY_SOURCE, format checks, RELRO and immediate binding
# (PIE is the compiler's default). Run in the source tree, so that its -ffile-prefix-map turns
# the paths of the build into relative ones.
find_program(LOAN_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT LOAN_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (Debian's dpkg-dev): building with CMake's own flags")
  return()
endif()

foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  # Debian's -O2 costs the arithmetic's hot path about a tenth (BM_PaymentFromTexts); the
  # maintainer's own append, as packages make it, keeps the -O3 the benchmarks are measured at.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          DEB_CXXFLAGS_MAINT_APPEND=-O3
                          ${LOAN_DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(loan_debian_${kind} UNIX_COMMAND "${flags}")
endforeach()
add_compile_options(${loan_debian_CPPFLAGS} ${loan_debian_CXXFLAGS})
add_link_options(${loan_debian_LDFLAGS})
# Debian's optimisation level stands in for the build type's.
string(REGEX REPLACE "(^| )-O[0-9s]" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
message(STATUS "Debian build flags: ${loan_debian_CPPFLAGS} ${loan_debian_CXXFLAGS} | ${loan_debian_LDFLAGS}")
