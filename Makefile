# A thin layer over the CMake presets: `make run` and `make test` do all set-up themselves.
.PHONY: all setup run test build release clean

JOBS ?= $(shell nproc)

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

test: build
	ctest --preset dev

clean:
	rm -rf build
