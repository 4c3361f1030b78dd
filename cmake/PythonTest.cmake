# The Python tests import their harness, tests/support, as the package `support` (and the
# package and arm64 tests tests/e2e's run, as `e2e`), from PYTHONPATH, whatever Python runs
# them. simulationsfeld_python_test(NAME name COMMAND ...) is add_test with that set.
function(simulationsfeld_python_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME" "COMMAND")
    if(NOT arg_NAME OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "simulationsfeld_python_test(NAME name COMMAND ...)")
    endif()
    add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND})
    set_tests_properties(${arg_NAME} PROPERTIES ENVIRONMENT_MODIFICATION
        "PYTHONPATH=path_list_prepend:${PROJECT_SOURCE_DIR}/tests")
endfunction()
