# Warnings are set per target, so that a layer can be stricter than the rest.
function(simulationsfeld_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic ${ARGN})
endfunction()
