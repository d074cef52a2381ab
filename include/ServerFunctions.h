#pragma once

#include <cstdint>

// The numbers of the server functions that the program, the plug-ins and the test peer
// speak: a request goes out under its number and its answer comes back under the same
// one. Each number is defined here once; code compares and sends these names, never a
// bare number.
namespace ServerFunction {
// Login and account.
inline constexpr std::int32_t Login = 200;
inline constexpr std::int32_t ChangePassword = 201; // fund ("1") or trade ("2") password
inline constexpr std::int32_t ConfirmBill = 1008;
inline constexpr std::int32_t QuerySystemMessages = 1016;
inline constexpr std::int32_t CheckFundPassword = 1056;
inline constexpr std::int32_t SetReservedInfo = 1057;
inline constexpr std::int32_t ClientInfo = 1060;
inline constexpr std::int32_t QueryTradeAccountInfo = 1500;
inline constexpr std::int32_t GetMarginSettings = 1510;
inline constexpr std::int32_t GetExchangeTime = 1528;
inline constexpr std::int32_t GetCfmmcKey = 1532;
inline constexpr std::int32_t GuaranteedFund = 1534;
inline constexpr std::int32_t QueryReservedIdentity = 1535;
inline constexpr std::int32_t UnionAuthLogout = 719001;
inline constexpr std::int32_t UnionAuthQuery = 719022;

// Orders.
inline constexpr std::int32_t CheckContract = 1002;
inline constexpr std::int32_t CheckEntrustPrice = 1003;
inline constexpr std::int32_t PlaceEntrust = 1004;
inline constexpr std::int32_t WithdrawEntrust = 1005;
inline constexpr std::int32_t PlaceArbitEntrust = 1055;
inline constexpr std::int32_t WithdrawAllEntrusts = 1059;
// An order of the batch-order library; its answer asks for a fund query.
inline constexpr std::int32_t BatchEntrust = 1050;
// The combination contract of two legs, looked up by the general entrust plug-in.
inline constexpr std::int32_t CheckArbitContract = 1054;

// Account queries.
inline constexpr std::int32_t QueryFundFlow = 404;
inline constexpr std::int32_t QueryHistoryTransfers = 418;
inline constexpr std::int32_t QueryHolds = 1503;
inline constexpr std::int32_t QueryEntrusts = 1504;
inline constexpr std::int32_t QueryHistoryEntrusts = 1505;
inline constexpr std::int32_t QueryTrades = 1506;
inline constexpr std::int32_t QueryHistoryTrades = 1507;
inline constexpr std::int32_t QueryFund = 1508;
inline constexpr std::int32_t QueryBill = 1521;
inline constexpr std::int32_t QueryArbitContracts = 1533;

// Bank-futures transfers and bookings.
inline constexpr std::int32_t GetTransferAccounts = 452;
inline constexpr std::int32_t Transfer = 1011;
inline constexpr std::int32_t QueryTransferRequests = 1012;
inline constexpr std::int32_t BankBalance = 1013;
inline constexpr std::int32_t RegisterBooking = 1051;
inline constexpr std::int32_t WithdrawBooking = 1052;
inline constexpr std::int32_t CancelBooking = 1053;
inline constexpr std::int32_t QueryBookings = 1525;
inline constexpr std::int32_t QueryBankAccounts = 1527;

// Agent clients and groups.
inline constexpr std::int32_t QueryProxyGroup = 1017;
inline constexpr std::int32_t AddGroup = 1018;
inline constexpr std::int32_t ModifyGroup = 1019;
inline constexpr std::int32_t DeleteGroup = 1020;
inline constexpr std::int32_t AddMember = 1022;
inline constexpr std::int32_t ModifyMember = 1023;
inline constexpr std::int32_t DeleteMember = 1024;
inline constexpr std::int32_t GroupEntrust = 1026;
inline constexpr std::int32_t BatchWithdraw = 1027;
inline constexpr std::int32_t CheckProxyClient = 1058;
inline constexpr std::int32_t BatchReplace = 1061;
// The new order of a cancel-and-replace; its answer is the whole middleware message.
inline constexpr std::int32_t ReplaceEntrust = 1062;
inline constexpr std::int32_t SetProxyGroup = 1063;
inline constexpr std::int32_t AddProxyGroupAccount = 1064;
inline constexpr std::int32_t DeleteProxyGroupAccount = 1065;
inline constexpr std::int32_t QueryAgentEntrusts = 1511;
inline constexpr std::int32_t QueryEntrustDetails = 1524;
inline constexpr std::int32_t QueryGroupEntrusts = 1540;
inline constexpr std::int32_t QueryGroupTrades = 1541;

// Server condition orders (the condition-order library and the test peer).
inline constexpr std::int32_t PlaceCondition = 1090;
inline constexpr std::int32_t CancelCondition = 1091;
inline constexpr std::int32_t QueryConditions = 1092;

// Pushes and quotes (format 2).
inline constexpr std::int32_t PushCheck = 620000;
inline constexpr std::int32_t Subscribe = 620001;
inline constexpr std::int32_t Unsubscribe = 620002;
inline constexpr std::int32_t Push = 620003;
inline constexpr std::int32_t QuoteSnapshots = 620200;
inline constexpr std::int32_t ArbitQuoteSnapshots = 620201;
} // namespace ServerFunction
