#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "PeerData.h"
#include "PeerMarket.h"
#include "PeerOrderRules.h"
#include "PeerTradeBook.h"

// The simulated counter's orders, positions and money per account, with the market
// that fills them (PeerOrderRules): it answers the contract check 1002, the price check
// 1003, the order 1004, the cancel 1005, the combination order 1055, the cancel-all 1059
// and the account queries (orders, deals, positions, funds...) from one book, so that
// what the returns report and what the queries show agree. The orders of the trade
// records stand in the book like its own. Any thread.
class PeerOrderBook {
public:
    struct Position {
        long long longLots = 0;
        long long shortLots = 0;
        long long longToday = 0;
        long long shortToday = 0;
        double longAverage = 0;
        double shortAverage = 0;
    };
    struct Entrust {
        int entrustNo = 0;
        std::string fundAccount;
        std::string exchange;
        std::string code;
        std::string bs;
        std::string kp;
        std::string hedge = "0";
        std::string futuresAccount;
        std::string time;
        double price = 0;
        long long lots = 0;
        long long filled = 0;
        long long withdrawn = 0;
        double frozenMargin = 0; // of the lots still open
        char status = '2';       // 已报
        int batchNo = 0;         // an agent's batch, which its returns name
        char property = '0';     // futu_entrust_prop: PeerOrderRules::Type
        double trigger = 0;      // of a stop-loss or take-profit order
        bool waiting = false;    // such an order before its trigger
        double fillMoney = 0;    // the fills' prices times their lots
        // A combination of two contracts: its first leg is code and trades as bs, the
        // second the other way; its price is the first leg's less the second's.
        std::string secondCode;
        std::string arbitCode; // what its rows name it
        std::string weaveType = "0";
    };
    // A change of one order that its account's returns report.
    struct ReturnEvent {
        Entrust entrust; // as after the change
        bool fill = false;
        std::string dealNo;
        double fillPrice = 0;
        long long fillLots = 0;
    };
    struct Reply {
        bool accepted = true;
        std::vector<std::string> fields;
        std::vector<std::vector<std::string>> rows;
        std::string errorNo; // a refusal's
        std::string errorInfo;
        std::vector<ReturnEvent> returns;

        static Reply refusal(std::string errorNo, std::string errorInfo);
        static Reply table(std::vector<std::string> fields,
                           std::vector<std::vector<std::string>> rows);
    };

    static constexpr double StartMoney = 1000000;

    PeerOrderBook(const PeerData& data, PeerTradeBook records);

    // Nothing for a function the book does not answer.
    std::optional<Reply> Answer(int functionNo, const std::string& fundAccount,
                                const std::map<std::string, std::string>& fields);

    void SetPosition(const std::string& fundAccount, const std::string& code, Position position);
    Position PositionOf(const std::string& fundAccount, const std::string& code) const;
    // Money into (above 0) or out of (below 0) the account, as a bank transfer moves
    // it, with its row in the money flow; false, and nothing moved, when more would
    // leave than the account may fetch.
    bool MoveMoney(const std::string& fundAccount, double amount, const std::string& flowName);
    // What the account may fetch now.
    double FetchBalance(const std::string& fundAccount);
    std::vector<Entrust> Entrusts(const std::string& fundAccount) const;

    // The market: a step of every walk, or one contract moved to a price, then the
    // resting orders the new price crosses are filled at their limit price, and the
    // stop orders it sets off meet the market.
    void SeedMarket(std::uint32_t seed);
    std::vector<ReturnEvent> StepMarket();
    std::vector<ReturnEvent> SetMarketPrice(const std::string& code, double price);
    // At most this many lots of an order of the contract fill per crossing, so that an
    // order can stand partly filled ("7"); 0 fills an order at once.
    void SetFillLimit(const std::string& code, long long lots);
    std::optional<PeerMarket::Tick> Quote(const std::string& code) const;
    std::optional<PeerMarket::ArbitTick> ArbitQuote(const std::string& code);
    std::vector<std::string> MarketCodes() const;
    std::vector<std::string> ArbitCodes() const;

private:
    struct Money {
        double staticRights = StartMoney; // before the positions' floating profit
        double frozen = 0;
        double closeProfit = 0;
    };

