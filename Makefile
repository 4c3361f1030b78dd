# A thin layer over the CMake presets: `make run` and `make test` do all set-up themselves.
.PHONY: all setup build release run screenshot test test-dev test-asan bench fuzz clean

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60

all: build

setup:
	@scripts/setup.sh

build: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

run: release
	scripts/run.sh build/release/window/simulationsfeld

# A run photographed under Xvfb, for the README: docs/screenshot.png.
screenshot: release
	scripts/screenshot.py build/release/window/simulationsfeld docs/screenshot.png

# Every test, in the debug build and again under AddressSanitizer and UBSan.
test: test-dev test-asan

test-dev: build
	ctest --preset dev

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# Every benchmark of the release build, each figure beside its budget (about three minutes).
bench: release
	bench/run_all.sh build/release

# Fuzz the core for FUZZ_SECONDS; what it finds lands in build/fuzz/artifacts.
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/artifacts
	build/fuzz/fuzz/core_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus fuzz/corpus fuzz/regressions

clean:
	rm -rf build
