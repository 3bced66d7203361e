// Prints what Windows itself reads from a program's resources, one "key=value" line each, in
// UTF-8: the version strings, the sizes and colour depths of icon 1, and the manifest.
//   exe_resources.exe <program.exe>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text) {
    const int needed = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed > 0 ? needed : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), needed, nullptr, nullptr);
    bytes.resize(bytes.size() - 1);
    return bytes;
}

void printVersionStrings(const wchar_t* program) {
    const DWORD size = GetFileVersionInfoSizeW(program, nullptr);
    std::vector<unsigned char> info(size);
    if (size == 0 || GetFileVersionInfoW(program, 0, size, info.data()) == 0) {
        return;
    }
    WORD* translation = nullptr;
    UINT length = 0;
    if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                       reinterpret_cast<void**>(&translation), &length) == 0 ||
        length < 4) {
        return;
    }
    for (const wchar_t* key : {L"FileDescription", L"FileVersion", L"ProductName"}) {
        wchar_t path[128];
        swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation[0], translation[1],
                 key);
        wchar_t* value = nullptr;
        if (VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &length) != 0) {
            std::printf("%s=%s\n", utf8(key).c_str(), utf8(value).c_str());
        }
    }
}

const unsigned char* resource(HMODULE module, const wchar_t* type, DWORD* size) {
    const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), type);
    if (found == nullptr) {
        return nullptr;
    }
    *size = SizeofResource(module, found);
    return static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
}

// The icon group's directory: a 6-byte header, then 14 bytes per picture.
void printIcons(HMODULE module) {
    DWORD size = 0;
    const unsigned char* group = resource(module, RT_GROUP_ICON, &size);
    if (group == nullptr || size < 6) {
        return;
    }
    const unsigned count = group[4] | (group[5] << 8);
    for (unsigned i = 0; i < count && 6 + 14 * (i + 1) <= size; ++i) {
        const unsigned char* entry = group + 6 + 14 * i;
        const unsigned width = entry[0] == 0 ? 256 : entry[0];
        const unsigned height = entry[1] == 0 ? 256 : entry[1];
        std::printf("icon=%ux%ux%u\n", width, height, entry[6] | (entry[7] << 8));
    }
}

void printManifest(HMODULE module) {
    DWORD size = 0;
    const unsigned char* manifest = resource(module, RT_MANIFEST, &size);
    if (manifest != nullptr) {
        std::string text{reinterpret_cast<const char*>(manifest), size};
        for (char& c : text) {
            if (c == '\n' || c == '\r') {
                c = ' ';
            }
        }
        std::printf("manifest=%s\n", text.c_str());
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        return 2;
    }
    printVersionStrings(argv[1]);
    const HMODULE module =
        LoadLibraryExW(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        return 1;
    }
    printIcons(module);
    printManifest(module);
    FreeLibrary(module);
    return 0;
}
