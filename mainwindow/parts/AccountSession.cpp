/*
 * Holds what a login leaves behind and serves it to the links, the bill handling and the window.
 * Operator texts and flags are asked for by enum; two tables turn the enum into a byte offset in
 * TROperator, and the accessors read or write there under operatorLock_. Flags without a place in
 * the record go to windowFlags_, and the check value shares the same lock. The head of each
 * request comes from the separate login record userInfo_.
 */
#include "AccountSession.h"

#include <cstddef>
#include <cstring>
#include <optional>

#include <QFile>

#include "IniFile.h"
#include "QueryInput.h"
#include "TradeSettings.h"

namespace {

// The offset is the key that OperatorRecord::text and setText take, so one pair of accessors
// serves all the listed texts. An OperatorField without a row here reads as empty, and writes to
// it are dropped without a sign.
struct FieldOffset {
    OperatorField field;
    std::size_t offset;
};

// Where each operator text of the links and handlers lives in TROperator.
constexpr FieldOffset kOperatorTexts[] = {
    {OperatorField::BranchNo, offsetof(TROperator, branch_no)},
    {OperatorField::FundAccount, offsetof(TROperator, fund_account)},
    {OperatorField::ClientName, offsetof(TROperator, client_name)},
    {OperatorField::SiteStation, offsetof(TROperator, SiteStation)},
    {OperatorField::LocalStation, offsetof(TROperator, LocalStation)},
    {OperatorField::TradeServer, offsetof(TROperator, TradeServerAddress)},
    {OperatorField::PushServer, offsetof(TROperator, PushServerAddress)},
    {OperatorField::TradeSafeLevel, offsetof(TROperator, TradeSafeLevel)},
    {OperatorField::TradeCommPwd, offsetof(TROperator, TradeCommPwd)},
    {OperatorField::TradeCertFile, offsetof(TROperator, TradeCertFile)},
    {OperatorField::TradeCertPwd, offsetof(TROperator, TradeCertPwd)},
    {OperatorField::PushSafeLevel, offsetof(TROperator, PushSafeLevel)},
    {OperatorField::PushCommPwd, offsetof(TROperator, PushCommPwd)},
    {OperatorField::PushCertFile, offsetof(TROperator, PushCertFile)},
    {OperatorField::PushCertPwd, offsetof(TROperator, PushCertPwd)},
    {OperatorField::PushLoginName, offsetof(TROperator, PushLoginName)},
    {OperatorField::TabConfirmFlag, offsetof(TROperator, tabconfirm_flag)},
    {OperatorField::InitDate, offsetof(TROperator, init_date)},
    {OperatorField::LastDate, offsetof(TROperator, last_date)},
    {OperatorField::RiskInfo, offsetof(TROperator, risk_info)},
    {OperatorField::SystemNotice, offsetof(TROperator, SystemNotice)},
    {OperatorField::IdentityText, offsetof(TROperator, IdentityText)},
    {OperatorField::LastLoginAddress, offsetof(TROperator, LastLoginAddress)},
    {OperatorField::LastLoginDate, offsetof(TROperator, LastLoginDate)},
    {OperatorField::LastLoginTime, offsetof(TROperator, LastLoginTime)},
    {OperatorField::CompanyId, offsetof(TROperator, company_id)},
    {OperatorField::KeyId, offsetof(TROperator, key_id)},
    {OperatorField::CfmmcPasswd, offsetof(TROperator, CfmmcPassword)},
    {OperatorField::FetchBalance, offsetof(TROperator, fetch_balance)},
    {OperatorField::BkLowerLimitOut, offsetof(TROperator, bk_lower_limit_out)},
    {OperatorField::CertKeyPassword, offsetof(TROperator, CertKeyPassword)},
};

struct FlagOffset {
    OperatorFlag flag;
    std::size_t offset;
};

// These members are accessed as one raw byte each, nonzero meaning set, so a member added here has
// to be a single byte wide. A flag left out still works, but is kept in windowFlags_ instead of
// the record.
constexpr FlagOffset kOperatorFlags[] = {
    {OperatorFlag::BankTransferRight, offsetof(TROperator, BankTransferRight)},
    {OperatorFlag::QuoteRight, offsetof(TROperator, QuoteRight)},
    {OperatorFlag::CertificateRequired, offsetof(TROperator, CertRequired)},
    {OperatorFlag::AgentRight, offsetof(TROperator, AgentRight)},
    {OperatorFlag::GeneralEntrustRight, offsetof(TROperator, GeneralEntrustRight)},
    {OperatorFlag::UnifiedAuthRight, offsetof(TROperator, UnifiedAuthRight)},
    {OperatorFlag::BatchOrderRight, offsetof(TROperator, BatchOrderRight)},
    {OperatorFlag::ConditionClientRight, offsetof(TROperator, ClientConditionRight)},
    {OperatorFlag::ServerConditionRight, offsetof(TROperator, ServerConditionRight)},
    {OperatorFlag::OpenWithoutBillRight, offsetof(TROperator, OpenWithoutBillRight)},
};

// The result is optional because 0 is a valid offset, that of the record's first member, and could
// not stand for "not found".
std::optional<std::size_t> textOffsetOf(OperatorField field) {
    for (const FieldOffset& entry : kOperatorTexts)
        if (entry.field == field)
            return entry.offset;
    return std::nullopt;
}

// Here nullopt is no failure: it sends OperatorFlagSet and SetOperatorFlag to windowFlags_.
std::optional<std::size_t> flagOffsetOf(OperatorFlag flag) {
    for (const FlagOffset& entry : kOperatorFlags)
        if (entry.flag == flag)
            return entry.offset;
    return std::nullopt;
}

} // namespace

