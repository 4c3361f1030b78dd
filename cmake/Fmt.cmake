# {fmt}, the one library the core takes besides the C++ standard library: it writes the
# record's numbers (core/number_text.cpp). As the target `simulationsfeld_fmt`:
# - the native build links Debian's shared library (libfmt-dev, libfmt9 at run time);
# - a cross-built tree (MinGW, arm64, emscripten) has no such library for its target and
#   compiles {fmt} in, header-only, from a folder that holds the headers' `fmt/` alone:
#   emscripten must not see the host's /usr/include as a whole, whose glibc headers it would
#   take for its own C library's. The thousands separator is fixed, which keeps <locale>, and
#   with it the C++ locales, out of the page's wasm: the record never asks for a locale.
add_library(simulationsfeld_fmt INTERFACE)
if(CMAKE_CROSSCOMPILING)
    set(SIMULATIONSFELD_FMT_HEADERS /usr/include/fmt CACHE PATH
        "{fmt}'s headers (the folder of format.h), for a cross-built tree")
    if(NOT EXISTS ${SIMULATIONSFELD_FMT_HEADERS}/format.h)
        message(FATAL_ERROR "{fmt}'s headers not found in ${SIMULATIONSFELD_FMT_HEADERS}: "
                            "run scripts/setup.sh run (package libfmt-dev)")
    endif()
    set(fmt_folder ${CMAKE_BINARY_DIR}/fmt-headers)
    file(MAKE_DIRECTORY ${fmt_folder})
    file(CREATE_LINK ${SIMULATIONSFELD_FMT_HEADERS} ${fmt_folder}/fmt SYMBOLIC)
    target_include_directories(simulationsfeld_fmt SYSTEM INTERFACE ${fmt_folder})
    target_compile_definitions(simulationsfeld_fmt INTERFACE
        FMT_HEADER_ONLY=1 "FMT_STATIC_THOUSANDS_SEPARATOR=','")
else()
    find_package(fmt 9.1 REQUIRED)
    target_link_libraries(simulationsfeld_fmt INTERFACE fmt::fmt)
endif()
