#pragma once

#include <QString>

// The order-channel code sent as op_entrust_way, kept scrambled in
// EntrustWay.ini of the program folder.
class EntrustWaySetting {
public:
    static constexpr const char* kDefault = "7";

    // "7" unless [EntrustWay] Type descrambles to exactly one character.
    static QString load(const QString& fileName);
};
