# Convenience wrapper around the CMake presets. `make run` and `make test` do all the set-up:
# `make run` installs only what building and running need, `make test` the test and fuzz tools too.
.PHONY: run test deps deps-test deps-fuzz build build-tests unit asan fuzz bench screenshot package clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)
# Builds of one commit are the same byte for byte: every time stamp is the last commit's.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
ifneq ($(SOURCE_DATE_EPOCH),)
export SOURCE_DATE_EPOCH
endif

deps:
	@bash scripts/install-deps.sh run

deps-test:
	@bash scripts/install-deps.sh run test

deps-fuzz:
	@bash scripts/install-deps.sh run fuzz

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The same build tree as `build`, with the tests and benchmarks turned on.
build-tests: deps-test
	cmake --preset release-tests
	cmake --build --preset release-tests -j $(JOBS)

run: build
	@bash scripts/start-loan.sh build/release/app/loan

# Every test: release build (unit, widget and real-window tests), the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for FUZZ_SECONDS.
test: unit asan fuzz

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
	bash scripts/run-benchmarks.sh build/release
	bash scripts/bench-startup.sh build/release/app/loan

screenshot: deps-test build
	bash scripts/screenshot.sh build/release/app/loan docs/screenshot.png

package: build
	cd build/release && umask 022 && cpack

clean:
	rm -rf build
