// Holds a file open until it is killed, as another program would: for
// reading, or for appending with "ecriture". Prints "ouvert" once it holds it.
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t* argv[])
{
    if (argc < 2)
        return 2;
    const bool ecriture = argc > 2 && std::wcscmp(argv[2], L"ecriture") == 0;
    HANDLE fichier = CreateFileW(argv[1], ecriture ? FILE_APPEND_DATA : GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (fichier == INVALID_HANDLE_VALUE)
        return 1;
    std::puts("ouvert");
    std::fflush(stdout);
    Sleep(120000);
    CloseHandle(fichier);
    return 0;
}
