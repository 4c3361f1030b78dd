# Makes Simulationsfeld-<version>-setup.exe and Simulationsfeld-<version>-windows-x64.zip from
# the Windows build tree: `cmake --install` into a staging folder, then NSIS and a zip of the
# same files. Run by the package-windows target:
#   cmake -D BUILD_DIR=... -D OUTPUT_DIR=... -D VERSION=... -D PUBLISHER=... -D ICON=...
#         -D MAKENSIS=... -D STRIP=... -D SCRIPT=installer.nsi -P package.cmake
foreach(variable BUILD_DIR OUTPUT_DIR VERSION PUBLISHER ICON MAKENSIS STRIP SCRIPT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "package.cmake: ${variable} is not set")
    endif()
endforeach()

set(name Simulationsfeld-${VERSION})
set(work ${BUILD_DIR}/package-windows)
set(stage ${work}/${name})
file(REMOVE_RECURSE ${work})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${stage}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "installing into ${stage} failed")
endif()

# Without their debugging sections (Debian's MinGW runtime DLLs carry them): a third of the size.
file(GLOB_RECURSE binaries ${stage}/*.exe ${stage}/*.dll)
execute_process(COMMAND ${STRIP} --strip-unneeded ${binaries} RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "stripping the installed programs failed")
endif()

# The installer installs and removes exactly these files: the uninstaller deletes what it
# installed, folders only when they are empty, and never a folder with a file of the user's.
file(GLOB_RECURSE files RELATIVE ${stage} ${stage}/*)
list(SORT files)
set(install_lines)
set(uninstall_lines)
set(directories)
set(bytes 0)
set(last_dir "-")
foreach(file IN LISTS files)
    get_filename_component(dir ${file} DIRECTORY)
    string(REPLACE "/" "\\" windows_dir "${dir}")
    string(REPLACE "/" "\\" windows_file "${file}")
    if(NOT dir STREQUAL last_dir)
        if(dir STREQUAL "")
            string(APPEND install_lines "SetOutPath \"$INSTDIR\"\n")
        else()
            string(APPEND install_lines "SetOutPath \"$INSTDIR\\${windows_dir}\"\n")
            list(APPEND directories ${windows_dir})
        endif()
        set(last_dir ${dir})
    endif()
    string(APPEND install_lines "File \"${stage}/${file}\"\n")
    string(APPEND uninstall_lines "Delete \"$INSTDIR\\${windows_file}\"\n")
    file(SIZE ${stage}/${file} size)
    math(EXPR bytes "${bytes} + ${size}")
endforeach()
list(REMOVE_DUPLICATES directories)
list(SORT directories ORDER DESCENDING)  # the deeper first
foreach(dir IN LISTS directories)
    string(APPEND uninstall_lines "RMDir \"$INSTDIR\\${dir}\"\n")
endforeach()
file(WRITE ${work}/install-files.nsh "${install_lines}")
file(WRITE ${work}/uninstall-files.nsh "${uninstall_lines}")
math(EXPR kilobytes "(${bytes} + 1023) / 1024")

set(setup ${OUTPUT_DIR}/${name}-setup.exe)
execute_process(
    COMMAND ${MAKENSIS} -V2 -NOCD
            -DVERSION=${VERSION} -DPUBLISHER=${PUBLISHER} -DICON=${ICON}
            -DOUTFILE=${setup} -DFILES=${work} -DSIZE_KB=${kilobytes}
            ${SCRIPT}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "makensis failed")
endif()

# The portable zip: the same folder, to unpack anywhere and run simulationsfeld.exe from.
set(zip ${OUTPUT_DIR}/${name}-windows-x64.zip)
file(REMOVE ${zip})
execute_process(
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --mtime=2026-12-22 ${name}
    WORKING_DIRECTORY ${work}
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "making ${zip} failed")
endif()
file(SIZE ${setup} setup_size)
file(SIZE ${zip} zip_size)
message(STATUS "made ${setup} (${setup_size} bytes) and ${zip} (${zip_size} bytes)")
