#pragma once

#include <cstdint>
#include <string>

// The push server the login site named, kept by the main window beside its
// login record. Only the program reads it.
struct TInfoServerParam {
    std::string address; // UTF-8
    std::int32_t port = 0;
};
