#pragma once

#include <cstddef>
#include <cstdint>

// One login site as the main window keeps it, in the order of Client.ini.
// Texts are GBK, NUL-padded, cut to their width.
#pragma pack(push, 1)
struct LoginSiteEntry {
    char name[51];
    char address[16];
    std::int16_t port; // the bits of a 16-bit port: read it as unsigned
};
#pragma pack(pop)

static_assert(sizeof(LoginSiteEntry) == 69);
static_assert(offsetof(LoginSiteEntry, address) == 51);
static_assert(offsetof(LoginSiteEntry, port) == 67);
