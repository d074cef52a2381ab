#pragma once

#include <cstdint>

// The order record of the general entrust window: filled by its validation, packed
// as request 1055 and written as a parked order. Texts are GBK, NUL-padded, cleared
// before every fill. It stays inside the plug-in, so it has no fixed layout.
struct CommEntrustRecord {
    char code[7];
    char secondCode[7]; // spread and swap only
    char arbitCode[32]; // from the 1054 answer, spread and swap only
    char bs[2];         // "1" buy, "2" sell
    char kp[2];         // "1" open, "2" close, "4" close today, "6" close today then earlier
    char price[16];
    char amount[10];
    char hedge[2];        // "1" hedge, "0" speculation
    char springPrice[16]; // take-profit and stop-loss only
    std::int32_t timeCondition;
    std::int32_t validDate; // YYYYMMDD while the valid-date picker shows, else 0
    std::int32_t volumeCondition;
    char weaveType[2];
    char entrustProp[2];
    char futuresAccount[13];
    std::int32_t minVolume;
};
