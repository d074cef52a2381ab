#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PeerOrderBook.h"

// The server condition orders of the simulated counter: function 1090 places one, 1091
// cancels one and 1092 lists an account's. Each change is reported as a condition-order
// push whose raw data is GBK text "状态=...;委托号=...;合约=...". A waiting condition
// whose contract's last price reaches its trigger price places its order. Any thread.
class PeerConditionBook {
public:
    struct Condition {
        int sysNo = 0;
        std::string account;
        std::string code;
        std::string bs;
        std::string kp;
        std::string type; // "1" last price >= trigger, "2" <=
        double trigger = 0;
        std::string price;
        std::string amount;
        std::string status = "已提交";
    };
    // A condition-order push for the account's subscribers.
    struct Push {
        std::string account;
        int sysNo = 0;
        std::string raw; // GBK
    };
    // The order fields of a triggered condition; the book of orders places it.
    struct Triggered {
        int sysNo = 0;
        std::string account;
        std::map<std::string, std::string> orderFields;
    };

    // Nothing for a function that is not the book's; pushes the answer causes go to
    // `pushes`.
    std::optional<PeerOrderBook::Reply> Answer(int functionNo, const std::string& account,
                                               const std::map<std::string, std::string>& fields,
                                               std::vector<Push>& pushes);
    // The waiting conditions that `lastPrice` meets, marked as triggered.
    std::vector<Triggered>
    Check(const std::function<std::optional<double>(const std::string&)>& lastPrice);
    // After the order of a triggered condition was placed (or refused).
    Push Placed(int sysNo, bool accepted, const std::string& entrustNoOrError);
    std::vector<Condition> Conditions(const std::string& account) const;

private:
    static Push PushOf(const Condition& condition, const std::string& extra = std::string());

    // Guards everything below.
    mutable std::mutex conditionLock_;
    std::vector<Condition> conditions_;
    int nextSysNo_ = 1;
};
