# A thin layer over the CMake presets: `make run` and `make test` do all set-up themselves.
.PHONY: all setup setup-run setup-package build check format format-check release run screenshot \
	package test test-dev test-unit test-e2e test-asan test-package test-release test-cross \
	test-cross-windows test-cross-arm64 test-web web bench-web package-arm64 test-arm64 \
	test-windows package-windows bench bench-bare bench-sound fuzz footprint clean

# An empty environment (`env -i`, a CI job that chroots) has no PATH, and make then finds no
# command it starts itself, nor dpkg its helpers: there it is root's PATH on Debian.
ifeq ($(origin PATH),undefined)
export PATH := /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
endif
# The PATH for $(shell ...), which make 4.3 starts with the environment it was given.
in_path = PATH='$(PATH)'

JOBS ?= $(shell $(in_path) nproc)
# The test presets set no job count: CTest takes it from here (or from the caller's value).
CTEST_PARALLEL_LEVEL ?= $(JOBS)
export CTEST_PARALLEL_LEVEL
FUZZ_SECONDS ?= 60
VERSION := $(shell $(in_path) sed -n 's/^project.Simulationsfeld VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# The package a package tree made, named after its compiler's target architecture (the tree
# writes the name into package-file): a shell word for a recipe, once cpack has run.
deb = "$$(cat build/$(1)/package-file)"
# The scripts that run the program under Xvfb import the tests' harness, tests/support.
harness = PYTHONPATH=$(CURDIR)/tests$${PYTHONPATH:+:$$PYTHONPATH}

# A compiler cache for every tree, when ccache is installed (the test set brings it): kept
# with the other caches of the machine, shared by every clone (paths under the tree are
# hashed relative to it, and the folder a compiler ran in is left out of the hash), and held
# to a size. Where that folder cannot be written (a build as a user), ccache's own is used.
ifneq ($(shell $(in_path) command -v ccache 2>/dev/null),)
CCACHE_CACHE := $(or $(SIMULATIONSFELD_ROOT_CACHE),/var/cache/simulationsfeld)/ccache
export CMAKE_CXX_COMPILER_LAUNCHER ?= ccache
ifneq ($(shell $(in_path) mkdir -p $(CCACHE_CACHE) 2>/dev/null && test -w $(CCACHE_CACHE) && echo yes),)
export CCACHE_DIR ?= $(CCACHE_CACHE)
endif
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
export CCACHE_MAXSIZE ?= 4G
endif
# Runs a command in the arm64 build root (scripts/arm64-root.sh), with this tree mounted.
in_arm64_root = scripts/arm64-root.sh run $(CURDIR) --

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

# The inner loop: the debug tree and its unit tests, with whatever is installed (the run set
# and GoogleTest are enough). No set-up: the end-to-end tests are left out here, and a tree
# configured without their programs reports them skipped. The formatting check comes last, so
# that a file not yet formatted does not hold back the tests; without clang-format it says so.
check:
	cmake --preset dev -DSIMULATIONSFELD_REQUIRE_E2E=OFF
	cmake --build --preset dev -j $(JOBS)
	ctest --preset unit
	scripts/check-format.sh --if-installed

# The tree's C++ against the root .clang-format, with Debian's clang-format 14 (the test set
# brings it): the first stage of `make test`. `make format` formats what it names.
format-check:
	scripts/check-format.sh

format:
	scripts/check-format.sh --fix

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
	$(harness) scripts/screenshot.py build/release/window/simulationsfeld docs/screenshot.png

# The Debian package, build/package/simulationsfeld_<version>_<arch>.deb, checked by lintian,
# appstreamcli, desktop-file-validate and man.
package: setup-package
	cmake --preset package
	cmake --build --preset package -j $(JOBS)
	cpack --preset package
	scripts/check-package.sh $(call deb,package)

# The same package for Linux arm64, build/package-arm64/simulationsfeld_<version>_arm64.deb,
# built in a Debian 12 root with arm64 as a foreign architecture and Debian's arm64 Qt (made
# once and cached, about two minutes; the machine's own packages stay as they are), and
# checked as above.
package-arm64: setup
	$(in_arm64_root) sh -c 'cmake --preset package-arm64 && \
		cmake --build --preset package-arm64 -j $(JOBS) && cpack --preset package-arm64'
	scripts/check-package.sh $(call deb,package-arm64)

# Every test, in the stages of scripts/test-stages.list, one after another: the debug build's
# unit tests, the core in the optimised build, the whole suite under AddressSanitizer and
# UBSan, the real program end to end, the core cross-built for Windows and arm64 (the golden
# runs must give the same hashes everywhere), the core and the page in WebAssembly, the
# package installed on a pristine Debian 12 root, the whole program for Windows under Wine
# with its installer, and the whole program and its package for arm64 under qemu-user. Each
# stage has a time limit; a failed stage does not stop the others, and the summary at the end
# names it. When Qt for Windows is not in the cache yet, its build starts first, in the
# background at the lowest priority, where it takes the processor time the stages leave idle
# (their waits for tests and Xvfb); the windows stage waits for it.
test: setup
	@mkdir -p build && scripts/windows-qt.sh --start build/windows-qt.log
	scripts/test-stages.sh scripts/test-stages.list

test-dev: build
	ctest --preset dev

# The debug tree's tests without the real program's: core, platform, window (the monkey and
# the soak run optimised, in test-release, and under the sanitizers).
test-unit: build
	ctest --preset unit

# The real program in the debug tree: under Xvfb, on Wayland, from the command line, through
# the accessibility stack, and installed into a scratch prefix.
test-e2e: build
	ctest --preset e2e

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
	$(harness) scripts/footprint.py

# The core tests at -O3, in the tree `make bench` uses, and the program beside them: g++ finds
# some warnings (errors here) only when it optimises. The window's monkey and its soak of a
# million ticks run here too, where a tick costs what it costs the user.
test-release: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target core_tests simulationsfeld window_reliability_tests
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

# WebAssembly (Debian's emscripten): the core and its tests under node, where the golden runs
# must give the same hashes.
test-web: setup
	cmake --preset cross-web
	cmake --build --preset cross-web -j $(JOBS)
	ctest --preset cross-web

# The program in the browser, in build/web: index.html with simulationsfeld.js and .wasm (for a
# web server), and simulationsfeld.html, the whole page in one file that runs from file://.
WEB_TREE := build/cross-web/web
web: setup
	cmake --preset cross-web
	cmake --build --preset cross-web -j $(JOBS) --target simulationsfeld_page simulationsfeld_single
	mkdir -p build/web
	cp $(WEB_TREE)/page/simulationsfeld.html build/web/index.html
	cp $(WEB_TREE)/page/simulationsfeld.js $(WEB_TREE)/page/simulationsfeld.wasm build/web/
	cp $(WEB_TREE)/single/simulationsfeld.html build/web/
	@cd build/web && for f in index.html simulationsfeld.js simulationsfeld.wasm simulationsfeld.html; do \
		printf 'web: %-22s %7d bytes, %6d gzipped\n' $$f $$(stat -c %s $$f) $$(gzip -9c $$f | wc -c); done

# The page's CPU in Chromium and in Firefox ESR against a bare canvas at 20 Hz, Chromium's
# script time per tick and the single file's size, on two cores (about four minutes).
bench-web: web
	taskset -c 0,1 node bench/web_cpu.js build/web
# The whole program for Linux arm64, built in the arm64 root, and under qemu-user: its unit
# and window tests (not the long monkey and soak runs), the end-to-end run, and its package
# installed with apt-get on a root with arm64 added, with its version and its window.
test-arm64: package-arm64
	$(in_arm64_root) sh -c 'cmake --preset arm64 && cmake --build --preset arm64 -j $(JOBS)'
	ctest --preset arm64

# The whole program for Windows x86-64 with its installer and portable zip, run under Wine: the
# end-to-end run, the console, the installer. Qt for Windows is built once (about a quarter of
# an hour on 2 cores) into /var/cache/simulationsfeld by scripts/windows-qt.sh.
test-windows: setup
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target all package-windows
	ctest --preset windows

# build/windows/Simulationsfeld-$(VERSION)-setup.exe and Simulationsfeld-$(VERSION)-windows-x64.zip.
package-windows: setup
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target package-windows

# Every benchmark of the release build, each figure beside its budget (about ten minutes).
bench: release bench-web
	bench/run_all.sh build/release

# The program against a bare Qt window alone: start-up, peak memory and CPU, the ratios and
# differences of the medians of BARE_RUNS alternating runs (about two minutes).
BARE_RUNS ?= 10
bench-bare: release
	$(harness) bench/bare_window.py build/release/bench/launch_probe \
		bare=build/release/bench/bench_floor program=build/release/window/simulationsfeld \
		--runs $(BARE_RUNS) --budget

# What the sound costs: the program with --sound against the same program silent, playing to
# a PulseAudio server of its own, medians of BARE_RUNS alternating runs (about two minutes).
bench-sound: release
	$(harness) bench/sound_cost.py build/release/bench/launch_probe \
		build/release/window/simulationsfeld --runs $(BARE_RUNS)

# Fuzz the core for FUZZ_SECONDS; what it finds lands in build/fuzz/artifacts.
fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	mkdir -p build/fuzz/corpus build/fuzz/artifacts
	build/fuzz/fuzz/core_fuzz -max_total_time=$(FUZZ_SECONDS) -timeout=5 \
		-artifact_prefix=build/fuzz/artifacts/ build/fuzz/corpus fuzz/corpus fuzz/regressions

clean:
	rm -rf build
