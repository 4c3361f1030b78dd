# The whole program for Linux arm64, linked dynamically against Debian's multiarch arm64
# libraries (Qt among them) in /usr/lib/aarch64-linux-gnu. Used inside the build root of
# scripts/arm64-root.sh, where qt6-base-dev:arm64 sits beside the host's Qt tools (moc, uic,
# rcc), never on the machine itself.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Qt's arm64 package configuration finds its tools on the build machine's side.
set(QT_HOST_PATH /usr CACHE PATH "where the host's Qt tools are")

# The tests run under qemu-user, started directly (no binfmt_misc). -L names the root whose
# arm64 loader and libraries the program gets: the build root for the build tree's tests.
# Inside that root the folder does not exist and qemu reads the root's own /, which is the same.
# qemu does not look up faccessat's path in that root, and Qt checks its plugin folder with
# it: QT_PLUGIN_PATH names the folder as the build machine sees it.
set(SIMULATIONSFELD_ARM64_ROOT "" CACHE PATH "the arm64 root the tests' programs run against")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES SIMULATIONSFELD_ARM64_ROOT)
if(NOT SIMULATIONSFELD_ARM64_ROOT)
    message(FATAL_ERROR "SIMULATIONSFELD_ARM64_ROOT is not set: use the arm64 preset "
                        "(make test-arm64), which runs scripts/arm64-root.sh")
endif()
find_program(SIMULATIONSFELD_QEMU_AARCH64 qemu-aarch64-static)
if(NOT SIMULATIONSFELD_QEMU_AARCH64)
    message(FATAL_ERROR "qemu-aarch64-static not found: run scripts/setup.sh test")
endif()
# A test program that starts itself again (GoogleTest's threadsafe death tests) cannot: with
# no binfmt_misc the host does not run an arm64 file, and SIMULATIONSFELD_NO_REEXEC says so.
set(CMAKE_CROSSCOMPILING_EMULATOR ${SIMULATIONSFELD_QEMU_AARCH64} -L ${SIMULATIONSFELD_ARM64_ROOT}
    -E QT_PLUGIN_PATH=${SIMULATIONSFELD_ARM64_ROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins
    -E SIMULATIONSFELD_NO_REEXEC=1)
