# Installation: the program folder, whole, under <prefix>/lib/vobi; the
# "vobi" and "vobi-simulation" commands in <prefix>/bin, relative links to
# the executables, through which the programs still find their folder (Qt
# resolves /proc/self/exe); the desktop entry, the icons and the AppStream
# metainfo.
set(VOBI_ID_APPLICATION "com.vrel_interactives.Vobi")
set(VOBI_COURRIEL "vobi@vrel.fr")
set(VOBI_DATE_VERSION "2026-12-12")
set(VOBI_DOSSIER_INSTALLE "lib/vobi" CACHE STRING "The program folder, relative to the install prefix")

# It links system libraries only: no run path, which Debian forbids anyway.
set_property(TARGET vobi vobi-simulation PROPERTY INSTALL_RPATH "")
install(TARGETS vobi vobi-simulation RUNTIME DESTINATION "${VOBI_DOSSIER_INSTALLE}")
foreach(fichier IN LISTS VOBI_FICHIERS_PROGRAMME)
    get_filename_component(sous_dossier "${fichier}" DIRECTORY)
    install(FILES "${PROJECT_SOURCE_DIR}/${fichier}" DESTINATION "${VOBI_DOSSIER_INSTALLE}/${sous_dossier}")
endforeach()

if(UNIX AND NOT APPLE)
    file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/lanceur")
    foreach(commande IN ITEMS vobi vobi-simulation)
        file(RELATIVE_PATH vobi_cible "/${CMAKE_INSTALL_BINDIR}" "/${VOBI_DOSSIER_INSTALLE}/${commande}")
        file(CREATE_LINK "${vobi_cible}" "${CMAKE_CURRENT_BINARY_DIR}/lanceur/${commande}" SYMBOLIC)
        install(FILES "${CMAKE_CURRENT_BINARY_DIR}/lanceur/${commande}" DESTINATION "${CMAKE_INSTALL_BINDIR}")
    endforeach()

    configure_file("${PROJECT_SOURCE_DIR}/dist/${VOBI_ID_APPLICATION}.metainfo.xml.in"
        "generated/${VOBI_ID_APPLICATION}.metainfo.xml" @ONLY)
    install(FILES "${PROJECT_SOURCE_DIR}/dist/${VOBI_ID_APPLICATION}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
    install(FILES "${CMAKE_CURRENT_BINARY_DIR}/generated/${VOBI_ID_APPLICATION}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
    set(vobi_icones "${CMAKE_INSTALL_DATADIR}/icons/hicolor")
    foreach(taille 16 22 24 32 48 64 128)
        install(FILES "${PROJECT_SOURCE_DIR}/dist/icons/${taille}x${taille}/${VOBI_ID_APPLICATION}.png"
            DESTINATION "${vobi_icones}/${taille}x${taille}/apps")
    endforeach()
    install(FILES "${PROJECT_SOURCE_DIR}/windows/images/icone.png" DESTINATION "${vobi_icones}/256x256/apps"
        RENAME "${VOBI_ID_APPLICATION}.png")
    install(FILES "${PROJECT_SOURCE_DIR}/dist/icons/${VOBI_ID_APPLICATION}.svg" DESTINATION "${vobi_icones}/scalable/apps")
endif()
