#pragma once

#include <cstddef>
#include <cstdint>

// Input of the booking requests 1051, 1052, 1053 and 1525: the booking window fills
// its part, the main window the head and the branch text.
#pragma pack(push, 1)
struct BookingInput {
    char fundAccount[16];
    char password[16];
    char fundPassword[16];
    char opStation[40];
    char branchNo[7];
    char beginDate[9]; // YYYYMMDD
    char endDate[9];
    std::int32_t serialNo;
    char drawType[2];
    char treatStatus;
    char bankNo[11];
    char amount[16];
    char bookingDate[9]; // the booked date of 1051, the occurrence date of 1052 and 1053
    char validDate[9];
    char remark[255];
};
#pragma pack(pop)

static_assert(sizeof(BookingInput) == 420);
static_assert(offsetof(BookingInput, fundPassword) == 32);
static_assert(offsetof(BookingInput, opStation) == 48);
static_assert(offsetof(BookingInput, branchNo) == 88);
static_assert(offsetof(BookingInput, beginDate) == 95);
static_assert(offsetof(BookingInput, serialNo) == 113);
static_assert(offsetof(BookingInput, drawType) == 117);
static_assert(offsetof(BookingInput, treatStatus) == 119);
static_assert(offsetof(BookingInput, bankNo) == 120);
static_assert(offsetof(BookingInput, amount) == 131);
static_assert(offsetof(BookingInput, bookingDate) == 147);
static_assert(offsetof(BookingInput, validDate) == 156);
static_assert(offsetof(BookingInput, remark) == 165);
