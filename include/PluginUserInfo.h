#pragma once

#include <cstddef>
#include <cstdint>

// The login record: the login dialog keeps one, the main window another, and the
// entrust plug-ins read the main window's in place.
// On this 64-bit build the window handle takes 8 bytes, so the record grew from
// 166 to 170 bytes and every later field moved by 4.
#pragma pack(push, 1)
struct PluginUserInfo {
    std::int64_t windowHandle; // receiver of the login result message
    char tradeServer[16];
    std::int16_t port;
    char fundAccount[16];
    char password[16];
    char opStation[40];
    char clientId[21];
    char siteName[51];
};
#pragma pack(pop)

static_assert(sizeof(PluginUserInfo) == 170);
static_assert(offsetof(PluginUserInfo, tradeServer) == 8);
static_assert(offsetof(PluginUserInfo, port) == 24);
static_assert(offsetof(PluginUserInfo, fundAccount) == 26);
static_assert(offsetof(PluginUserInfo, password) == 42);
static_assert(offsetof(PluginUserInfo, opStation) == 58);
static_assert(offsetof(PluginUserInfo, clientId) == 98);
static_assert(offsetof(PluginUserInfo, siteName) == 119);
