# SPDX-FileCopyrightText: The Loan authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Convenience wrapper around the CMake presets. `make run` and `make test` do all the set-up:
# `make run` installs only what building and running need, `make test` the test and fuzz tools too.
.PHONY: run test deps deps-test deps-fuzz deps-all build build-tests unit asan suite fuzz bench screenshot package dist clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# Builds of one commit are the same byte for byte: CMake dates them by the last commit
# (cmake/ReleaseDate.cmake), with make or without.

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh run test

deps-fuzz:
	@bash scripts/install-deps.sh run fuzz

deps-all:
	@bash scripts/install-deps.sh run test fuzz

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The same build tree as `build`, with the tests and benchmarks turned on.
build-tests: deps-test
	cmake --preset release-tests
	cmake --build --preset release-tests -j $(JOBS)

run: build
	@bash scripts/start-loan.sh build/release/app/loan

# Every test: release build (unit, widget and real-window tests, fuzz corpus replays), then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer; meanwhile the fuzz targets run
# for FUZZ_SECONDS on three cores. The packages are installed first, so that only one apt-get runs.
test: deps-all
	@$(MAKE) --no-print-directory -j 2 suite fuzz

suite:
	@$(MAKE) --no-print-directory unit
	@$(MAKE) --no-print-directory asan

unit: build-tests
	ctest --preset release-tests -j $(JOBS)

asan: deps-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash fuzz/run-fuzzers.sh build/fuzz/fuzz $(FUZZ_SECONDS)

bench: build-tests
	bash benchmarks/run-benchmarks.sh build/release
	bash benchmarks/bench-startup.sh build/release/app/loan

screenshot: deps-test build
	bash scripts/screenshot.sh build/release/app/loan docs/screenshot.png

package: build
	cd build/release && cpack

# The release tarball of the last commit, build/loan-VERSION.tar.gz: what `git archive` packs,
# with the commit's time in cmake/source-date-epoch, so that it builds the clone's package.
dist:
	@bash scripts/make-dist.sh build

clean:
	rm -rf build
