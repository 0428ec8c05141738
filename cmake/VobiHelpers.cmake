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

# vobi_add_test(<name> SOURCES <files...>)
# A Qt Test executable linked to the core library, run headless by CTest.
function(vobi_add_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE vobicore vobitestsupport Qt6::Test)
    vobi_warnings(${name})
    # On Windows (under Wine), Qt's variables do not reach the program: the
    # platform comes as an argument. Without a console Qt Test sends its
    # plain-text log to the debugger; its TAP log goes to the standard output.
    set(arguments_windows -platform offscreen -o -,tap)
    add_test(NAME ${name} COMMAND ${name} "$<$<PLATFORM_ID:Windows>:${arguments_windows}>" COMMAND_EXPAND_LISTS)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TIMEOUT ${ARG_TIMEOUT})
endfunction()
