#pragma once

#include <optional>
#include <string>

// The monitoring centre's encryption kit, loaded from the program folder for one
// call and freed afterwards.
class TCfmmcKit {
public:
    static constexpr const char* LibraryName = "CFMMCEncryptApi.so";
    static constexpr const char* ExportName = "CFMMCEncrypt";

    // The password the kit computes, or nothing when the kit is missing, lacks its
    // export or reports a failure.
    static std::optional<std::string> Encrypt(long keyId, const std::string& key,
                                              const std::string& account,
                                              const std::string& company);
};