AccountSession::AccountSession() = default;

// Defined here, where TradeSettings is complete: the header only forward-declares it, and
// unique_ptr needs the full type to delete it.
AccountSession::~AccountSession() = default;

// Stores a fresh copy and destroys the previous one, so a pointer taken earlier from Settings()
// dangles after this call and has to be fetched again.
void AccountSession::SetSettings(const TradeSettings& settings) {
    settings_ = std::make_unique<TradeSettings>(settings);
}

std::string AccountSession::OperatorText(OperatorField field) const {
    const auto offset = textOffsetOf(field);
    if (!offset)
        return {};
    // The text is converted while the lock is held, so the caller gets its own copy that a later
    // write cannot change.
    std::lock_guard lock(operatorLock_);
    return operator_.text(*offset).toStdString();
}

void AccountSession::SetOperatorText(OperatorField field, const std::string& value) {
    const auto offset = textOffsetOf(field);
    if (!offset)
        return;
    std::lock_guard lock(operatorLock_);
    operator_.setText(*offset, QString::fromStdString(value));
}

// The record decides for flags that have an offset, the map for the others; a map flag that was
// never set reads as false. The lookup uses find because operator[] would insert and cannot be
// used in a const method.
bool AccountSession::OperatorFlagSet(OperatorFlag flag) const {
    std::lock_guard lock(operatorLock_);
    if (const auto offset = flagOffsetOf(flag))
        return reinterpret_cast<const std::uint8_t*>(&operator_.record())[*offset] != 0;
    const auto found = windowFlags_.find(flag);
    return found != windowFlags_.end() && found->second;
}

// Makes the same choice between record and map as OperatorFlagSet, so a flag is read back from
// where it was written.
void AccountSession::SetOperatorFlag(OperatorFlag flag, bool value) {
    std::lock_guard lock(operatorLock_);
    if (const auto offset = flagOffsetOf(flag))
        reinterpret_cast<std::uint8_t*>(&operator_.record())[*offset] = value ? 1 : 0;
    else
        windowFlags_[flag] = value;
}

std::string AccountSession::CheckValue() const {
    std::lock_guard lock(operatorLock_);
    return checkValue_;
}

void AccountSession::SetCheckValue(const std::string& value) {
    std::lock_guard lock(operatorLock_);
    checkValue_ = value;
}

// The ports are read as the links are configured, without the operator lock.
std::uint16_t AccountSession::TradePort() const {
    // The cast keeps the low 16 bits: a stored 65537 would come out as 1.
    return static_cast<std::uint16_t>(operator_.record().TradeServerPort);
}

std::uint16_t AccountSession::PushPort() const {
    return static_cast<std::uint16_t>(operator_.record().PushServerPort);
}

// Builds a new IniFile on each call and keeps no result here. A missing key gives "1" as well,
// through the default passed to readString.
std::string AccountSession::LoginType() const {
    if (!QFile::exists(ClientIniPath()))
        return "1";
    return IniFile(ClientIniPath())
        .readString(QStringLiteral("LoginType"), QStringLiteral("Type"), QStringLiteral("1"))
        .toStdString();
}

// Just the exact text "1" counts as unconfirmed; an empty field reads as confirmed. The lock is
// taken inside OperatorText and is not recursive, so this must not be called while holding it.
bool AccountSession::BillUnconfirmed() const {
    return OperatorText(OperatorField::TabConfirmFlag) == "1";
}

bool AccountSession::OpenWithoutBillRight() const {
    return OperatorFlagSet(OperatorFlag::OpenWithoutBillRight);
}

// The array references fix the sizes at compile time, so sizeof below yields 16, 16 and 40 rather
// than the size of a pointer.
void AccountSession::FillOrderHead(char (&fundAccount)[16], char (&password)[16],
                                   char (&opStation)[40]) const {
    // Whole fields are copied, including whatever follows a terminator, and no terminator is
    // added.
    std::memcpy(fundAccount, userInfo_.fundAccount, sizeof fundAccount);
    std::memcpy(password, userInfo_.password, sizeof password);
    std::memcpy(opStation, userInfo_.opStation, sizeof opStation);
}

QueryInput AccountSession::NewQuery() const {
    // The braces blank the record first, so fields the caller does not fill go out empty instead
    // of holding stray bytes.
    QueryInput input{};
    FillOrderHead(input.fundAccount, input.password, input.opStation);
    return input;
}

bool AccountSession::StayOnTop() const {
    return operator_.record().StayOnTop != 0;
}
