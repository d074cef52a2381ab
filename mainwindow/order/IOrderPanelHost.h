#pragma once

#include <vector>

#include <QString>
#include <QStringList>

#include "OrderInput.h"
#include "TradingCodeEntry.h"

struct ContractQuoteRecord;
class StringGrid;

// What the order panel needs of the main window.
class IOrderPanelHost {
public:
    virtual ~IOrderPanelHost() = default;

    virtual bool IsTradeLinkUp() const = 0;
    // The bill-confirmation flag is "1" and the client lacks the right "-".
    virtual bool BillUnconfirmed() const = 0;
    virtual bool OpenWithoutBillRight() const = 0;
    virtual bool ShfeMarketToLimitPrice() const = 0; // ShfeMOrderToHLPrice
    virtual bool DonotClearLastEntrustData() const = 0;
    virtual bool AutoJumpToQuery() const = 0;
    virtual bool UsePriceLink() const = 0; // [PriceLink]
    virtual bool FollowAsLastPrice() const = 0;
    virtual bool OpenDropTodayAndHis() const = 0;
    virtual bool ShFirstCloseToday() const = 0; // SHFirstCloseToday
    virtual int NormalDefaultKp() const = 0;
    // Typing or stepping a follow price makes it a fixed price.
    virtual bool AutoToStable() const = 0;
    virtual bool UpDownTab() const = 0;    // UPDOWNTAB
    virtual bool LeftRightTab() const = 0; // LEFTRIGHTTAB
    // Entry 0-35 of the shortcut-contract list (UseHexlune), else of the quick-mode list
    // (UseQuickMode); empty without either or outside the list.
    virtual QString ShortcutContract(int index) const = 0;
    // Field focused after an order: 1 code, 2 buy/sell, 3 open/close, 4 price, 5 lots.
    virtual int DefaultFocusField() const = 0;
    // DefaultAmount.csv: code or product, buy lots, sell lots, offset, points, step.
    virtual QStringList DefaultAmountLines() const = 0;
    virtual std::vector<TradingCodeEntry> TradingCodes() const = 0;
    // Bid and ask texts of the contract, as the quote grids write them.
    virtual QString FormatPriceByStep(const QString& code, double price, double step) const = 0;
    // The mini order window exists and its market-order button is disabled.
    virtual bool MiniMarketOrderBusy() const = 0;

    // Message line: kind 0 error (red), 1 success.
    virtual void ShowReturnMessage(int kind, const QString& text) = 0;
    // Contract check 1002: asynchronous, and synchronous into the 122-byte record
    // (false on a time-out, an error answer or a link that is down).
    virtual void QueryContractInfo(const QString& code) = 0;
    virtual bool CheckContractText(const QString& code, ContractQuoteRecord& record) = 0;
    // Price check 1003.
    virtual void QueryEnableAmount(const QString& code, const QString& bs, const QString& kp,
                                   const QString& price, const QString& hedge) = 0;
    // Account information 1500, for an empty trading-code list.
    virtual void QueryTradeAccountInfo() = 0;
    // Quotes of a contract, unless already subscribed (kind 1).
    virtual void SubscribeQuotes(const QString& code) = 0;
    // [Param] FlashEntrustPrice: 0 fixed price, 1 follow price.
    virtual void SaveFlashEntrustPrice(int tag) = 0;

    // The contract list's own letter case for a code longer than 4 characters, and the
    // whole contract-list line of a code (empty when none); field 0 is its exchange.
    virtual QString NormalizeContractCode(const QString& code) const = 0;
    virtual QString FindContractEntry(const QString& code) const = 0;
    virtual void SelectQuoteRow(const QString& code) = 0;
    // The quote grid of the active quote page (pages 1 to 4 their exchange's, any other
    // page the own list), where the quick fill looks up the contract's row.
    virtual const StringGrid* QuickFillGrid() const = 0;

    // Trade pages: the order page is "tsEntrust".
    virtual int TradePageIndex() const = 0;
    virtual bool OrderPageShowing() const = 0;
    virtual void ShowOrderPage() = 0;
    // The general entrust plug-in is loaded; quote texts go to it with -2004.
    virtual bool GeneralEntrustLoaded() const = 0;
    virtual void SendQuoteTextToPlugin(const QString& text) = 0;
    // The menu item "通用委托" is ticked: the cancel button clears the plug-in's entry
    // (host command -2002 to the first loaded plug-in) instead of this panel.
    virtual bool GeneralEntrustMode() const = 0;
    virtual void ClearPluginEntry() = 0;
};
