#pragma once

// The exports of the language library locales/Lunres<id>.so. Texts cross the
// boundary as NUL-terminated GBK. A lookup sets *result to a text owned by the
// library (valid while it is loaded); an empty text means "no translation".
extern "C" {
using LunresTransFunc = int (*)(const char* text, const char** result);

// Copies string resource `id` (at most bufferSize - 1 bytes, NUL-terminated)
// and gives its length; 0 when there is none.
using LunresLoadStringFunc = int (*)(unsigned id, char* buffer, int bufferSize);

// Finds a resource of a type ("JPEG") by name (upper case); 1 when found, with
// its bytes (owned by the library) and size.
using LunresFindResourceFunc = int (*)(const char* type, const char* name,
                                       const unsigned char** data, unsigned long* size);
}

inline constexpr const char* kLunresTransExports[] = {
    "GetTransMsgInfo",     "GetTransErrInfo",     "GetTransDictInfo",
    "GetTransNoToMsgInfo", "GetTransNoToErrInfo", "GetTransNoToDictInfo",
};
inline constexpr const char* kLunresLoadString = "LunresLoadString";
inline constexpr const char* kLunresFindResource = "LunresFindResource";
