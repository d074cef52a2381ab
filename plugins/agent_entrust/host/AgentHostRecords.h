#pragma once

#include <cstdint>
#include <string>

#include <QStringList>

struct PluginUserInfo;
struct TDLLInitParam;

// The host's login record and settings block, kept by address (never copied) and read
// whenever a value is needed. Texts are read bounded by their fields and trimmed.
class AgentHostRecords {
public:
    void Attach(const PluginUserInfo* user, TDLLInitParam* settings) {
        user_ = user;
        settings_ = settings;
    }
    bool IsAttached() const { return user_ && settings_; }

    std::string FundAccount() const;
    std::string Password() const;
    std::string Station() const;
    std::string BranchNo() const;
    std::string CheckValue() const;
    std::int32_t BillDate() const;
    // The settings block's type of the monthly bill query.
    std::int32_t MonthBillQueryType() const;
    bool ShowLevelPrice() const;
    bool ReverseButtonsEnabled() const;
    // Confirmations of the position operations (quick close, reverse open, market
    // reverse), and whether a reverse opens after its close fills (0) or at once (1).
    bool QuickDropNeedConfirm() const;
    bool DopOpenNeedConfirm() const;
    bool QuickDropOpenNeedConfirm() const;
    std::int32_t DropOpenType() const;
    // The day's bill waits for confirmation and the client may not open before it.
    bool BillBlocksOpening() const;
    bool FillEntrust() const;
    // The operator's price options: an edited follow price turns fixed; the follow price
    // is the last price rather than the opposite best price.
    bool AutoToStable() const;
    bool FollowAsLastPrice() const;
    // The host's contract list, one margin-file line per contract.
    QStringList ContractList() const;
    // Character `index` (0 to 3) of the host's CommFiled option is "1".
    bool CommFiledFlag(int index) const;
    // The risk ratios are shown inverted (equity over margin).
    bool RiskRatioInverted() const;
    // The one byte the plug-in writes into the host's settings block.
    void SetWithdrawOnlyPrice(bool on);
    bool WithdrawOnlyPrice() const;

private:
    const PluginUserInfo* user_ = nullptr;
    TDLLInitParam* settings_ = nullptr;
};
