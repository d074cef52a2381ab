#pragma once

// The version text a binary of ours carries, read back by
// TToolKit::GetFileVersion: a NUL-terminated text in the ELF section
// ".velontra_version". Put one VELONTRA_FILE_VERSION("1.2.3.4"); in one source
// file of each deliverable; a binary without it reads as "1.0.0.0".
#define VELONTRA_FILE_VERSION(text)                                                                \
    __attribute__((used, section(".velontra_version"))) static const char velontraFileVersion[] =  \
        text

inline constexpr const char* kVelontraVersionSection = ".velontra_version";
