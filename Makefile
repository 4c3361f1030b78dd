# A thin layer over the CMake presets: `make run` and `make test` do all set-up themselves.
.PHONY: all setup setup-run setup-package build release run screenshot package test test-dev \
	test-asan test-package test-release test-cross test-cross-windows test-cross-arm64 bench fuzz \
	footprint clean test-windows package-windows

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
VERSION := $(shell sed -n 's/^project.Simulationsfeld VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
DEB := build/package/simulationsfeld_$(VERSION)_$(shell dpkg --print-architecture 2>/dev/null || echo amd64).deb

all: build

# Everything the tests need; `make run` installs only what building and running need.
setup:
	@scripts/setup.sh test

setup-run:
	@scripts/setup.sh run

setup-package:
	@scripts/setup.sh package

build: setup
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# The program alone, optimised: no tests, no benchmarks, none of their packages.
run: setup-run
	cmake --preset run
	cmake --build --preset run -j $(JOBS)
	scripts/run.sh build/run/window/simulationsfeld

# A run photographed under Xvfb, for the README: docs/screenshot.png.
screenshot: release
	scripts/screenshot.py build/release/window/simulationsfeld docs/screenshot.png

# The Debian package, build/package/simulationsfeld_<version>_<arch>.deb, checked by lintian,
# appstreamcli, desktop-file-validate and man.
package: setup-package
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cpack --preset package
	scripts/check-package.sh $(DEB)

# Every test: the debug build, again under AddressSanitizer and UBSan, the package installed
# on a pristine Debian 12 root, and the core tests in the optimised build and cross-built for
# Windows and arm64, where the golden runs must give the same hashes; then the whole program
# for Windows under Wine, with its installer.
test: test-dev test-asan test-package test-release test-cross test-windows

test-dev: build
	ctest --preset dev

test-asan: setup
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

test-package: setup
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	ctest --preset package

# What `setup.sh run` and `setup.sh test` install on a pristine Debian 12 root, and a build
# and start of the program there with the run set alone (a few minutes).
footprint: setup
	scripts/footprint.py

# The core tests at -O3, in the tree `make bench` uses, and the program beside them: g++ finds
# some warnings (errors here) only when it optimises.
test-release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target core_tests simulationsfeld
	ctest --preset release-core

test-cross: test-cross-windows test-cross-arm64

# The core and its tests for Windows x86-64 (MinGW-w64), run under Wine.
test-cross-windows: setup
	cmake --preset cross-windows
	cmake --build --preset cross-windows -j $(JOBS)
	ctest --preset cross-windows

# The core and its tests for Linux arm64, run under qemu-user.
test-cross-arm64: setup
	cmake --preset cross-arm64
	cmake --build --preset cross-arm64 -j $(JOBS)
	ctest --preset cross-arm64

# The whole program for Windows x86-64 with its installer and portable zip, run under Wine: the
# end-to-end run, the console, the installer. Qt for Windows is built once (about 10 minutes on
# 2 cores) into /var/cache/simulationsfeld by scripts/windows-qt.sh.
test-windows: setup
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target all package-windows
	ctest --preset windows

# build/windows/Simulationsfeld-$(VERSION)-setup.exe and Simulationsfeld-$(VERSION)-windows-x64.zip.
package-windows: setup
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target package-windows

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
