# Compiler warnings shared by every target of the project.
function(vobi_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4)
        if(VOBI_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
        if(VOBI_WARNINGS_AS_ERRORS)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

# vobi_couche(<target>): the library of one layer of the product. Its
# headers are included by their path from the source root, by whoever links it.
function(vobi_couche target)
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    vobi_warnings(${target})
endfunction()

# vobi_add_test(<name> SOURCES <files...> LIBS <libraries...> [TIMEOUT <s>] [SANS_INTERFACE])
# A Qt Test executable linked to the layer it tests and the tests' support
# for that layer, run headless by CTest. SANS_INTERFACE: a test without a
# GUI application (QTEST_GUILESS_MAIN), which takes no platform argument.
function(vobi_add_test name)
    cmake_parse_arguments(ARG "SANS_INTERFACE" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LIBS)
        message(FATAL_ERROR "vobi_add_test(${name}): name the libraries it links (LIBS)")
    endif()
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} Qt6::Test)
    vobi_warnings(${name})
    # On Windows (under Wine), Qt's variables do not reach the program: the
    # platform comes as an argument. Without a console Qt Test sends its
    # plain-text log to the debugger; its TAP log goes to the standard output.
    set(arguments_windows -platform offscreen -o -,tap)
    if(ARG_SANS_INTERFACE)
        set(arguments_windows -o -,tap)
    endif()
    add_test(NAME ${name} COMMAND ${name} "$<$<PLATFORM_ID:Windows>:${arguments_windows}>" COMMAND_EXPAND_LISTS)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TIMEOUT ${ARG_TIMEOUT})
endfunction()
