# The program's translations: translations/simulationsfeld_<language>.ts, kept in the
# repository and compiled by lrelease (Debian's qt6-l10n-tools) into .qm files that are built
# into a target as the resources :/i18n/simulationsfeld_<language>.qm.

find_program(SIMULATIONSFELD_LRELEASE lrelease
    HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin NO_DEFAULT_PATH)
find_program(SIMULATIONSFELD_LUPDATE lupdate
    HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin NO_DEFAULT_PATH)
if(NOT SIMULATIONSFELD_LRELEASE OR NOT SIMULATIONSFELD_LUPDATE)
    message(FATAL_ERROR "Qt's lupdate and lrelease not found: run scripts/setup.sh run "
                        "(package qt6-l10n-tools)")
endif()

# Builds each .ts file given into `target`. The program finds the languages it has by the
# files, so a language is one more .ts file here.
function(simulationsfeld_add_translations target)
    set(qm_files)
    foreach(ts ${ARGN})
        get_filename_component(name ${ts} NAME_WE)
        set(qm ${CMAKE_CURRENT_BINARY_DIR}/i18n/${name}.qm)
        add_custom_command(
            OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/i18n
            COMMAND ${SIMULATIONSFELD_LRELEASE} -silent ${ts} -qm ${qm}
            DEPENDS ${ts}
            COMMENT "Compiling the translation ${name}"
            VERBATIM)
        list(APPEND qm_files ${qm})
    endforeach()
    qt_add_resources(${target} translations
        PREFIX /i18n
        BASE ${CMAKE_CURRENT_BINARY_DIR}/i18n
        FILES ${qm_files}
        OUTPUT_TARGETS resource_targets)
    # A static library's resources are an object library of their own, linked into every
    # program that links the library. It would give them Qt's headers as well: they get Qt's
    # library alone, so that the library's users see no more of Qt than before.
    foreach(resource_target ${resource_targets})
        simulationsfeld_warnings(${resource_target})
        set_property(TARGET ${resource_target} PROPERTY INTERFACE_LINK_LIBRARIES
                     $<LINK_ONLY:Qt6::Core>)
    endforeach()
endfunction()
