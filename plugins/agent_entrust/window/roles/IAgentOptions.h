#pragma once

class QString;
struct AgentTradeSettings;

// The account's options and folder as the pages read and write them: the settings read
// from MyTrade.ini and the switches read from it when asked. The window implements it.
class IAgentOptions {
public:
    virtual const AgentTradeSettings& TradeSettings() const = 0;
    virtual QString TradeSettingsFile() const = 0;
    // The program folder and the trimmed fund account.
    virtual QString AccountFolder() const = 0;
    // A switch of [Param] (0/1, default off), read now.
    virtual bool TradeOption(const char* key) const = 0;
    // After a cancel of one order its data go back into the entry.
    virtual bool FillEntrust() const = 0;
    // A replacement keeps its lots.
    virtual bool WithdrawOnlyPrice() const = 0;
    virtual void SaveModiShowDetail(bool shown) = 0;

protected:
    ~IAgentOptions() = default;
};
