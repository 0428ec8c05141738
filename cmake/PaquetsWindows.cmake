# What a Windows player downloads, made from the program folder: a zip of the
# portable folder and an NSIS installer. Run with cmake -P (see the
# paquets_windows target).
#   PROGRAMME  the program folder       SORTIE   where the two files go
#   VERSION, SOCIETE, COPYRIGHT         NSI      the installer's script
#   MAKENSIS   the NSIS compiler

cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE fichiers RELATIVE "${PROGRAMME}" "${PROGRAMME}/*")
# Files the program writes beside itself at run time are not shipped.
list(FILTER fichiers EXCLUDE REGEX "(^|/)(ver\\.tmp|erreur\\.txt)$")
list(SORT fichiers)
foreach(programme IN ITEMS vobi.exe vobi-simulation.exe)
    if(NOT programme IN_LIST fichiers)
        message(FATAL_ERROR "${PROGRAMME} holds no ${programme}")
    endif()
endforeach()

set(installation "")
set(suppressions "")
set(dossiers "")
foreach(fichier IN LISTS fichiers)
    get_filename_component(dossier "${fichier}" DIRECTORY)
    string(REPLACE "/" "\\" dossier "${dossier}")
    string(REPLACE "/" "\\" nom "${fichier}")
    if(dossier)
        string(APPEND installation "SetOutPath \"$INSTDIR\\${dossier}\"\n")
        list(APPEND dossiers "${dossier}")
    else()
        string(APPEND installation "SetOutPath \"$INSTDIR\"\n")
    endif()
    string(APPEND installation "File \"${PROGRAMME}/${fichier}\"\n")
    string(APPEND suppressions "Delete \"$INSTDIR\\${nom}\"\n")
endforeach()
list(REMOVE_DUPLICATES dossiers)
list(SORT dossiers ORDER DESCENDING)
foreach(dossier IN LISTS dossiers)
    string(APPEND suppressions "RMDir \"$INSTDIR\\${dossier}\"\n")
endforeach()

set(travail "${SORTIE}/paquets")
file(REMOVE_RECURSE "${travail}")
file(MAKE_DIRECTORY "${travail}")
file(WRITE "${travail}/fichiers.nsh" "${installation}")
file(WRITE "${travail}/suppressions.nsh" "${suppressions}")

set(installeur "${SORTIE}/Vobi-${VERSION}-setup.exe")
execute_process(
    COMMAND "${MAKENSIS}" -V2 -NOCD
        "-DVERSION=${VERSION}" "-DSOCIETE=${SOCIETE}" "-DCOPYRIGHT=${COPYRIGHT}"
        "-DFICHIERS=${travail}/fichiers.nsh" "-DSUPPRESSIONS=${travail}/suppressions.nsh"
        "-DSORTIE=${installeur}" "${NSI}"
    RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "makensis failed (${code})")
endif()

# The zip holds one folder, named after the version, that runs as it is.
set(racine "Vobi-${VERSION}")
file(COPY "${PROGRAMME}/" DESTINATION "${travail}/${racine}"
    PATTERN "ver.tmp" EXCLUDE PATTERN "erreur.txt" EXCLUDE)
set(archive "${SORTIE}/Vobi-${VERSION}-windows-x64.zip")
file(REMOVE "${archive}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${archive}" --format=zip "${racine}"
    WORKING_DIRECTORY "${travail}" RESULT_VARIABLE code)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "the zip could not be made (${code})")
endif()
file(REMOVE_RECURSE "${travail}/${racine}")

foreach(paquet IN ITEMS "${archive}" "${installeur}")
    file(SIZE "${paquet}" taille)
    math(EXPR ko "${taille} / 1024")
    message(STATUS "${paquet}: ${ko} KiB")
endforeach()
