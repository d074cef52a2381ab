#include "ContractChecksAsked.h"

#include <algorithm>

namespace {

QString CheckedCodeKey(const QString& code) {
    return code.trimmed().toUpper();
}

} // namespace

void ContractChecksAsked::Asked(const QString& code, std::uint32_t tick) {
    asked_.push_back({CheckedCodeKey(code), tick});
}

void ContractChecksAsked::Answered(const QString& code) {
    const QString key = CheckedCodeKey(code);
    const auto match = std::find_if(asked_.begin(), asked_.end(),
                                    [&](const Check& check) { return check.code == key; });
    if (match != asked_.end())
        asked_.erase(asked_.begin(), match + 1);
}

std::optional<QString> ContractChecksAsked::Refused(std::uint32_t tick) {
    while (!asked_.empty() && tick - asked_.front().tick > kLostAfterMs)
        asked_.pop_front();
    if (asked_.empty())
        return std::nullopt;
    QString code = asked_.front().code;
    asked_.pop_front();
    return code;
}
