/*
 * Pairs each contract check with whoever asked it, so that an answer reaches its asker alone.
 * Asked notes a check with its tick and account, Waiting looks without changing anything, and
 * Answered or Refused takes a check out of the same list.
 */
#include "ContractCheckOwners.h"

#include <algorithm>
#include <cstdint>

#include <QString>

#include "ClockService.h"

void ContractCheckOwners::Asked(Owner owner, const std::string& code, const std::string& account) {
    checks_.Asked(QString::fromStdString(code), ClockService::current().tickCount(),
                  {owner, account});
}

bool ContractCheckOwners::Waiting(Owner owner, const std::string& code,
                                  const std::string& account) const {
    constexpr std::uint32_t kAnswerTimeMs = 5000;
    const QString key = ContractCheckKey(QString::fromStdString(code));
    const std::uint32_t now = ClockService::current().tickCount();
    const auto& waiting = checks_.Waiting();
    // A check 4999 ms old still counts, one of 5000 ms does not. This call leaves it in the list
    // all the same, so a late answer can still find its owner.
    return std::any_of(waiting.begin(), waiting.end(), [&](const auto& check) {
        return check.asker.owner == owner && check.code == key && check.asker.account == account &&
               now - check.tick < kAnswerTimeMs;
    });
}

std::optional<ContractCheckOwners::Owner> ContractCheckOwners::Answered(const std::string& code) {
    const QString key = ContractCheckKey(QString::fromStdString(code));
    const auto check = key.isEmpty() ? checks_.TakeOldest() : checks_.Answered(key);
    if (!check)
        return std::nullopt;
    return check->asker.owner;
}

std::optional<ContractCheckOwners::Refusal> ContractCheckOwners::Refused() {
    // At any age: a check is noted only while the trade link is up.
    const auto check = checks_.TakeOldest();
    if (!check)
        return std::nullopt;
    return Refusal{check->asker.owner, check->code.toStdString()};
}
