#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "PeerData.h"

// The simulated counter's orders, positions and money per account: it answers
// the contract check 1002, the price check 1003, the order 1004, the cancel 1005,
// the combination order 1055 and the cancel-all 1059. Any thread.
class PeerOrderBook {
public:
    struct Reply {
        bool accepted = true;
        std::vector<std::string> fields;
        std::vector<std::vector<std::string>> rows;
        std::string errorNo; // a refusal's
        std::string errorInfo;
    };
    struct Position {
        long long longLots = 0;
        long long shortLots = 0;
        long long longToday = 0;
        long long shortToday = 0;
    };
    struct Entrust {
        int entrustNo = 0;
        std::string fundAccount;
        std::string code;
        std::string bs;
        std::string kp;
        double price = 0;
        long long lots = 0;
        char status = '2'; // 已报
    };

    static constexpr double StartMoney = 1000000;

    explicit PeerOrderBook(const std::vector<PeerContract>& contracts);

    // Nothing for a function the book does not answer.
    std::optional<Reply> Answer(int functionNo, const std::string& fundAccount,
                                const std::map<std::string, std::string>& fields);

    void SetPosition(const std::string& fundAccount, const std::string& code, Position position);
    std::vector<Entrust> Entrusts(const std::string& fundAccount) const;

private:
    const PeerContract* FindContract(const std::string& code) const;
    Reply CheckContract(const std::string& account, const std::string& code);
    Reply PlaceEntrust(const std::string& account, const std::map<std::string, std::string>& f);
    Reply Withdraw(const std::string& account, const std::string& entrustNo);

    std::vector<PeerContract> contracts_;
    // Guards entrusts, positions, money and the next entrust number.
    mutable std::mutex bookLock_;
    std::vector<Entrust> entrusts_;
    std::map<std::pair<std::string, std::string>, Position> positions_;
    std::map<std::string, double> frozenMoney_;
    int nextEntrustNo_ = 1001;
};
