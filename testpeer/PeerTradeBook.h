#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "PeerTable.h"

// The simulated broker's orders, deals, positions, funds and money flow, read from
// testpeer/data/trades.txt, and the answers of the account queries from them. Lists
// page by position string in the order the request asks (PeerTable::Page). The
// history queries answer the records of earlier days within their date range.
class PeerTradeBook {
public:
    // The day's entrusts and deals carry no date; those of earlier days carry theirs.
    struct Entrust {
        std::string fundAccount, entrustNo, time, exchange, contract, bs, kp, price, lots, filled,
            status, futuresAccount, hedge;
        std::string date = {};
        std::string property = "0"; // futu_entrust_prop: limit, market, stop...
        std::string trigger = {};   // a stop order's trigger price
        std::string perHand = {};   // units per lot; empty: the file's records guess it
        std::string balance = {};   // the money of the fills; empty: price x filled lots
        std::string weave = "0";    // weave_type: a combination's kind
    };
    struct Deal {
        std::string fundAccount, dealNo, entrustNo, time, exchange, contract, bs, kp, price, lots,
            fee;
        std::string date = {};
    };
    struct Transfer {
        std::string fundAccount, date, serial, time, kind, status, amount, bank, money, remark;
    };
    struct Hold {
        std::string fundAccount, exchange, contract, bs, todayOpen, enable, real, averagePrice,
            margin, profit, floatProfit, futuresAccount, hedge;
    };
    struct Fund {
        std::string fundAccount, preRights, rights, enable, fetch, impawn, margin, frozen, drop,
            dropFloat, profit, profitFloat, exchangeMargin;
    };
    struct Flow {
        std::string fundAccount, serial, flag, name, occur, post, remark;
    };
    struct Arbit {
        std::string exchange, code;
    };

    static std::optional<PeerTradeBook> Load(const QString& fileName);
    static QString DefaultFile();

    // Nothing when the function is none of the book's queries.
    std::optional<PeerTable> Answer(int function, const std::string& fundAccount,
                                    const std::map<std::string, std::string>& fields) const;

    std::vector<Entrust> entrusts;
    std::vector<Deal> deals;
    std::vector<Entrust> pastEntrusts;
    std::vector<Deal> pastDeals;
    std::vector<Transfer> pastTransfers;
    std::vector<Hold> holds;
    std::vector<Fund> funds;
    std::vector<Flow> flows;
    std::vector<Arbit> arbits;
};
