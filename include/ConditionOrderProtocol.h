#pragma once

#include <cstddef>
#include <cstdint>

// The condition-order protocol between the program and the condition-order libraries
// c_quavel.so (client conditions) and c_quavelServer.so (server conditions).
//
// The host calls the library's DllProcessFunc with a code (ConditionCode) and data that
// is a DllProcessRecord, a text or nothing; the library calls the host back through the
// HostFunc it was given with RegFunc (HostCode). Texts cross the boundary as GBK bytes,
// NUL-terminated, with the length where a record carries one. Everything the host passes
// is valid during the call only, except the addresses of the setup records, which stay
// valid while the library is bound.
//
// The system sized the records for 32-bit pointers; on this 64-bit build each pointer
// takes 8 bytes and every other field keeps its width: DllProcessRecord grew from 20 to
// 24 bytes, HostTextRecord and HostRequestRecord from 12 to 16.

class QString;
class QWidget;

#pragma pack(push, 1)
// Built by the host for DllProcessFunc and freed after the call. Setup records use data
// and length only. Code 15 (an answer) fills all five: {answer, length, 4, function
// number, return code}. For a client library's synchronous request the host writes the
// answer into the library's record: data, length and function number (length 0 when no
// answer came); the message stays valid until the library's next request.
struct DllProcessRecord {
    const void* data;
    std::int32_t length;
    std::int32_t kind; // the kind in the low byte (ConditionKind), or 4 for an answer
    std::int32_t functionNo;
    std::int32_t returnCode;
};

// HostFunc codes 1, 2 and 3: a text with its length and a kind.
struct HostTextRecord {
    const char* text;
    std::int32_t length;
    std::int32_t kind;
};

// HostFunc code 10000: a request. With flag 0, and for the client library always, `data`
// is the address of a variable that holds a TBizPacker the library built; with a non-zero
// flag from the server library it is the packed request itself.
struct HostRequestRecord {
    const void* data;
    std::int32_t length;
    std::int32_t functionNo;
};
#pragma pack(pop)

static_assert(sizeof(DllProcessRecord) == 24);
static_assert(offsetof(DllProcessRecord, length) == 8);
static_assert(offsetof(DllProcessRecord, kind) == 12);
static_assert(offsetof(DllProcessRecord, functionNo) == 16);
static_assert(offsetof(DllProcessRecord, returnCode) == 20);
static_assert(sizeof(HostTextRecord) == 16);
static_assert(offsetof(HostTextRecord, kind) == 12);
static_assert(sizeof(HostRequestRecord) == 16);
static_assert(offsetof(HostRequestRecord, functionNo) == 12);

// DllProcessFunc codes sent by the host.
namespace ConditionCode {
inline constexpr int FormResized = 0;     // data: address of a 32-bit form number
inline constexpr int SetOperator = 1;     // {address of TROperator, its size}
inline constexpr int SetUserInfo = 2;     // {address of PluginUserInfo, its size}
inline constexpr int SetContracts = 3;    // {address of the contract list (QStringList)}
inline constexpr int SetTradingCodes = 4; // {address of the trading-code list}
inline constexpr int MarketData = 5;      // {data, length, ConditionKind}
inline constexpr int StayOnTop = 6;       // address of a 32-bit state
inline constexpr int SettingsChanged = 7;
inline constexpr int SetupDone = 8;
inline constexpr int SettingsShown = 9;
inline constexpr int QuoteText = 10; // a ';'-separated quote text
inline constexpr int StopButton = 11;
inline constexpr int SetShortcuts = 12;  // {address of the shortcut-contract list}
inline constexpr int SetQuickModes = 13; // {address of the quick-mode list}
inline constexpr int AllBound = 14;
inline constexpr int Answer = 15; // {answer, length, 4, function number, return code}
inline constexpr int Refresh = 16;
inline constexpr int PasswordChanged = 17;
inline constexpr int TradeLink = -2023;  // flag 0 up, 1 down
inline constexpr int EntrustWay = -2032; // the order-channel text
} // namespace ConditionCode

// Kinds of ConditionCode::MarketData.
namespace ConditionKind {
inline constexpr int Quote = 0;         // THqData
inline constexpr int ArbitQuote = 1;    // TArbitHqData
inline constexpr int EntrustBack = 2;   // TEntrustBackData
inline constexpr int TradeBack = 3;     // TTradeBackData
inline constexpr int Message = 4;       // a whole answer message of the library's request
inline constexpr int ConditionPush = 7; // TConditionPushData (server library)
} // namespace ConditionKind

// HostFunc codes.
namespace HostCode {
inline constexpr int SelectContract = 0; // data: contract text
inline constexpr int StatusLine = 1;     // HostTextRecord, kind 0 success else error
inline constexpr int WriteText = 2;      // HostTextRecord, kind 0-2 a log, 3 notice, 4 error
inline constexpr int Subscribe = 3;      // HostTextRecord, kind 0: one contract
inline constexpr int StayOnTop = 4;      // data: 0 or 1 as an integer
inline constexpr int ShowConditionPage = 5;
inline constexpr int OpenHelp = 6;    // data: topic text
inline constexpr int Request = 10000; // HostRequestRecord
} // namespace HostCode

// DllLoadForm modes.
namespace ConditionForm {
inline constexpr int Condition = 0;
inline constexpr int Settings = 1;
inline constexpr int StopLoss = 2; // server library only
} // namespace ConditionForm

extern "C" {
using ConditionHostFunc = void (*)(void* context, const void* data, void* output, int code,
                                   int flag);
using DllInitFunc = bool (*)(int reserved);
using RegFuncFunc = void (*)(ConditionHostFunc hostFunc, void* context);
using DllProcessFuncFunc = void (*)(const void* data, void* output, int code, int flag);
// The form's window handle, 0 when the library made none.
using DllLoadFormFunc = std::intptr_t (*)(QWidget* parent, int mode);
using GetDllVersionFunc = void (*)(QString* version);
using DllDestoryFunc = void (*)();
}

inline constexpr const char* kConditionClientVersion = "V1.0.0.0";
