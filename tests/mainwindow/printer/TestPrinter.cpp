#include <cstdint>
#include <cstdio>
#include <string>

#include <dlfcn.h>

// A printing library for the tests: records each call as one line "window|tag|text"
// in "printed.txt" beside itself.
extern "C" __attribute__((visibility("default"))) void
DllRegisterServer(std::uint64_t window, const char* text, std::int32_t tag) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void*>(&DllRegisterServer), &info) == 0 || !info.dli_fname)
        return;
    std::string path = info.dli_fname;
    path = path.substr(0, path.rfind('/') + 1) + "printed.txt";
    if (FILE* file = std::fopen(path.c_str(), "ab")) {
        std::fprintf(file, "%llu|%d|%s\n", static_cast<unsigned long long>(window), tag,
                     text ? text : "");
        std::fclose(file);
    }
}
