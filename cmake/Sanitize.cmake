# Sanitizers are an option of the build, not flags in a preset: SIMULATIONSFELD_SANITIZE
# lists them (the asan preset's is address;undefined). Every target is compiled and linked
# with them, and the first fault a sanitizer finds ends the program, so a test fails on it.
#
# Other files ask the option, never the flags: SIMULATIONSFELD_SANITIZE_LEAKS is ON where
# LeakSanitizer runs at exit (with AddressSanitizer, or alone as leak).

set(SIMULATIONSFELD_SANITIZE "" CACHE STRING
    "Sanitizers to build with, a list such as address;undefined (empty for none)")

set(known_sanitizers address undefined leak thread)
foreach(sanitizer IN LISTS SIMULATIONSFELD_SANITIZE)
    if(NOT sanitizer IN_LIST known_sanitizers)
        message(FATAL_ERROR "SIMULATIONSFELD_SANITIZE: unknown sanitizer '${sanitizer}' "
                            "(known: ${known_sanitizers})")
    endif()
endforeach()

set(SIMULATIONSFELD_SANITIZE_LEAKS OFF)
if(SIMULATIONSFELD_SANITIZE)
    list(JOIN SIMULATIONSFELD_SANITIZE "," sanitizers)
    add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${sanitizers})
    if("address" IN_LIST SIMULATIONSFELD_SANITIZE OR "leak" IN_LIST SIMULATIONSFELD_SANITIZE)
        set(SIMULATIONSFELD_SANITIZE_LEAKS ON)
    endif()
endif()