    const PeerContract* FindContract(const std::string& code) const;
    // Lots of one side of a position that open close orders leave free: today's, and
    // all of them.
    struct FreeLots {
        long long today = 0;
        long long total = 0;
    };

    Reply CheckContract(const std::string& account, const std::string& code);
    // Without a type, a price of 0 is an order at the market, any other a limit order.
    Reply PlaceEntrust(const std::string& account, const std::map<std::string, std::string>& f,
                       std::optional<PeerOrderRules::Type> type = std::nullopt);
    // Function 1055 of one contract: every order type of the general entrust window.
    Reply PlaceGeneralEntrust(const std::string& account,
                              const std::map<std::string, std::string>& fields);
    // The combination of two contracts of one exchange: its code and price limits.
    struct Combination {
        std::string code;
        const PeerContract* first = nullptr;
        const PeerContract* second = nullptr;
        double upper = 0;
        double lower = 0;
    };
    // The refusal when the pair is none.
    std::variant<Combination, Reply> CombinationOf(const std::string& first,
                                                   const std::string& second) const;
    // Function 1054.
    Reply ArbitContract(const std::string& first, const std::string& second);
    // Function 1055 of two contracts: a spread or a swap, a limit order on the combination.
    Reply PlaceCombination(const std::string& account,
                           const std::map<std::string, std::string>& fields);
    // The client's trading code at the exchange: the one the order names, or else the
    // client's main code there; the refusal when there is none.
    std::variant<std::string, Reply> TradingCodeOf(const std::string& account,
                                                   const std::string& exchange,
                                                   const std::string& named) const;
    Reply Withdraw(const std::string& account, const std::string& entrustNo);
    Reply WithdrawAll(const std::string& account);
    // With bookLock_ held.
    ReturnEvent Cancel(Entrust& entrust);
    std::vector<ReturnEvent> Match();
    // An order arriving, or a stop order's trigger: what the market gives it now.
    std::vector<ReturnEvent> Execute(Entrust& entrust, const PeerMarket::Tick& tick);
    ReturnEvent Fill(Entrust& entrust, long long lots, double price);
    // Both legs at their prices, each with its deal and fill return.
    std::vector<ReturnEvent> FillCombination(Entrust& entrust, long long lots,
                                             const PeerOrderRules::LegPrices& prices);
    // One leg's lots into its position and the money, with the deal's row; gives the
    // deal number.
    std::string FillLeg(const Entrust& entrust, const std::string& code, const std::string& bs,
                        long long lots, double price);
    // The order's side of a fill: its lots, money, frozen margin and status.
    void CountFill(Entrust& entrust, long long lots, double price);
    // A checked order into the book; its answer carries its status return and what it
    // met as it arrived (the tick of its one contract).
    Reply Book(const Entrust& entrust, const PeerMarket::Tick& tick);
    // A combination arriving, or resting when the market moves.
    std::vector<ReturnEvent> ExecuteCombination(Entrust& entrust, bool arriving);
    long long FillableLots(const Entrust& entrust) const;
    FreeLots FreeOf(const std::string& account, const std::string& code, bool longSide) const;
    double MarginOf(const PeerContract& contract, double price, long long lots) const;
    // The order's row in the records, and its contract's positions and its money.
    void Record(const Entrust& entrust);
    void RecordHolds(const std::string& account, const std::string& code);
    // Rewrites the account's fund row from the book; gives the usable money.
    double RecordFund(const std::string& account);
    void MarkToMarket();

    PeerData data_;
    // Guards everything below.
    mutable std::mutex bookLock_;
    PeerTradeBook records_;
    PeerMarket market_;
    std::vector<Entrust> entrusts_;
    std::map<std::pair<std::string, std::string>, Position> positions_;
    std::map<std::string, Money> money_;
    std::map<std::string, long long> fillLimits_;
    int nextEntrustNo_ = 1001;
    int nextDealNo_ = 7001;
};
