# Linux arm64 with Debian's aarch64 cross compiler (g++-aarch64-linux-gnu), the tests run
# under qemu-user. Its long double is IEEE binary128, computed in software. -static leaves
# no arm64 libraries to find at run time.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

# CTest and GoogleTest's discovery run the programs under qemu-user.
find_program(SIMULATIONSFELD_QEMU_AARCH64 qemu-aarch64-static)
if(NOT SIMULATIONSFELD_QEMU_AARCH64)
    message(FATAL_ERROR "qemu-aarch64-static not found: run scripts/setup.sh test")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIMULATIONSFELD_QEMU_AARCH64})
