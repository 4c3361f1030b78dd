# The whole program for Windows x86-64: Qt for the target, the .exe's resources (icon and
# version), the DLLs it needs beside it, and the installer and portable zip
# (`make package-windows`). Included by the top CMakeLists.txt when building the program for
# Windows; the program's CMakeLists.txt calls simulationsfeld_windows_program().

enable_language(RC)

# Qt: by default the one scripts/windows-qt.sh builds from Debian's source package (once, into
# a cache outside the tree; later runs take a second). SIMULATIONSFELD_WINDOWS_QT names another
# installed Qt 6 for MinGW-w64 x86-64 instead.
set(SIMULATIONSFELD_WINDOWS_QT "" CACHE PATH
    "An installed Qt 6 for MinGW-w64 x86-64; empty: the one scripts/windows-qt.sh builds")
if(SIMULATIONSFELD_WINDOWS_QT)
    set(windows_qt ${SIMULATIONSFELD_WINDOWS_QT})
else()
    message(STATUS "Qt for Windows: scripts/windows-qt.sh (the first time about a quarter of an hour on 2 cores)")
    execute_process(COMMAND ${PROJECT_SOURCE_DIR}/scripts/windows-qt.sh
        OUTPUT_VARIABLE windows_qt OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "scripts/windows-qt.sh failed: no Qt for Windows")
    endif()
endif()
# The cross toolchain searches its own root only: Qt's prefix is one more root.
list(APPEND CMAKE_FIND_ROOT_PATH ${windows_qt})
set(Qt6_DIR ${windows_qt}/lib/cmake/Qt6 CACHE PATH "Qt 6 for Windows" FORCE)

# The publisher Windows shows in the version resource and in "Apps & features".
set(SIMULATIONSFELD_PUBLISHER "Simulationsfeld maintainers" CACHE STRING
    "The publisher named in the Windows version resource and installer")

# The MinGW-w64 runtime the program and Qt's DLLs share, shipped beside them.
set(SIMULATIONSFELD_WINDOWS_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} knows no ${dll}")
    endif()
    list(APPEND SIMULATIONSFELD_WINDOWS_RUNTIME ${path})
endforeach()

# A GUI program with its icon and version resource, and beside it in the build tree what it
# needs to start (Qt's DLLs and plugins, the MinGW runtime), as in the installed folder: the
# build tree's .exe runs as it is, under Wine too. The install rules put the same files in
# one flat folder, which the installer and the zip are made of.
function(simulationsfeld_windows_program target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)

    # The icon, drawn from the project's SVG at build time: ImageMagick renders it at 256
    # pixels and puts the sizes Windows asks for into one .ico.
    find_program(SIMULATIONSFELD_CONVERT NAMES convert)
    if(NOT SIMULATIONSFELD_CONVERT)
        message(FATAL_ERROR "ImageMagick's convert not found: run scripts/setup.sh test")
    endif()
    set(svg ${PROJECT_SOURCE_DIR}/data/simulationsfeld.svg)
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/simulationsfeld.ico)
    add_custom_command(
        OUTPUT ${ico}
        COMMAND ${SIMULATIONSFELD_CONVERT} -background none -density 96 ${svg}
                -resize 256x256 -depth 8 -define icon:auto-resize=256,64,48,32,24,16 ${ico}
        DEPENDS ${svg}
        COMMENT "Drawing the Windows icon"
        VERBATIM)

    set(SIMULATIONSFELD_ICO ${ico})
    string(REPLACE "." "," SIMULATIONSFELD_VERSION_COMMAS "${PROJECT_VERSION}.0")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/simulationsfeld.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/simulationsfeld.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ico})

    # What the .exe loads, and where: the DLLs beside it, each plugin in the folder of its
    # kind, where Qt looks beside the program.
    set(dlls ${SIMULATIONSFELD_WINDOWS_RUNTIME})
    foreach(module Core Gui Widgets)
        list(APPEND dlls $<TARGET_FILE:Qt6::${module}>)
    endforeach()
    set(plugins platforms $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>
                styles $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dlls} $<TARGET_FILE_DIR:${target}>
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/platforms
                $<TARGET_FILE_DIR:${target}>/styles
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> $<TARGET_FILE_DIR:${target}>/platforms
        COMMAND ${CMAKE_COMMAND} -E copy_if_different
                $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> $<TARGET_FILE_DIR:${target}>/styles
        VERBATIM)
    install(FILES ${dlls} DESTINATION .)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)

    # The licences of what is shipped, and where Qt's source is.
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/LICENSES.txt.in
        ${CMAKE_CURRENT_BINARY_DIR}/LICENSES.txt @ONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSES.txt DESTINATION .)
    # Debian's copies of the licence texts and of the copyright files of the packages the
    # DLLs come from.
    foreach(licence
            LGPL-3.txt:/usr/share/common-licenses/LGPL-3
            GPL-3.txt:/usr/share/common-licenses/GPL-3
            qt.txt:/usr/share/doc/libqt6core6/copyright
            gcc.txt:/usr/share/doc/gcc-mingw-w64-base/copyright
            mingw-w64.txt:/usr/share/doc/mingw-w64-common/copyright)
        string(REPLACE ":" ";" licence ${licence})
        list(GET licence 0 name)
        list(GET licence 1 file)
        install(FILES ${file} DESTINATION licenses RENAME ${name})
    endforeach()

    # `make package-windows`: the installer and the portable zip, in the top of the build tree.
    find_program(SIMULATIONSFELD_MAKENSIS makensis)
    if(NOT SIMULATIONSFELD_MAKENSIS)
        message(FATAL_ERROR "makensis not found: run scripts/setup.sh test (package nsis)")
    endif()
    add_custom_target(package-windows
        COMMAND ${CMAKE_COMMAND}
                -D BUILD_DIR=${CMAKE_BINARY_DIR}
                -D OUTPUT_DIR=${CMAKE_BINARY_DIR}
                -D VERSION=${PROJECT_VERSION}
                -D PUBLISHER=${SIMULATIONSFELD_PUBLISHER}
                -D ICON=${ico}
                -D MAKENSIS=${SIMULATIONSFELD_MAKENSIS}
                -D STRIP=${CMAKE_STRIP}
                -D SCRIPT=${PROJECT_SOURCE_DIR}/packaging/windows/installer.nsi
                -P ${PROJECT_SOURCE_DIR}/packaging/windows/package.cmake
        DEPENDS ${target}
        COMMENT "Making the Windows installer and the portable zip"
        VERBATIM)
endfunction()
