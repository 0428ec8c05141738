# Strips the debugging sections from the libraries of a program folder: the
# player downloads the folder, not its symbols. Run with cmake -P.
#   DOSSIER  the folder      STRIP  the binutils strip for its target
file(GLOB_RECURSE bibliotheques "${DOSSIER}/*.dll")
if(bibliotheques)
    execute_process(COMMAND "${STRIP}" --strip-debug ${bibliotheques} RESULT_VARIABLE code)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "strip failed (${code})")
    endif()
endif()
