// Stands in for the updater or another program started by the game: records
// that it ran, with its command line, in "<its own name>.lance" beside it.
#include <windows.h>

#include <string>

int wmain()
{
    wchar_t chemin[MAX_PATH];
    const DWORD longueur = GetModuleFileNameW(nullptr, chemin, MAX_PATH);
    if (longueur == 0 || longueur == MAX_PATH)
        return 1;
    const std::wstring marque = std::wstring(chemin, longueur) + L".lance";
    HANDLE fichier = CreateFileW(marque.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fichier == INVALID_HANDLE_VALUE)
        return 1;
    const std::wstring ligne = GetCommandLineW();
    DWORD ecrits = 0;
    WriteFile(fichier, ligne.data(), static_cast<DWORD>(ligne.size() * sizeof(wchar_t)), &ecrits, nullptr);
    CloseHandle(fichier);
    return 0;
}
