# Windows x86-64 with MinGW-w64 (Debian g++-mingw-w64-x86-64-posix), the tests run under Wine.
# Its long double is the x87 80-bit format, as on x86-64 Linux. The posix thread model gives
# GoogleTest a complete standard thread library; -static leaves no DLL to find at run time,
# except in the whole program, which shares the runtime's DLLs with Qt's and ships them
# beside it (cmake/Windows.cmake).
# The compilers and the target's root, as Qt for Windows is built with them.
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64-base.cmake)

if(NOT SIMULATIONSFELD_WINDOW)
    set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

# pkg-config finds the target's libraries only, never a .pc file of the host's.
set(ENV{PKG_CONFIG_LIBDIR} /usr/x86_64-w64-mingw32/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# CTest and GoogleTest's discovery run the programs under Wine, in a prefix of this build
# tree's own (made on the first start), quiet, without the Mono and Gecko installers a new
# prefix would otherwise offer, and without the menu builder, which writes desktop entries
# into the user's home.
find_program(SIMULATIONSFELD_WINE64 wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(SIMULATIONSFELD_WINE64 wine64)
if(NOT SIMULATIONSFELD_WINE64)
    message(FATAL_ERROR "wine64 not found: run scripts/setup.sh test")
endif()
# The prefix's server, which the tests' fixture starts before them and ends after them.
get_filename_component(_simulationsfeld_wine_dir ${SIMULATIONSFELD_WINE64} DIRECTORY)
find_program(SIMULATIONSFELD_WINESERVER NAMES wineserver64 wineserver
             PATHS ${_simulationsfeld_wine_dir} /usr/lib/wine NO_DEFAULT_PATH)
if(NOT SIMULATIONSFELD_WINESERVER)
    message(FATAL_ERROR "wineserver not found beside ${SIMULATIONSFELD_WINE64}: run scripts/setup.sh test")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR
    env
    WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
    WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml,winemenubuilder.exe=
    ${SIMULATIONSFELD_WINE64})
