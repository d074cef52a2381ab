#pragma once

#include <string>

// The check value the test peer accepts for its trading date (YYYYMMDD).
inline std::string peerCheckField(const std::string& date) {
    std::string check = "02";
    for (const char c : date)
        check += std::string("00") + c;
    return check + "7";
}
