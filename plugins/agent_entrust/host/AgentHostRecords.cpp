/*
 * Reads the host's login record and settings block through the two pointers given to Attach. Each
 * getter goes back to the host's memory, so a change made there shows at the next call, and both
 * blocks must outlive their use here. A missing block is no error: texts come back empty, numbers
 * 0 and flags false. The one setter writes straight into the host's block.
 */
#include "AgentHostRecords.h"

#include "FixedText.h"
#include "PluginUserInfo.h"
#include "TDLLInitParam.h"

std::string AgentHostRecords::FundAccount() const {
    return user_ ? FixedText::readTrimmed(user_->fundAccount) : std::string();
}

std::string AgentHostRecords::Password() const {
    return user_ ? FixedText::readTrimmed(user_->password) : std::string();
}

std::string AgentHostRecords::Station() const {
    return user_ ? FixedText::readTrimmed(user_->opStation) : std::string();
}

std::string AgentHostRecords::BranchNo() const {
    return settings_ ? FixedText::readTrimmed(settings_->branch_no) : std::string();
}

std::string AgentHostRecords::CheckValue() const {
    return settings_ ? FixedText::readTrimmed(settings_->check_field) : std::string();
}

// 0 also stands for a missing settings block; a caller who must tell the two apart asks IsAttached
// first.
std::int32_t AgentHostRecords::BillDate() const {
    return settings_ ? settings_->BillDate : 0;
}

bool AgentHostRecords::ShowLevelPrice() const {
    return settings_ && settings_->ShowLevelPrice != 0;
}

std::int32_t AgentHostRecords::MonthBillQueryType() const {
    return settings_ ? settings_->MonthBillQueryType : 0;
}

bool AgentHostRecords::ReverseButtonsEnabled() const {
    return settings_ && settings_->Operator.ReversePositionEnabled != 0;
}

bool AgentHostRecords::QuickDropNeedConfirm() const {
    return settings_ && settings_->Operator.QuickDropNeedConfirm != 0;
}

bool AgentHostRecords::DopOpenNeedConfirm() const {
    return settings_ && settings_->Operator.DopOpenNeedConfirm != 0;
}

bool AgentHostRecords::QuickDropOpenNeedConfirm() const {
    return settings_ && settings_->Operator.QuickDropOpenNeedConfirm != 0;
}

// Without settings this is 0, the value for opening only after the close fills.
std::int32_t AgentHostRecords::DropOpenType() const {
    return settings_ ? settings_->Operator.DropOpenType : 0;
}

// The right to open without a bill outranks the bill's state, so it is tested first and the state
// is then not read.
bool AgentHostRecords::BillBlocksOpening() const {
    if (!settings_ || settings_->Operator.OpenWithoutBillRight != 0)
        return false;
    // The host holds this text by pointer, and a null one does not block. Surrounding blanks are
    // ignored: " 1 " blocks, while "01" or an empty text does not.
    const QString* state = settings_->Operator.tabconfirm_flag;
    return state && state->trimmed() == QLatin1String("1");
}

bool AgentHostRecords::FillEntrust() const {
    return settings_ && settings_->Operator.FillEntrust != 0;
}

bool AgentHostRecords::AutoToStable() const {
    return settings_ && settings_->Operator.AutoToStable != 0;
}

bool AgentHostRecords::FollowAsLastPrice() const {
    return settings_ && settings_->Operator.FollowAsLastPrice != 0;
}

// The caller gets a list of its own, which does not follow later changes in the host's list.
QStringList AgentHostRecords::ContractList() const {
    return settings_ && settings_->ContractList ? *settings_->ContractList : QStringList();
}

// The range test must stand before the array access; an index such as 4 or -1 gives false.
bool AgentHostRecords::CommFiledFlag(int index) const {
    return settings_ && index >= 0 && index < 4 && settings_->CommFiledFlags[index] != 0;
}

bool AgentHostRecords::RiskRatioInverted() const {
    return settings_ && settings_->Operator.RiskRatioInverted != 0;
}

bool AgentHostRecords::WithdrawOnlyPrice() const {
    return settings_ && settings_->Operator.WithdrawOnlyPrice != 0;
}

// Stores exactly 1 or 0. Without settings the call has no effect, and WithdrawOnlyPrice goes on
// returning false.
void AgentHostRecords::SetWithdrawOnlyPrice(bool on) {
    if (settings_)
        settings_->Operator.WithdrawOnlyPrice = on ? 1 : 0;
}
