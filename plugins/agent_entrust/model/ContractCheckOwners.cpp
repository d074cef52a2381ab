#include "ContractCheckOwners.h"

#include <algorithm>
#include <cctype>

#include "FixedText.h"

namespace {

std::string ContractKey(const std::string& code) {
    std::string key = FixedText::trim(code);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key;
}

} // namespace

void ContractCheckOwners::Asked(Owner owner, const std::string& code, const std::string& account) {
    asked_.push_back({owner, ContractKey(code), account, std::chrono::steady_clock::now()});
}

bool ContractCheckOwners::Waiting(Owner owner, const std::string& code,
                                  const std::string& account) const {
    constexpr auto AnswerTime = std::chrono::seconds(5);
    const std::string key = ContractKey(code);
    const auto recent = std::chrono::steady_clock::now() - AnswerTime;
    return std::any_of(asked_.begin(), asked_.end(), [&](const Check& check) {
        return check.owner == owner && check.code == key && check.account == account &&
               check.when > recent;
    });
}

std::optional<ContractCheckOwners::Owner> ContractCheckOwners::Answered(const std::string& code) {
    const std::string key = ContractKey(code);
    const auto match = key.empty()
                           ? asked_.begin()
                           : std::find_if(asked_.begin(), asked_.end(),
                                          [&](const Check& check) { return check.code == key; });
    if (match == asked_.end())
        return std::nullopt;
    const Owner owner = match->owner;
    asked_.erase(asked_.begin(), match + 1);
    return owner;
}

std::optional<ContractCheckOwners::Refusal> ContractCheckOwners::Refused() {
    if (asked_.empty())
        return std::nullopt;
    Refusal refusal{asked_.front().owner, asked_.front().code};
    asked_.pop_front();
    return refusal;
}
