# The one place the warning flags come from. Every target of the project gets the same set,
# product code, tests, benchmarks and fuzz targets alike; simulationsfeld_check_warnings()
# fails the configuration when a target was left without them.
#
# SIMULATIONSFELD_WERROR makes every warning an error. The presets that `make test` uses
# turn it on, so a warning fails CI; a developer trying a newer compiler can configure with
# -DSIMULATIONSFELD_WERROR=OFF (or pass --compile-no-warning-as-error to cmake).

option(SIMULATIONSFELD_WERROR "Treat compiler warnings as errors" OFF)

set(SIMULATIONSFELD_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wconversion -Wshadow)

function(simulationsfeld_warnings target)
    # Flags named again are harmless; any other would make this target differ from the rest.
    set(extra ${ARGN})
    list(REMOVE_ITEM extra ${SIMULATIONSFELD_WARNING_FLAGS})
    if(extra)
        message(FATAL_ERROR "simulationsfeld_warnings(${target}): every target gets the "
                            "same flags; change SIMULATIONSFELD_WARNING_FLAGS, not ${extra}")
    endif()
    target_compile_options(${target} PRIVATE ${SIMULATIONSFELD_WARNING_FLAGS})
    set_target_properties(${target} PROPERTIES
        COMPILE_WARNING_AS_ERROR ${SIMULATIONSFELD_WERROR}
        SIMULATIONSFELD_WARNINGS ON)
endfunction()

# Walks the project's own directories (not GoogleTest when it is built from source) and stops
# the configuration at the first compiled target without the warnings.
function(simulationsfeld_check_warnings dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    set(compiled EXECUTABLE STATIC_LIBRARY SHARED_LIBRARY MODULE_LIBRARY OBJECT_LIBRARY)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type IN_LIST compiled)
            get_target_property(has_warnings ${target} SIMULATIONSFELD_WARNINGS)
            if(NOT has_warnings)
                message(FATAL_ERROR "target ${target} (${dir}) has no warning flags: "
                                    "call simulationsfeld_warnings(${target})")
            endif()
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${subdir}" NORMALIZE inside)
        if(inside)
            simulationsfeld_check_warnings(${subdir})
        endif()
    endforeach()
endfunction()
