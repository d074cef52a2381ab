#pragma once

#include <vector>

#include <QString>

#include "ModuleLibrary.h"

class ILibraryPages;
class IOutsideLink;
class ITradeCard;
struct THqData;

// The trade card library c_fostrel.so in the quote page "交易卡": cards of prepared
// orders; a card action asks the host to fill the order entry, send the card or close
// its position.
class TradeCardManager final : public ModuleLibrary {
public:
    static constexpr const char* FileName = "c_fostrel.so";
    static constexpr int Marker = -999966;

    TradeCardManager(IOutsideRecords& records, IOutsideMessages& messages, ILibraryPages& pages,
                     IOutsideLink& link, ITradeCard& card);

    bool LoadPlugin();
    // The quote text of a card: code ";" side ";" price ";" price ";" up ";" down ";".
    static QString CardText(const QString& card);

    // One close order of a card: its open/close code, its lots and the sender's mode.
    struct CloseOrder {
        QString kp;
        long long lots;
        int mode;
    };
    // A card's close action (fields 9, 10 and 11: today's, older and total lots).
    struct ClosePlan {
        bool cancelPending = false; // part of the position is held by pending close orders
        std::vector<CloseOrder> orders;
    };
    static ClosePlan PlanClose(const QString& card);

protected:
    void PluginCallback(void* data, std::intptr_t length, int code, std::intptr_t flag) override;

private:
    ILibraryPages& pages_;
    IOutsideLink& link_;
    ITradeCard& card_;
};
