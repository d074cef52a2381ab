#pragma once

// The agent window's options from the account's MyTrade.ini ([Param] unless said
// otherwise). Until a file is read every option is off, not at its default.
struct AgentTradeSettings {
    bool UPDOWNTAB = false;
    bool LEFTRIGHTTAB = false;
    bool DonotClearLastEntrustData = false;
    bool DlClickWithDrawShowMessageBox = false;
    bool UseHexlune = false;
    bool UseQuickMode = false;
    bool ShfeMOrderToHLPrice = false;
    bool AutoJumpToQuery = false;
    bool UsePreEntrust = false;
    bool ModiShowDetail = false; // [CombineParam]
    bool SHFirstCloseToday = false;
    bool OpenDropTodayAndHis = false;
    bool ProxyAsk = false;
    int ProfitColor = 0; // [HoldProfitLose] Profit, decimal BGR
    int LoseColor = 0;   // [HoldProfitLose] Lose
    bool ShowErrorMsg = false;
};
