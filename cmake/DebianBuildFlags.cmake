# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's compiler and linker flags with every hardening feature, as a Debian package build
# would use them: stack protector, _FORTIFY_SOURCE, format checks, RELRO and immediate binding
# (PIE is the compiler's default), stack clash and control-flow protection. Run in the source tree, so that its -ffile-prefix-map turns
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
# The build tree's paths too (generated sources, the compiler's working directory), wherever
# it lies, become the same relative ones: the packaged program's build id is a checksum of its
# debug information, paths included. The later map wins where both match.
list(APPEND loan_debian_CXXFLAGS "-ffile-prefix-map=${CMAKE_BINARY_DIR}=build")

# dpkg 1.22 (Debian 13) adds stack clash protection and control-flow protection to
# hardening=+all; older ones (Debian 12) do not, so the same program is built with them there too.
include(CheckCXXCompilerFlag)
set(loan_extra_hardening -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i[3-6]86)$")
  list(APPEND loan_extra_hardening -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
  list(APPEND loan_extra_hardening -mbranch-protection=standard)
endif()
foreach(flag IN LISTS loan_extra_hardening)
  string(REGEX REPLACE "=.*" "" flag_name "${flag}")
  if(NOT "${loan_debian_CXXFLAGS}" MATCHES "(^|;)${flag_name}(=|;|$)")
    string(MAKE_C_IDENTIFIER "LOAN_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      list(APPEND loan_debian_CXXFLAGS ${flag})
    endif()
  endif()
endforeach()
# Every object of the program then carries the CET marks (IBT, SHSTK), but Debian's C start
# files (Scrt1.o, crti.o) carry none, and the linker keeps a mark only where all its inputs have
# it. Those files only call and return, as a shadow stack wants, and no Linux enforces IBT on
# programs, so the program is marked as its own code is.
if("-fcf-protection" IN_LIST loan_debian_CXXFLAGS)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "LINKER:-z,ibt,-z,shstk" LOAN_LINKER_HAS_CET_MARKS)
  if(LOAN_LINKER_HAS_CET_MARKS)
    list(APPEND loan_debian_LDFLAGS "LINKER:-z,ibt,-z,shstk")
  endif()
endif()
add_compile_options(${loan_debian_CPPFLAGS} ${loan_debian_CXXFLAGS})
add_link_options(${loan_debian_LDFLAGS})
# Debian's optimisation level stands in for the build type's.
string(REGEX REPLACE "(^| )-O[0-9s]" "" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
message(STATUS "Debian build flags: ${loan_debian_CPPFLAGS} ${loan_debian_CXXFLAGS} | ${loan_debian_LDFLAGS}")
