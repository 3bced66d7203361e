// Another Windows program that holds a file open without sharing it, as an editor or a backup
// tool may, so that nobody else can open it meanwhile:
//   file_holder.exe <path> <milliseconds>   says "held" and its process number, holds it that
//                                           long, then says "released"
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        return 2;
    }
    const HANDLE file = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    std::printf("held %lu\n", GetCurrentProcessId());
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::wcstoul(argv[2], nullptr, 10)));
    CloseHandle(file);
    std::puts("released");
    std::fflush(stdout);
    return 0;
}
