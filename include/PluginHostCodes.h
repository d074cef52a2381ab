#pragma once

#include <cstdint>

// The codes of the plug-in interface (PluginInterface.h). A code of 0 or above that
// a library passes to SendCall is the function number of a request to send; the
// negative ones below are host services. Through DllModuleDeal the host sends the
// host commands below, and answers under their function numbers.

// SendCall (context, data, length, code, flag): services of the host.
namespace PluginService {
// What the next request, an order the plug-in sends on its own (a replacement, a reverse's
// open) or of many clients, is for: told with it when its fate is unknown. data = text.
inline constexpr std::int32_t OrderPurpose = -2033;
inline constexpr std::int32_t ReloadParkedOrders = -2030; // PreEntrust.xml into the list
inline constexpr std::int32_t ShowParkedOrderPage = -2029;
// data = code text, length = address of the caller's ContractQuoteRecord.
inline constexpr std::int32_t CheckContract = -2028;
// data = buffer holding the code, length = its size; receives "F1" to "F4".
inline constexpr std::int32_t ContractExchange = -2022;
inline constexpr std::int32_t QuoteOfContract = -2020; // data = PriceLinkQuote
inline constexpr std::int32_t UnionAccessDone = -2019; // data = the authentication id
inline constexpr std::int32_t EndProgram = -2018;
inline constexpr std::int32_t ShowEntrustPage = -2016;
inline constexpr std::int32_t ShowCombinationQuotes = -2015;
inline constexpr std::int32_t SubscribeQuotes = -2014; // comma-separated codes
inline constexpr std::int32_t BillConfirmed = -2013;
inline constexpr std::int32_t LevelPriceBox = -2012; // flag 1 tick, 0 clear
inline constexpr std::int32_t ShowContract = -2011;
inline constexpr std::int32_t EventSound = -2010; // the status character in place of data
inline constexpr std::int32_t Resubscribe = -2008;
inline constexpr std::int32_t PushAccounts = -2007; // flag = client account, data = branch
// "HH:MM:SS ZZZ ->" and a text; flag -1 error, 0 order log only, 1 notice, -2 an error the
// user must look into (a follow-up given up), which stays until the user acts.
inline constexpr std::int32_t PluginMessage = -2006;
inline constexpr std::int32_t RefreshTradePage = -2002;
inline constexpr std::int32_t MessageLineSuccess = -2001;
inline constexpr std::int32_t MessageLineError = -2000;
} // namespace PluginService

// DllModuleDeal (data, length, code, flag): commands of the host.
namespace PluginCommand {
inline constexpr std::int32_t OrderChannel = -2032;    // the op_entrust_way text
inline constexpr std::int32_t FillParkedOrder = -2031; // ';'-separated parked order
inline constexpr std::int32_t ListAddress = -2027;     // module libraries: a host list
inline constexpr std::int32_t StatusColours = -2026;   // module libraries: 17 colours
inline constexpr std::int32_t ShortcutList = -2025;    // module libraries: a shortcut list
inline constexpr std::int32_t PushLinkState = -2024;   // flag 1 up, 0 down
inline constexpr std::int32_t TradeLinkState = -2023;  // flag 1 up, 0 down
inline constexpr std::int32_t FillPosition = -2021;    // '|'-separated position text
inline constexpr std::int32_t StayOnTop = -2017;       // flag = the new state
inline constexpr std::int32_t Return = -2009;          // 248-byte record; flag 0 status, 1 fill
inline constexpr std::int32_t Quote = -2005;           // THqData (312) or TArbitHqData (128)
inline constexpr std::int32_t FillQuote = -2004;       // ';'-separated quote text
inline constexpr std::int32_t ReloadSettings = -2003;
inline constexpr std::int32_t ClearOrRefresh = -2002; // the plug-in gives it its meaning
inline constexpr std::int32_t FitParent = -1;
inline constexpr std::int32_t ShowLevelRow = 0;   // data = quote grid variable, flag = row
inline constexpr std::int32_t MoveOrderPanel = 1; // data = mini window variable, flag 0 in
} // namespace PluginCommand
