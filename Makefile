# Convenience wrapper around the CMake presets. `make run` and `make test` do all the set-up.
.PHONY: run test deps build unit asan suite fuzz bench screenshot package clean

FUZZ_SECONDS ?= 60
JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: build
	@bash scripts/start-loan.sh build/release/app/loan

# Every test: release build (unit, widget and real-window tests, fuzz corpus replays), then the
# same suite under AddressSanitizer and UndefinedBehaviorSanitizer; meanwhile the fuzz targets run
# for FUZZ_SECONDS on three cores. The packages are installed first, so that only one apt-get runs.
test: deps
	@$(MAKE) --no-print-directory -j 2 suite fuzz

suite:
	@$(MAKE) --no-print-directory unit
	@$(MAKE) --no-print-directory asan

unit: build
	ctest --preset release -j $(JOBS)

asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash fuzz/run-fuzzers.sh build/fuzz/fuzz $(FUZZ_SECONDS)

bench: build
	bash benchmarks/run-benchmarks.sh build/release
	bash benchmarks/bench-startup.sh build/release/app/loan

screenshot: build
	bash scripts/screenshot.sh build/release/app/loan docs/screenshot.png

package: build
	cd build/release && cpack

clean:
	rm -rf build
