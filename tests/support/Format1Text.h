#pragma once

#include <string>

// Format 1 bytes written with '|' for the separator 0x01, so that an expected packet
// reads like its field list.
inline std::string F1(std::string text) {
    for (char& c : text) {
        if (c == '|')
            c = '\x01';
    }
    return text;
}
