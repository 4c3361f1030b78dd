# The Debian package, made by CPack from the install tree: `make package`, or
# `cpack --preset package` in a tree of the `package` preset.

set(SIMULATIONSFELD_MAINTAINER
    "Simulationsfeld maintainers <maintainers@users.noreply.c-seed-3e9fa7e6.example>"
    CACHE STRING "The package's Maintainer field")

# The documentation Debian expects of every package: the machine-readable copyright file,
# and the changelog, compressed.
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/simulationsfeld)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${docdir})

file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^simulationsfeld \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with '${changelog_head}': "
                        "add an entry for version ${PROJECT_VERSION} first")
endif()
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
    OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
    COMMAND ${SIMULATIONSFELD_GZIP} -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the changelog")
add_custom_target(changelog ALL DEPENDS ${changelog_gz})
install(FILES ${changelog_gz} DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME simulationsfeld)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${SIMULATIONSFELD_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation of two balls colliding in a box")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Two red discs fly across a white field, bounce off its walls and collide
elastically with each other, each ball's mass growing with the cube of its
radius. The start position, velocity and radius of each ball are set in the
window; a run can be started, paused and resumed, and the balls leave a dotted
track of their centres. The same start values give the same trajectory, bit
for bit, on every run.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SIMULATIONSFELD_HOMEPAGE}")
# The architecture the binary is built for, never the build machine's: the compiler's own
# target (aarch64-linux-gnu when cross-compiling for arm64), named as dpkg names it.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine OUTPUT_VARIABLE target_triplet
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env CC=${CMAKE_CXX_COMPILER}
            dpkg-architecture --host-type ${target_triplet} --query DEB_HOST_ARCH
    OUTPUT_VARIABLE SIMULATIONSFELD_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
if(NOT SIMULATIONSFELD_DEB_ARCH MATCHES "^[a-z0-9-]+$")
    message(FATAL_ERROR "dpkg-architecture names no Debian architecture for ${target_triplet}")
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${SIMULATIONSFELD_DEB_ARCH})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # simulationsfeld_<version>_<arch>.deb
set(SIMULATIONSFELD_DEB
    ${CMAKE_BINARY_DIR}/simulationsfeld_${PROJECT_VERSION}_${SIMULATIONSFELD_DEB_ARCH}.deb)
set(CPACK_STRIP_FILES ON)
# Where the package lands, for the Makefile and the tests, which cannot know the architecture.
file(WRITE ${CMAKE_BINARY_DIR}/package-file "${SIMULATIONSFELD_DEB}\n")

# The libraries come from the binary (dpkg-shlibdeps). Qt loads its platform plugins at run
# time, so no library dependency names them: X11 needs the xcb plugin, and the Wayland plugin
# lets the program run natively on a Wayland desktop (without it Qt falls back to XWayland). The
# sound loads libpulse only when it is switched on (dlopen), so no dependency of the binary
# names it either.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, libpulse0")

include(CPack)
