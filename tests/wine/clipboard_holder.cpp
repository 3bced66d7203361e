// Keeps the Windows clipboard open for a while, the way a slow program does, so that others
// cannot open it: clipboard_holder.exe <milliseconds>. Says "held" once it has it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2 || OpenClipboard(nullptr) == 0) {
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(std::strtoul(argv[1], nullptr, 10)));
    CloseClipboard();
    return 0;
}
