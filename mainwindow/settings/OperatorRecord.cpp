/*
 * Keeps the strings behind the text references of a TROperator. A text field is named by its byte
 * offset, which is looked up in a table; the position found there also picks the owned string.
 * setText stores the string and writes its address into the record, and textAt follows that
 * address back. A copy of the record carries the same addresses, so it can be read only while this
 * object lives.
 */
#include "OperatorRecord.h"

#include <algorithm>
#include <cstring>

namespace {

// The texts other parts of the program write, in record order; the reserved
// ones stay null.
constexpr std::array<std::size_t, OperatorRecord::kTextCount> kTextFields = {
    offsetof(TROperator, branch_no),
    offsetof(TROperator, fund_account),
    offsetof(TROperator, client_name),
    offsetof(TROperator, CertKeyPassword),
    offsetof(TROperator, SiteStation),
    offsetof(TROperator, LocalStation),
    offsetof(TROperator, TradeServerAddress),
    offsetof(TROperator, PushServerAddress),
    offsetof(TROperator, TradeSafeLevel),
    offsetof(TROperator, TradeCommPwd),
    offsetof(TROperator, TradeCertFile),
    offsetof(TROperator, TradeCertPwd),
    offsetof(TROperator, PushSafeLevel),
    offsetof(TROperator, PushCommPwd),
    offsetof(TROperator, PushCertFile),
    offsetof(TROperator, PushCertPwd),
    offsetof(TROperator, PushLoginName),
    offsetof(TROperator, Caption),
    offsetof(TROperator, SystemNotice),
    offsetof(TROperator, IdentityText),
    offsetof(TROperator, MoveHint),
    offsetof(TROperator, fetch_balance),
    offsetof(TROperator, bk_lower_limit_out),
    offsetof(TROperator, company_id),
    offsetof(TROperator, key_id),
    offsetof(TROperator, CfmmcPassword),
    offsetof(TROperator, tabconfirm_flag),
    offsetof(TROperator, last_date),
    offsetof(TROperator, init_date),
    offsetof(TROperator, LastLoginAddress),
    offsetof(TROperator, LastLoginDate),
    offsetof(TROperator, LastLoginTime),
    offsetof(TROperator, ServerVersion),
    offsetof(TROperator, UpdateMode),
    offsetof(TROperator, ComponentVersions),
    offsetof(TROperator, RiskNoticeS),
    offsetof(TROperator, RiskNoticeT),
    offsetof(TROperator, risk_info),
};

// The position found doubles as the index into texts_: branch_no is 0, risk_info is 37. The -1 for
// other offsets keeps setText from writing an address over a number field.
int indexOfText(std::size_t fieldOffset) {
    const auto* found = std::find(kTextFields.begin(), kTextFields.end(), fieldOffset);
    return found == kTextFields.end() ? -1 : int(found - kTextFields.begin());
}

} // namespace

OperatorRecord::OperatorRecord() = default;

bool OperatorRecord::setText(std::size_t fieldOffset, const QString& value) {
    const int index = indexOfText(fieldOffset);
    if (index < 0)
        return false;
    // A field set again reuses its slot, so the address stays the same and record copies that
    // already hold it see the new text too.
    texts_[index] = value;
    // The record is packed: its references are copied in and out, never
    // dereferenced in place.
    const TROperatorText reference = &texts_[index];
    std::memcpy(reinterpret_cast<char*>(&record_) + fieldOffset, &reference, sizeof reference);
    return true;
}

QString OperatorRecord::textAt(const TROperator& record, std::size_t fieldOffset) {
    if (indexOfText(fieldOffset) < 0)
        return {};
    TROperatorText reference = nullptr;
    std::memcpy(&reference, reinterpret_cast<const char*>(&record) + fieldOffset, sizeof reference);
    return reference ? *reference : QString();
}

int OperatorRecord::number(std::size_t fieldOffset) const {
    bool ok = false;
    // " 20240105 " gives 20240105; an empty text or "12a" fails the conversion and gives 0.
    const int value = text(fieldOffset).trimmed().toInt(&ok);
    return ok ? value : 0;
}
