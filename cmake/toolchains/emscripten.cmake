# WebAssembly with Debian's emscripten (package emscripten, 3.1.6); the tests run under node.
# Its long double is IEEE binary128, computed in software, and it has no floating-point
# status flags: the core raises its errors in software there (core/fp_check.h).
# Debian's emcc runs its JavaScript helpers with the `node` on PATH, which does not look in
# Debian's module folder by itself: the presets set NODE_PATH=/usr/share/nodejs.
set(SIMULATIONSFELD_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's folder")
if(NOT EXISTS ${SIMULATIONSFELD_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
    message(FATAL_ERROR "emscripten not found in ${SIMULATIONSFELD_EMSCRIPTEN_ROOT}: "
                        "run scripts/setup.sh test (package emscripten)")
endif()

# CTest and GoogleTest's discovery run the programs under node. emscripten 3.1.6 loads the
# .wasm with fetch wherever there is one, and node 18 and later have one that takes no file
# paths: without it, the loader reads the file.
find_program(SIMULATIONSFELD_NODE node)
if(NOT SIMULATIONSFELD_NODE)
    message(FATAL_ERROR "node not found: run scripts/setup.sh test (package emscripten)")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIMULATIONSFELD_NODE} --no-experimental-fetch)
include(${SIMULATIONSFELD_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The core throws its typed errors and the tests catch them: emscripten turns C++ exception
# catching off unless asked.
string(APPEND CMAKE_CXX_FLAGS_INIT " -fexceptions")
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -fexceptions")
