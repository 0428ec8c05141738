# The Windows program folder runs as it is on a machine with nothing
# installed: Qt's libraries, the plugins Qt loads at run time and the MinGW
# run-time libraries are copied beside the executable.

find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets Network)

# Plugins loaded by name at run time, so nothing links them.
set(VOBI_PLUGINS_WINDOWS
    Qt6::QWindowsIntegrationPlugin  # platforms/
    Qt6::QWindowsVistaStylePlugin   # styles/
    Qt6::QSchannelBackendPlugin)    # tls/: https through the system's Schannel

set(VOBI_RUNTIME_MINGW libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)

function(vobi_dossier_windows cible)
    set(dossier "$<TARGET_FILE_DIR:${cible}>")
    add_custom_command(TARGET ${cible} POST_BUILD
        COMMAND "${CMAKE_COMMAND}" -E copy_if_different $<TARGET_RUNTIME_DLLS:${cible}> "${dossier}"
        COMMAND_EXPAND_LISTS VERBATIM)
    foreach(dll IN LISTS VOBI_RUNTIME_MINGW)
        set(source "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/${dll}")
        if(NOT EXISTS "${source}")
            message(FATAL_ERROR "${dll} is missing beside Qt's libraries (${source})")
        endif()
        add_custom_command(TARGET ${cible} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${source}" "${dossier}" VERBATIM)
    endforeach()
    foreach(plugin IN LISTS VOBI_PLUGINS_WINDOWS)
        if(NOT TARGET ${plugin})
            message(FATAL_ERROR "Qt for Windows lacks the plugin ${plugin}")
        endif()
        get_target_property(type ${plugin} QT_PLUGIN_TYPE)
        add_custom_command(TARGET ${cible} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${dossier}/${type}"
            COMMAND "${CMAKE_COMMAND}" -E copy_if_different "$<TARGET_FILE:${plugin}>" "${dossier}/${type}"
            VERBATIM)
    endforeach()
    if(CMAKE_STRIP)
        add_custom_command(TARGET ${cible} POST_BUILD
            COMMAND "${CMAKE_COMMAND}" "-DDOSSIER=${dossier}" "-DSTRIP=${CMAKE_STRIP}"
                -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Depouiller.cmake"
            VERBATIM)
    endif()
endfunction()

# What a Windows player downloads: `cmake --build --preset windows --target
# paquets_windows` leaves the zip and the installer in the build folder;
# the programs after `cible` go into the folder as well.
function(vobi_paquets_windows cible)
    find_program(VOBI_MAKENSIS makensis REQUIRED)
    add_custom_target(paquets_windows
        COMMAND "${CMAKE_COMMAND}"
            "-DPROGRAMME=${VOBI_DOSSIER_PROGRAMME}" "-DSORTIE=${CMAKE_BINARY_DIR}"
            "-DVERSION=${PROJECT_VERSION}" "-DSOCIETE=${VOBI_SOCIETE}" "-DCOPYRIGHT=${VOBI_COPYRIGHT}"
            "-DNSI=${PROJECT_SOURCE_DIR}/dist/windows/vobi.nsi" "-DMAKENSIS=${VOBI_MAKENSIS}"
            -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PaquetsWindows.cmake"
        DEPENDS ${cible} ${ARGN}
        VERBATIM)
endfunction()
