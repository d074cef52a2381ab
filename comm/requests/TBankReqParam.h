#pragma once

#include <cstdint>
#include <string>

// Input of the transfer 1011 and the bank balance 1013. The head is fixed-width
// like every request record; the texts after it are the record's own and travel as
// they are, untrimmed.
struct TBankReqParam {
    char fundAccount[16] = {};
    char password[16] = {};
    char opStation[40] = {};
    std::string bankNo;
    std::string transferDirection; // "1" bank to futures, "2" futures to bank, "4" balance
    std::string fundPassword;
    std::string bankPassword;
    std::string amount;
    std::int32_t functionNo = 0; // 1011 or 1013: the caller picks the sender by it
    std::string branchNo;
};
